/*
 * Runs one modal text box for two primitives, with or without an edit line. RunInputBox pops the
 * inputs from the value stack, converts them into message, caption, layout and default text, shows
 * the dialog and parses the edited text into the result. Failures are left in ErrorCode, with Nil
 * as the answer.
 */
#include "shell/dialog_primitives.h"

#include <QPalette>

#include <array>
#include <string>

#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/io/text_io.h"
#include "interpreter/output/command_text.h"
#include "interpreter/output/output_channels.h"
#include "interpreter/output/printer.h"
#include "interpreter/reader/reader.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/primitive_table.h"
#include "platform/logo_colours.h"
#include "shell/input_box_dialog.h"
#include "texts/ui_strings.h"
#include "windows/exec_dialog.h"
#include "windows/logo_windows.h"

namespace kestrando {

namespace {

constexpr uint16_t TooManyInputs = 17;
constexpr uint16_t NotEnoughInputs = 7;
constexpr uint16_t ArrayNotAllowed = 2818;
constexpr uint16_t WrongLayout = 3074;
constexpr size_t EditBufferSize = 256;

// True means failure with the error already set, the same sense as ReadLayout, so callers can
// return at once.
bool FailOnArray(TValue v)
{
    if (!IsArray(v))
        return false;
    ErrorCode = ArrayNotAllowed;
    ErrorDatum = v;
    return true;
}

QColor LogoQColor(TValue item)
{
    const TColourValue rgb = LogoColourOfIndex(uint16_t(ValueToIntegerInRange(item, 0, 15)));
    return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

// The layout list: 0, 2, 4, 5 or all items (9 with the edit colours, 7 without).
bool ReadLayout(TValue list, bool withEdit, TInputBoxLayout& layout)
{
    if (CheckList(list))
        return true;
    const uint32_t count = ListLength(list);
    if (!(count == 0 || count == 2 || count == 4 || count == 5 || count == (withEdit ? 9u : 7u))) {
        ErrorCode = WrongLayout;
        ErrorDatum = list;
        return true;
    }
    // Items 0 to 3 are stored through place, item 4 is the frame style, and items 5 onwards go
    // through colours at index - 5. A list of 7 therefore ends at TextColour and leaves both edit
    // colours at their defaults.
    int16_t* const place[] = {&layout.X, &layout.Y, &layout.Width, &layout.Height};
    QColor* const colours[] = {&layout.DialogColour, &layout.TextColour, &layout.EditColour, &layout.EditTextColour};
    uint32_t index = 0;
    // A failed conversion may collect: the walk holds its place as a root.
    for (LocalRoot rest = list; !IsEmptyList(rest) && ErrorCode == 0; rest = Cell(rest).Rest, ++index) {
        const TValue item = Cell(rest).First;
        if (index < 4)
            *place[index] = int16_t(ValueToIntegerInRange(item, -32768, 32767));
        else if (index == 4)
            layout.FrameStyle = uint8_t(ValueToIntegerInRange(item, 0, 2));
        else
            *colours[index - 5] = LogoQColor(item);
    }
    // A failed conversion stops the loop before the next item; layout may then be partly filled.
    return ErrorCode != 0;
}

// The message in print form, as DialogTextBuffer holds it.
std::string PrintedMessage(TValue message)
{
    // Printing goes to whatever channel the globals name, so channel and width are switched for
    // this one call and put back. Resetting the length keeps an earlier message out of the result.
    const uint8_t channel = OutputChannel;
    const uint16_t width = PrintWidth;
    OutputChannel = DestinationDialog;
    PrintWidth = 0;
    DialogTextLength = 0;
    PrintValue(message, false);
    OutputChannel = channel;
    PrintWidth = width;
    return std::string(DialogTextBuffer, DialogTextLength);
}

TValue RunInputBox(uint16_t code, uint8_t count)
{
    const bool withEdit = code == uint16_t(TPrimitiveCode::ReadListDialog);
    std::array<LocalRoot, 4> inputs;
    // The last input is on top of the stack, so filling runs downwards. Inputs beyond the fourth
    // are popped and dropped, which leaves the stack balanced before the count is rejected.
    for (uint8_t n = count; n > 0; --n) {
        const TValue input = PopValue();
        if (n <= inputs.size())
            inputs[n - 1] = input;
    }
    if (count > 4 || (!withEdit && count == 4)) {
        ErrorCode = TooManyInputs;
        return Nil;
    }
    if (!withEdit && count == 0) {
        ErrorCode = NotEnoughInputs;
        return Nil;
    }
    // These colours stand unless the layout list replaces them, so they are set before ReadLayout
    // runs.
    const QPalette system;
    TInputBoxLayout layout;
    layout.TextColour = layout.EditTextColour = system.color(QPalette::WindowText);
    layout.EditColour = system.color(QPalette::Base);
    std::string defaultText;
    std::string caption = MessageText(144);
    // Inputs are checked from last to first: if the default text and the caption are both arrays,
    // the default text is reported.
    if (count == 4) {
        if (FailOnArray(inputs[3]))
            return Nil;
        defaultText = DatumToCommandText(inputs[3]);
        if (ErrorCode != 0)
            return Nil;
    }
    if (count >= 3 && ReadLayout(inputs[2], withEdit, layout))
        return Nil;
    if (count >= 2) {
        if (FailOnArray(inputs[1]))
            return Nil;
        caption = DatumToCommandText(inputs[1]);
        if (ErrorCode != 0)
            return Nil;
    }
    std::string message;
    if (count >= 1) {
        if (FailOnArray(inputs[0]))
            return Nil;
        message = PrintedMessage(inputs[0]);
    }
    // At most 255 characters of the default text reach the edit line.
    std::string buffer = defaultText.substr(0, EditBufferSize - 1);
    {
        TInputBoxDialog dialog(MainAppWindow(), caption, message, withEdit ? &buffer : nullptr, layout);
        // The result is not looked at: with an edit line, the buffer is parsed however the dialog
        // was closed. The block destroys the dialog before parsing starts.
        ExecDialog(dialog);
    }
    return withEdit ? ParseBuffer(buffer) : Nil;
}

}  // namespace

void InstallDialogPrimitives() { TextDialogPrimitives = RunInputBox; }

}  // namespace kestrando
