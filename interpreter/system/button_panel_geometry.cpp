/*
 * Reads and writes the button panel's placement as a Logo list. Each operation prefers the
 * matching hook and falls back to the ButtonPanelGeometry record when that hook is null. Input is
 * checked completely before anything is stored, so a bad list leaves the old geometry untouched.
 */
#include "interpreter/system/button_panel_geometry.h"

#include <array>

#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/system/coordinate_items.h"
#include "interpreter/system/title_items.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"

namespace kestrando {

TButtonPanelGeometry ButtonPanelGeometry;
TButtonPanelGeometryHooks ButtonPanelGeometryHooks;

void setbuttonssize(TValue list)
{
    if (IsEmptyList(list)) {
        if (ButtonPanelGeometryHooks.Reset)
            ButtonPanelGeometryHooks.Reset();
        else
            ButtonPanelGeometry = {};
        return;
    }
    // The checks return true on failure. The error of the four-item check is cleared before five
    // items are tried, so a list of any other length reports the five-item error.
    if (CheckFourItems(list)) {
        SetError(0, Nil);
        if (CheckFiveItems(list))
            return;
    }
    // ReadCoordinates moves cell past the four numbers, leaving it at the title or at the empty
    // list.
    TValue cell = list;
    const std::optional<std::array<int32_t, 4>> read = ReadCoordinates(cell);
    if (!read)
        return;
    const std::array<int32_t, 4>& numbers = *read;
    const bool setTitle = !IsEmptyList(cell);
    const std::string title = setTitle ? TitleItemText(Cell(cell).First) : std::string();
    if (ErrorCode != 0)
        return;
    if (ButtonPanelGeometryHooks.Set) {
        ButtonPanelGeometryHooks.Set({numbers[0], numbers[1], numbers[2], numbers[3], title, setTitle}, setTitle);
        return;
    }
    ButtonPanelGeometry.X = numbers[0];
    ButtonPanelGeometry.Y = numbers[1];
    ButtonPanelGeometry.Width = numbers[2];
    ButtonPanelGeometry.Height = numbers[3];
    if (setTitle)
        ButtonPanelGeometry.Title = title;
    // A list without a title keeps the title set earlier.
    ButtonPanelGeometry.HasTitle = ButtonPanelGeometry.HasTitle || setTitle;
}

TValue buttonssize()
{
    const TButtonPanelGeometry g = ButtonPanelGeometryHooks.Get ? ButtonPanelGeometryHooks.Get() : ButtonPanelGeometry;
    LocalRoot result = Nil;
    if (g.HasTitle) {
        LocalRoot title = TitleAsList(g.Title);
        if (title != Nil)
            result = Cons(0, title, result);
    }
    // Cons adds at the front, so the items go in last to first and the list reads x, y, width,
    // height, title.
    for (const int32_t n : {g.Height, g.Width, g.Y, g.X}) {
        LocalRoot number = LongintToAtom(n);
        result = Cons(0, number, result);
    }
    return result;
}

}  // namespace kestrando
