/*
 * Turns colours into Logo lists and back, and builds short lists from C++ values. The builders
 * cons from the last item to the first, so the list comes out in the given order, and they keep
 * the unfinished list in a LocalRoot while more cells are allocated.
 */
#include "graphics/colour_lists.h"

#include <vector>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"

namespace kestrando {

namespace {

}  // namespace

bool ParseRgbList(TValue list, uint8_t (&rgb)[3])
{
    TValue cell = list;
    for (uint8_t& byte : rgb) {
        if (cell == Nil || IsEmptyList(cell)) {
            SetError(ColourListTooShort, list);
            return true;
        }
        // Each byte is stored before the error check, so after a true result rgb may be partly
        // overwritten and must not be used.
        byte = uint8_t(ValueToIntegerInRange(Cell(cell).First, 0, 255));
        if (ErrorCode != 0)
            return true;
        cell = Cell(cell).Rest;
    }
    return false;
}

TValue IntegerList(std::initializer_list<int32_t> items)
{
    const std::vector<int32_t> values(items);
    LocalRoot list = Nil;
    for (auto item = values.rbegin(); item != values.rend(); ++item) {
        // The atom gets its own root because Cons allocates while it is not yet in the list.
        LocalRoot atom = LongintToAtom(*item);
        list = Cons(0, atom, list);
    }
    return list;
}

TValue ListOfRoots(std::initializer_list<const LocalRoot*> items)
{
    LocalRoot list = Nil;
    for (auto item = std::rbegin(items); item != std::rend(items); ++item)
        list = Cons(0, **item, list);
    return list;
}

TValue ColourToList(TColourValue rgb)
{
    // Red is the low byte: 0x0000FF gives [255 0 0].
    return IntegerList({int32_t(rgb & 0xFF), int32_t((rgb >> 8) & 0xFF), int32_t((rgb >> 16) & 0xFF)});
}

TValue ColourNumberOrList(TColourValue colour)
{
    if (IsPaletteIndex(colour))
        return LongintToAtom(int32_t(colour & 0xFF));
    return ColourToList(colour);
}

}  // namespace kestrando
