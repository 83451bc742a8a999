/*
 * Runs the interpreter's outermost cycle: report the error left by the pass before, read a line,
 * then store a definition or evaluate the line. ErrorCode carries a failure from one pass to the
 * next. A CatchFrame thrown anywhere inside a pass abandons that pass, and the loop goes on with a
 * new one.
 */
#include "shell/top_level.h"

#include "graphics/turtle_list.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/base/fatal_error_messages.h"
#include "interpreter/errors/error_context.h"
#include "interpreter/evaluator/error_report.h"
#include "interpreter/evaluator/evaluator.h"
#include "interpreter/heap/catch_frame.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/reader/reader.h"
#include "interpreter/reader/reader_input.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/workspace/procedure_definition.h"
#include "interpreter/workspace/workspace.h"
#include "shell/logo_application.h"
#include "shell/main_window.h"
#include "shell/project_start.h"
#include "windows/busy_cursor.h"

namespace kestrando {

namespace {

// The instruction line of the current pass; a root for as long as it lives.
TValue TopLevelLine = Nil;

void ReportPendingError()
{
    // Set before ReportError, so that the report already sees the flag when the error arose inside
    // a procedure.
    if (!IsEmptyList(ErrorProcedure))
        ErrorReportPending = 1;
    ReportError(0, 0, 0);
    DefiningFromSource = false;
    TellMask = 1;
    InvalidateToldCache();
    PrimitivesFirstDepth = 0;
    // The abandoned work never reached its own Unprotect calls; going back to the saved count
    // drops the roots it left registered.
    ProtectCount = SavedProtectCount;
    ResetBusyCursor();
}

// The symbol of the line's first item, when it is a word that has one.
TValue FirstSymbol(TValue line)
{
    if (!HasFirstItem(line))
        return Nil;
    const TValue first = Cell(line).First;
    return IsWord(first) ? SymbolOfWord(first) : Nil;
}

void RunPass()
{
    if (ErrorCode != 0)
        ReportPendingError();
    ErrorCode = 0;
    // Until the project has started, an empty line stands in for input, so the pass skips to its
    // closing steps without waiting at the prompt.
    TopLevelLine = ProjectNotStartedYet() ? EmptyList : ReadAndParseLine();
    if (ErrorCode == 0 && !IsEmptyList(TopLevelLine)) {
        const TValue symbol = FirstSymbol(TopLevelLine);
        const uint16_t code = symbol != Nil ? Symbol(symbol).Code : 0;
        if (code == CodeOf(TPrimitiveCode::To)) {
            if (RunState != 0 && !LoadingSource)
                EchoDefinitions = 1;
            DefineFromSource(Cell(TopLevelLine).Rest, 1);
            // A definition ends the pass here, without AfterTopLevelPass or the message pump.
            return;
        }
        if (code == CodeOf(TPrimitiveCode::End)) {
            // Nothing is reported yet: the next pass finds ErrorCode set and calls
            // ReportPendingError.
            ErrorCode = EndOutsideDefinition;
            std::string name;
            SetErrorMessage(SymbolNameText(symbol, name));
            return;
        }
    }
    if (ErrorCode == 0 && !IsEmptyList(TopLevelLine)) {
        RunList(TopLevelLine);
        AfterProjectLine();
    }
    AfterTopLevelPass();
    // A line that closed the main window ends the program here, before the next prompt.
    Application->PumpMessages();
}

}  // namespace

void TopLevelLoop()
{
    Protect(TopLevelLine);
    for (;;) {
        // Made anew for each pass and outside the try block, so that it is still alive when the
        // handler calls Recover.
        CatchFrameArming arming;
        try {
            RunPass();
        } catch (const CatchFrame&) {
            arming.Recover();
        }
    }
}

}  // namespace kestrando
