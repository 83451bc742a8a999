// The text input and output primitives and their dispatcher.
#include <cstdio>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/errors/error_context.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/host/console_service.h"
#include "interpreter/io/text_io.h"
#include "interpreter/io/text_io_internal.h"
#include "interpreter/output/command_text.h"
#include "interpreter/output/output_channels.h"
#include "interpreter/output/printer.h"
#include "interpreter/reader/reader.h"
#include "interpreter/reader/reader_input.h"
#include "interpreter/reader/tokenizer.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_format.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/primitive_names.h"
#include "interpreter/vocabulary/primitive_table.h"
#include "interpreter/vocabulary/truth_words.h"
#include "interpreter/workspace/code_areas.h"

namespace kestrando {

std::string VersionText;
// While this is null the dialog codes end in UnassignedPrimitive.
TValue (*TextDialogPrimitives)(uint16_t code, uint8_t count) = nullptr;

namespace {

// For primitives that take their inputs off the stack without reading them.
void DropInputs(uint8_t count)
{
    for (unsigned n = 0; n < count; ++n)
        PopValue();
}

// print, show, type and printline.
void PrintPrimitive(uint16_t code, uint8_t count)
{
    const uint8_t channel = OutputChannel;
    OutputChannel = DestinationText;
    // The redirection set by printto applies only while PrintToActive is set, that is during this
    // call; other output to the text channel is not diverted.
    PrintToActive = PrintToMode;
    switch (static_cast<TPrimitiveCode>(code)) {
    case TPrimitiveCode::Print:
        PrintInputs(count, false, true);
        break;
    case TPrimitiveCode::Show:
        PrintInputs(count, true, true);
        break;
    case TPrimitiveCode::Type:
        PrintInputs(count, false, false);
        break;
    default:
        if (count > 0) {
            OutputChannel |= ChannelPrintline;
            // With inputs, printline ends the line itself only for a box turtle: modes 0 and 1
            // pass false, modes 2 and 3 pass true. Without inputs it just starts a new line.
            PrintInputs(count, false, PrintToMode > 1);
        } else {
            PrintInputs(0, false, true);
        }
        break;
    }
    // The output state is put back before the file check, so an error raised there finds the
    // normal channel.
    PrintToActive = 0;
    OutputChannel = channel;
    CheckPrintToFile();
}

void setcursor(TValue position)
{
    // At least two elements are needed because both are read below without further tests; more
    // than two are accepted and ignored.
    if (!IsList(position) || ListLength(position) < 2) {
        SetError(NotAList, position);
        return;
    }
    // The first element is the column and the second the row, both counted from 1, so [5 3] means
    // column 5 in row 3. The cursor moves only when both are in range.
    const int32_t column = ValueToIntegerInRange(Cell(position).First, 1, ConsoleColumns());
    if (ErrorCode != 0)
        return;
    const int32_t row = ValueToIntegerInRange(Cell(Cell(position).Rest).First, 1, ConsoleRows());
    if (ErrorCode == 0)
        ConsoleGotoXY(column, row);
}

void setprompt(TValue prompt)
{
    // A longer prompt is cut to PromptLimit characters. A list or array is refused and the old
    // prompt stays.
    if (!CheckWordNotArray(prompt))
        Prompt = getstring(prompt).substr(0, PromptLimit);
}

void setreadlistprompt(TValue prompt)
{
    // An array clears the prompt. Words and lists are turned into command text first, and if that
    // fails the old prompt is kept.
    if (IsArray(prompt)) {
        ReadListPrompt.clear();
        return;
    }
    const std::string text = DatumToCommandText(prompt);
    if (ErrorCode == 0)
        ReadListPrompt = text.substr(0, PromptLimit);
}

// Runs one primitive by its code. Primitives without a result return Nil, and each case takes its
// own inputs off the value stack, directly or through the function it calls.
TValue RunTextPrimitive(uint16_t code, uint8_t count)
{
    switch (static_cast<TPrimitiveCode>(code)) {
    case TPrimitiveCode::Print:
    case TPrimitiveCode::Show:
    case TPrimitiveCode::Type:
    case TPrimitiveCode::PrintLine:
        PrintPrimitive(code, count);
        return Nil;
    case TPrimitiveCode::ClearText:
        cleartext();
        return Nil;
    case TPrimitiveCode::ReadList:
        return readlist();
    case TPrimitiveCode::ReadChar:
        return readchar();
    case TPrimitiveCode::KeyP: {
        // A waiting key answers the question alone; the mouse events are asked only when there is
        // none.
        const bool waiting = ConsoleKeyPressed() || MouseEventWaiting();
        return TruthWord(waiting);
    }
    case TPrimitiveCode::ReadWord:
        return readword();
    case TPrimitiveCode::ReadKey:
        return readkey(count);
    case TPrimitiveCode::SetFormat: {
        // The number is popped and checked in one step; out of range, ErrorCode is set and
        // RealDecimals keeps its value.
        const int32_t decimals = PopIntegerInRange(0, 20);
        if (ErrorCode == 0)
            RealDecimals = static_cast<uint8_t>(decimals);
        return Nil;
    }
    case TPrimitiveCode::SetCursor: {
        // Popping takes the value off the stack, so a LocalRoot holds it while the primitive works
        // with it.
        LocalRoot position = PopValue();
        setcursor(position);
        return Nil;
    }
    case TPrimitiveCode::Cursor: {
        // Column before row, the order setcursor reads, so the result can be given back to it.
        const TNumberBuffer column = IntegerNumber(ConsoleWhereX());
        const TNumberBuffer row = IntegerNumber(ConsoleWhereY());
        return MakePair(column, row);
    }
    case TPrimitiveCode::SetPrompt: {
        LocalRoot prompt = PopValue();
        setprompt(prompt);
        return Nil;
    }
    case TPrimitiveCode::SetTextColour: {
        const int32_t attribute = PopIntegerInRange(0, 255);
        // Input 0 is replaced by attribute 240; 1 to 255 are passed on unchanged.
        if (ErrorCode == 0)
            ConsoleSetTextAttr(static_cast<uint8_t>(attribute == 0 ? 240 : attribute));
        return Nil;
    }
    case TPrimitiveCode::ReadFrom: {
        LocalRoot input = PopValue();
        readfrom(input);
        return Nil;
    }
    case TPrimitiveCode::PrintTo: {
        LocalRoot input = PopValue();
        printto(input);
        return Nil;
    }
    case TPrimitiveCode::EofP:
        return TruthWord(AtEndOfInput());
    case TPrimitiveCode::PrintMemory:
    case TPrimitiveCode::PrintText:
        DropInputs(count);
        return Nil;
    case TPrimitiveCode::SetReadListPrompt: {
        LocalRoot prompt = PopValue();
        setreadlistprompt(prompt);
        return Nil;
    }
    default:
        return TextDialogPrimitives ? TextDialogPrimitives(code, count) : UnassignedPrimitive(code, count);
    }
}

}  // namespace

TValue TextIODispatcher(uint16_t code, uint8_t count)
{
    const TValue result = RunTextPrimitive(code, count);
    // FailedPrimitive is filled only while it is 0, so a primitive that failed further inside and
    // was noted first keeps its place.
    if (ErrorCode != 0 && FailedPrimitive == 0)
        FailedPrimitive = code;
    return result;
}

void InstallTextIOPrimitives() { SetDispatcher(TDispatcherName::TextIO, TextIODispatcher); }

void InitTextIO()
{
    // Resets redirection and tokenizer state and makes the version text. It has to run before
    // PrintBanner, which takes the version from VersionText.
    PrintToMode = 0;
    ReadFromMode = 0;
    PrintToActive = 0;
    TokenizerMode = 0;
    PendingReadWords = Nil;
    char digits[8];
    // Width 7 puts two blanks before 11048, so its digits stand at indexes 2 to 6 and the list
    // below picks 1, 1, 0, 4, 8 to form 1.1.048. The eighth byte holds the closing null.
    std::snprintf(digits, sizeof digits, "%7u", unsigned(VersionNumber));
    VersionText = {digits[2], '.', digits[3], '.', digits[4], digits[5], digits[6]};
}

bool AllocTextBuffers()
{
    // The channel is reset before the banner is printed, so no earlier redirection can catch it.
    OutputChannel = 0;
    LoadingSource = false;
    SourceAtEnd = false;
    DefiningFromSource = false;
    if (MouseEvents)
        MouseEvents->Clear();
    PrintBanner();
    return true;
}

void PrintBanner()
{
    cleartext();
    std::string banner = GetBannerText();
    // The first @ in the text becomes the first three characters of the version, 1.1 for 1.1.048.
    // The first $ is removed, and a text without these marks is printed as it is.
    if (const auto at = banner.find('@'); at != std::string::npos)
        banner.replace(at, 1, VersionText.substr(0, 3));
    if (const auto dollar = banner.find('$'); dollar != std::string::npos)
        banner.erase(dollar, 1);
    ConsoleWrite(banner + "\r\n");
    // Also replaces a prompt that setprompt had set.
    Prompt = "? ";
}

// The pointer belongs to VersionText and is valid only until that string is changed, as InitTextIO
// does.
const char* GetVersionText() { return VersionText.c_str(); }

}  // namespace kestrando
