/*
 * Implements the Logo primitives that set, read, show and hide the panel's buttons. Setting turns
 * list elements into records and applies them to the buttons; reading goes the other way, from
 * button to record to description. Failures are left in ErrorCode, which the loops test at each
 * step. Without a panel the handlers change nothing, and reading gives the empty list.
 */
#include "buttons/button_primitives.h"

#include <array>
#include <vector>

#include "buttons/button_panel.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/io/source_loading.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/vocabulary/file_dispatch.h"
#include "interpreter/vocabulary/primitive_codes.h"

namespace kestrando {

namespace {

// Built anew at each call because the button size can change with a new panel.
TPanelButtonRecord DefaultRecord() { return DefaultButtonRecord(PanelButtonWidth, PanelButtonHeight); }

TValue Description(TPanelButton& button)
{
    const QPoint grid = button.DefaultPlace();
    TPanelButtonRecord record = button.ToRecord();
    // The record may hold a fresh image that nothing else references, so it is rooted while the
    // description is built.
    ProtectGuard picture(record.Picture);
    if (button.HasPicture() && record.Picture == Nil) {
        SetError(ResourceRefused);
        return Nil;
    }
    return RecordToDescription(record, static_cast<int16_t>(grid.x()), static_cast<int16_t>(grid.y()), PanelButtonWidth,
                               PanelButtonHeight);
}

// Returns true on failure, and the button is then untouched. The guard stands before the
// conversion so that a picture stored in the record is rooted at once.
bool SetOneButton(TButtonPanel& panel, int number, TValue element, TValue whole)
{
    TPanelButtonRecord record = DefaultRecord();
    ProtectGuard picture(record.Picture);
    if (ElementToRecord(element, whole, record))
        return true;
    panel.Button(number).Apply(record);
    return false;
}

TValue SetButtons(uint16_t, uint8_t count)
{
    std::array<LocalRoot, 2> inputs;
    // Inputs come off the stack last first. Surplus ones are popped too, so the stack is balanced
    // before the count is refused.
    for (uint8_t n = count; n > 0; --n) {
        const TValue input = PopValue();
        if (n <= inputs.size())
            inputs[n - 1] = input;
    }
    if (CheckInputCount(count, 0, 2))
        return Nil;
    int only = 0;
    if (count == 2) {
        only = ValueToIntegerInRange(inputs[1], 1, PanelButtonCount);
        if (ErrorCode != 0)
            return Nil;
    }
    // No input acts as an empty list and resets every button. With two inputs the list describes
    // just the button numbered by the second.
    LocalRoot list = count == 0 ? EmptyList : TValue(inputs[0]);
    if (CheckList(list))
        return Nil;
    TButtonPanel* panel = ButtonPanelPtr;
    if (!panel)
        return Nil;
    if (only != 0) {
        SetOneButton(*panel, only, list, list);
    } else {
        int number = 1;
        LocalRoot cell = list;
        // Elements are applied as they are read: an error in the third leaves the first two
        // buttons changed.
        for (; !IsEmptyList(cell) && ErrorCode == 0; cell = Cell(cell).Rest, ++number) {
            if (number > PanelButtonCount)
                SetError(WrongListForm, list);
            else
                SetOneButton(*panel, number, Cell(cell).First, list);
        }
        // A list of 4 elements leaves number at 5, so buttons 5 to 30 return to the default.
        for (; number <= PanelButtonCount && ErrorCode == 0; ++number)
            panel->Button(number).Apply(DefaultRecord());
    }
    // Runs after an error as well, since some buttons may already have changed.
    panel->AutomaticWidth();
    WorkspaceModified = true;
    return Nil;
}

TValue Buttons(uint16_t, uint8_t count)
{
    LocalRoot input;
    if (count == 1)
        input = PopValue();
    else
        for (uint8_t n = count; n > 0; --n)
            PopValue();
    if (CheckInputCount(count, 0, 1))
        return Nil;
    TButtonPanel* panel = ButtonPanelPtr;
    if (count == 1) {
        const int number = ValueToIntegerInRange(input, 1, PanelButtonCount);
        if (ErrorCode != 0 || !panel)
            return ErrorCode != 0 ? Nil : EmptyList;
        return Description(panel->Button(number));
    }
    // LastUsedButton gives 1 for an empty panel too, so button 1 is asked separately.
    if (!panel || (panel->Button(1).IsEmpty() && panel->LastUsedButton() == 1))
        return EmptyList;
    LocalRoot result = Nil;
    // Going backwards lets Cons build the list in ascending order. Empty buttons in between are
    // described as well, which keeps each element at the position of its number.
    for (int number = panel->LastUsedButton(); number >= 1; --number) {
        LocalRoot description = Description(panel->Button(number));
        if (ErrorCode != 0)
            return Nil;
        result = Cons(0, description, result);
    }
    return result;
}

TValue ShowButtons(uint16_t, uint8_t)
{
    if (ButtonPanelPtr)
        ButtonPanelPtr->Show(1);
    return Nil;
}

TValue HideButtons(uint16_t, uint8_t)
{
    if (ButtonPanelPtr)
        ButtonPanelPtr->Show(0);
    return Nil;
}

}  // namespace

void InstallButtonPrimitives()
{
    SetFileHandler(CodeOf(TPrimitiveCode::SetButtons), SetButtons);
    SetFileHandler(CodeOf(TPrimitiveCode::Buttons), Buttons);
    SetFileHandler(CodeOf(TPrimitiveCode::ShowButtons), ShowButtons);
    SetFileHandler(CodeOf(TPrimitiveCode::HideButtons), HideButtons);
}

}  // namespace kestrando
