/*
 * Asks for a name, creates an empty procedure, variable or property list under it, and opens the
 * new item in the item editor. The three creators share one course: an open editor may first
 * refuse to close, the name must be free in the symbol's cell about to be filled, the workspace is
 * changed, and the list is refreshed before EditItemByName is asked for the entry.
 * EditValueAsVariable skips the dialog and uses a variable as the editing place for a caller's
 * value.
 */
#include "editor/memory_window.h"

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/evaluator/error_report.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/host/console_service.h"
#include "interpreter/values/change_bits.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/words.h"
#include "interpreter/workspace/procedure_definition.h"
#include "interpreter/workspace/procedure_listing.h"
#include "texts/ui_strings.h"
#include "windows/exec_dialog.h"
#include "windows/question_dialogs.h"

namespace kestrando {

namespace {

constexpr uint8_t ReportKind = 6;
constexpr uint16_t NameLimit = 64;

// Clears the error after showing it, because NewProcedure tests ErrorCode after the next attempt
// and a code left over could reject a good name.
void Report()
{
    ReportErrorInMemoryWindow(0, ReportKind, 0);
    ErrorCode = 0;
    ErrorDatum = Nil;
}

void Refuse(uint16_t code, std::string_view name)
{
    ErrorCode = code;
    ErrorDatum = MakeWord(name);
    Report();
}

// The question dialog "OTAZKA" with message texts prompt and prompt + 1; false when it was
// cancelled or left empty.
bool AskName(QWidget* owner, uint16_t prompt, std::string& name)
{
    const std::unique_ptr<TQuestionDialog> dialog = CreateQuestionDialog(
        owner, "OTAZKA", MessageText(static_cast<uint16_t>(prompt + 1)), MessageText(prompt), name, NameLimit);
    return dialog && ExecDialog(*dialog) == IDOK && !name.empty();
}

}  // namespace

void TMemoryWindow::NewProcedure()
{
    if (openEditor_ && !openEditor_->CloseQuery())
        return;
    std::string name;
    // A refused name brings the dialog back with name still holding the refused text; cancelling
    // or an empty name ends the loop.
    while (AskName(this, 24, name)) {
        if (CheckProcedureName(name)) {
            Report();
            continue;
        }
        const TValue symbol = FindWord(name);
        if (IsReservedWord(symbol) || (symbol != Nil && Symbol(symbol).Procedure != Nil)) {
            // The message depends on Code and not on which test failed: a symbol with a nonzero
            // Code is reported as reserved, any other as already having a procedure.
            Refuse(symbol != Nil && Symbol(symbol).Code != 0 ? ReservedName : HasProcedure, name);
            continue;
        }
        LocalRoot definition = DefaultInputNames(symbol);
        DefineProcedure(name, definition);
        if (ErrorCode != 0) {
            Report();
            continue;
        }
        RefreshMemoryWindow();
        // The blank prefix is neither '"' nor ':', so it selects the procedure.
        EditItemByName(name, ' ', 0, false);
        return;
    }
}

void TMemoryWindow::NewVariable()
{
    if (openEditor_ && !openEditor_->CloseQuery())
        return;
    std::string name;
    uint8_t choice = 0;
    const std::unique_ptr<TQuestionChoiceDialog> dialog =
        CreateQuestionChoiceDialog(this, "OTAZKAVAR", MessageText(27), MessageText(26), name, NameLimit, choice);
    if (!dialog || ExecDialog(*dialog) != IDOK || name.empty())
        return;
    const TValue symbol = FindWord(name);
    // Only the Value cell counts, so a name that already has a procedure or property list can
    // still become a variable.
    if (symbol != Nil && Symbol(symbol).Value != Nil) {
        Refuse(HasValue, name);
        return;
    }
    if (choice != 0) {
        Refuse(PictureProgramNotStarted, name);
        return;
    }
    // The empty word is a value, whereas Nil in the cell means that there is no variable.
    SetVariable(EmptyWord, name);
    RefreshMemoryWindow();
    if (!EditItemByName(name, ':', 0, false))
        return;
    // openEditor_ is a QPointer and becomes null when the editor is destroyed, which ends the
    // wait.
    while (openEditor_)
        ConsoleWaitForMessages();
}

void TMemoryWindow::NewPropertyList()
{
    if (openEditor_ && !openEditor_->CloseQuery())
        return;
    std::string name;
    if (!AskName(this, 28, name))
        return;
    const TValue existing = FindWord(name);
    if (existing != Nil && Symbol(existing).PropertyList != Nil) {
        Refuse(HasPropertyList, name);
        return;
    }
    const TValue symbol = InternWord(name);
    // EmptyList differs from Nil, so the list counts as existing although it holds nothing. The
    // cell is written directly, hence the change bits and WorkspaceChanged are set by hand.
    Symbol(symbol).PropertyList = EmptyList;
    Symbol(symbol).ChangeBits |= PropertiesChanged | PropertiesNew;
    WorkspaceChanged = 1;
    RefreshMemoryWindow();
    EditItemByName(name, '"', 0, false);
}

bool TMemoryWindow::EditValueAsVariable(std::string_view name, TValue value)
{
    // Rooted because the value is needed again after the wait, for the comparison at the end.
    LocalRoot given(value);
    TValue symbol = FindWord(name);
    if (symbol != Nil && Symbol(symbol).Value != Nil) {
        Symbol(symbol).Value = Nil;
        // An old variable loses its buried flag along with its value.
        Symbol(symbol).Flags &= static_cast<uint8_t>(~SymbolVariableBuried);
        Symbol(symbol).ChangeBits |= ValueChanged;
        WorkspaceChanged = 1;
    }
    SetVariable(given, name);
    RefreshMemoryWindow();
    if (!EditItemByName(name, ':', 0, false))
        return false;
    while (openEditor_)
        ConsoleWaitForMessages();
    symbol = FindWord(name);
    // A variable erased during the edit gives false, the same as an unchanged one.
    return symbol != Nil && Symbol(symbol).Value != Nil && Symbol(symbol).Value != given;
}

}  // namespace kestrando
