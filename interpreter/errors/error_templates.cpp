/*
 * Writes an error's text to the current output channel. ExpandErrorTemplate alternates between
 * literal text, written without a limit, and placeholders, whose values are printed under
 * PrintBudget. FinishErrorMessage picks the source of the text and then resets the error state, so
 * it must come after everything that still reads that state.
 */
#include "interpreter/errors/error_templates.h"

#include <algorithm>
#include <string>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/errors/error_context.h"
#include "interpreter/heap/objects.h"
#include "interpreter/output/output_channels.h"
#include "interpreter/output/printer.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/value_predicates.h"

namespace kestrando {

TErrorText ErrorTexts;
std::string ExtensionErrorText;

namespace {

// One more than the characters allowed: 33 lets 32 through.
constexpr uint16_t DatumBudget = 33;
constexpr uint16_t UserMessageBudget = 90;

// The cell of item n (from 1) of a list with at least n items; nil otherwise.
TValue ItemCell(TValue list, unsigned n)
{
    if (!IsList(list) || IsEmptyList(list))
        return Nil;
    TValue cell = list;
    // Item 3 of a two-item list steps to the second cell, then to nil, and PrintListItem then
    // writes nothing.
    for (unsigned k = 1; k < n && cell != Nil; ++k)
        cell = Cell(cell).Rest;
    return cell;
}

void PrintListItem(unsigned n)
{
    const TValue cell = ItemCell(ErrorDatum, n);
    if (cell != Nil)
        PrintValue(Cell(cell).First, true);
}

void PutReplacement(char placeholder)
{
    switch (placeholder) {
    case 'h':
        PrintValue(ErrorDatum, false);
        break;
    case 'H':
        PrintValue(ErrorDatum, true);
        break;
    case 'a':
        PrintListItem(1);
        break;
    case 'b':
        PrintListItem(2);
        break;
    case 'c':
        PrintListItem(3);
        break;
    case 'p':
        PutOutputString(ErrorMessage);
        break;
    case 'P':
        PrintValue(ErrorProcedure, false);
        break;
    case 'L':
        PutOutputString(std::to_string(ErrorLine));
        break;
    case 'N':
        PutOutputString(std::to_string(ErrorCode));
        break;
    default:
        PutOutputString("???");
        break;
    }
}

}  // namespace

void ExpandErrorTemplate(std::string_view text)
{
    text = text.substr(0, ErrorTemplateLimit);
    for (;;) {
        const size_t mark = text.find('#');
        // The previous placeholder left its budget set; literal text must not be cut by it.
        PrintBudget = 0;
        if (mark == std::string_view::npos) {
            PutOutputString(text);
            break;
        }
        PutOutputString(text.substr(0, mark));
        PrintBudget = ErrorCode == MediaErrorCode ? 0 : DatumBudget;
        PutReplacement(mark + 1 < text.size() ? text[mark + 1] : '\0');
        text.remove_prefix(std::min(mark + 2, text.size()));
    }
    PrintBudget = 0;
}

void FinishErrorMessage(bool showStop)
{
    if (ErrorCode == UserErrorCode) {
        PrintBudget = UserMessageBudget;
        PrintValue(UserErrorMessage, false);
    } else if (ErrorCode == ExtensionMessageCode) {
        PutOutputString(ExtensionErrorText);
    } else if (ErrorCode != StopErrorCode || showStop) {
        ExpandErrorTemplate(ErrorTexts.Template ? ErrorTexts.Template : "");
    }
    PrintBudget = 0;
    // Cleared after the expansion, since #N prints ErrorCode and the choice of text depends on it.
    ErrorCode = 0;
    LastErrorCode = 0;
    ErrorProcedure = EmptyList;
    ErrorDatum = EmptyList;
    SavedErrorDatum = EmptyList;
    UserErrorMessage = Nil;
}

}  // namespace kestrando
