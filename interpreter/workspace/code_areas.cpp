/*
 * Finds the clickable area under a picture point. The first CodeAreaAt after start or after
 * ClearCodeAreaCache builds CodeAreaCache from the property lists of the code-area names, provided
 * it is still nil; later calls walk the cached list. Nil means not built and the empty list means
 * built without areas, so having no areas does not cause a new search at each call.
 */
#include "interpreter/workspace/code_areas.h"

#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_arithmetic.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/primitive_names.h"

namespace kestrando {

TValue CodeAreaCache = Nil;
TMouseEventSource* MouseEvents = nullptr;

namespace {

TValue PropertiesOf(TValue symbol)
{
    if (symbol == Nil)
        return Nil;
    const TValue list = Symbol(symbol).PropertyList;
    return list;
}

// The property list of the code-area word: the spare German text first, then
// the main name of the language in use, then the English one.
void BuildCache()
{
    CodeAreaCache = EmptyList;
    TValue areas = PropertiesOf(SymbolOfCode(CodeOf(TPrimitiveCode::CodeArea), SelectSecondLanguage | SelectSynonym));
    if (IsEmpty(areas))
        areas = PropertiesOf(SymbolOfCode(CodeOf(TPrimitiveCode::CodeArea), SelectSecondLanguage));
    if (IsEmpty(areas) && NameLanguage == SecondLanguage)
        areas = PropertiesOf(SymbolOfCode(CodeOf(TPrimitiveCode::CodeArea), 0));
    if (areas != Nil && !IsEmpty(areas))
        CodeAreaCache = areas;
}

// The first four items of a rectangle as integers; false when it has fewer
// or one is no number.
bool RectangleItems(TValue rectangle, int32_t (&items)[4])
{
    if (!IsList(rectangle))
        return false;
    TValue cell = rectangle;
    for (int32_t& item : items) {
        if (cell == Nil || Cell(cell).First == Nil)
            return false;
        TNumberBuffer number;
        if (!WordToNumber(Cell(cell).First, number))
            return false;
        // A number too large for the conversion leaves ErrorCode set, which is how CodeAreaAt
        // tells it from a merely malformed rectangle.
        item = NumberToLongint(number);
        if (ErrorCode != 0)
            return false;
        cell = Cell(cell).Rest;
    }
    return true;
}

}  // namespace

void ClearCodeAreaCache() { CodeAreaCache = Nil; }

void InitCodeAreas()
{
    CodeAreaCache = Nil;
    Protect(CodeAreaCache);
}

TValue CodeAreaAt(int32_t x, int32_t y)
{
    if (CodeAreaCache == Nil)
        BuildCache();
    if (IsEmptyList(CodeAreaCache) || !MouseEvents)
        return Nil;
    // Picture y grows downwards and turtle y upwards, hence the reversed subtraction. With the
    // origin at (200, 150), the point (210, 130) becomes (10, 20). That lies in [0 50 40 10], as 0
    // <= 10 <= 40 and 10 <= 20 <= 50; the edges count as inside.
    const int32_t px = x - MouseEvents->OriginX();
    const int32_t py = MouseEvents->OriginY() - y;
    for (TValue cell = CodeAreaCache; cell != Nil && Cell(cell).Rest != Nil;) {
        const TValue key = Cell(cell).First;
        const TValue rest = Cell(cell).Rest;
        const TValue rectangle = Cell(rest).First;
        // Moves to the next pair before the checks, so that continue skips a malformed rectangle
        // instead of meeting it again.
        cell = Cell(rest).Rest;
        int32_t r[4];
        if (!RectangleItems(rectangle, r)) {
            if (ErrorCode != 0)
                return Nil;
            continue;
        }
        if (r[0] <= px && px <= r[2] && r[3] <= py && py <= r[1] && IsNumber(key))
            return key;
    }
    return Nil;
}

}  // namespace kestrando
