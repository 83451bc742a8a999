#include "graphics/page_primitives.h"

#include "graphics/colour_lists.h"
#include "graphics/page_size.h"
#include "graphics/turtle_dispatch.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/vocabulary/primitive_codes.h"

namespace kestrando {

namespace {

// The items of the list replace width, height, centred and scrollable in
// turn; an empty list item keeps its value.
TValue setgs(TTurtleArguments& a)
{
    const TValue list = a.Values[0];
    TPageSize page = IsEmptyList(list) ? DefaultPictureSize() : GetPictureSize();
    int* const sides[] = {&page.Width, &page.Height};
    bool* const flags[] = {&page.Centred, &page.Scrollable};
    int place = 0;
    for (TValue cell = list; cell != Nil && !IsEmptyList(cell) && place < 4; cell = Cell(cell).Rest, ++place) {
        const TValue item = Cell(cell).First;
        if (IsEmptyList(item))
            continue;
        if (place < 2)
            *sides[place] = ValueToIntegerInRange(item, MinPageSide, MaxPageSide);
        else
            *flags[place - 2] = ValueToIntegerInRange(item, 0, 1) != 0;
        if (ErrorCode != 0)
            return Nil;
    }
    if (!ChangePictureSize(page)) {
        SetError(PageNotMade, Nil);
    }
    return Nil;
}

TValue getgs(TTurtleArguments&)
{
    const TPageSize page = GetPictureSize();
    return IntegerList({page.Width, page.Height, page.Centred ? 1 : 0, page.Scrollable ? 1 : 0});
}

}  // namespace

void InstallPagePrimitives()
{
    SetTurtleHandler(uint16_t(TPrimitiveCode::SetGraphicsSize), TTurtleInputs::List, setgs);
    SetTurtleHandler(uint16_t(TPrimitiveCode::GetGraphicsSize), TTurtleInputs::None, getgs);
}

}  // namespace kestrando
