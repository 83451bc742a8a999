/*
 * Turns the pending error into something the user sees and then clears the per-report state. The
 * wrappers only set ReportTarget and ReportOwner, which are shared globals, and then call
 * ReportError. It offers the error to the extension hook first; if that declines, it settles the
 * code, primitive and texts and goes on to a dialog or a coloured text line. AfterReport ends both
 * routes, so a target lasts for one report.
 */
#include "interpreter/evaluator/error_report.h"

#include <string>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/errors/error_context.h"
#include "interpreter/errors/error_templates.h"
#include "interpreter/heap/region_blocks.h"
#include "interpreter/heap/roots.h"
#include "interpreter/host/console_service.h"
#include "interpreter/output/output_channels.h"
#include "interpreter/output/printer.h"
#include "interpreter/reader/reader_input.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/workspace/logo_options.h"
#include "interpreter/workspace/procedure_definition.h"
#include "texts/error_texts.h"

namespace kestrando {

uint8_t ReportTarget = TargetDefault;
void* ReportOwner = nullptr;
uint8_t ErrorReportPending = 0;
TErrorReportHooks ErrorReportHooks;

namespace {

// Base for the fallback FailedPrimitive: an error code of 21 gives 530 + 21 = 551.
constexpr uint16_t FirstErrorTopic = 530;

// An explicit kind passes through unchanged. Otherwise the choice rests on ErrorCode and
// ErrorProcedure, so ErrorCode must be settled before the call.
uint8_t ResolvedKind(uint8_t kind)
{
    if (kind != KindFromState)
        return kind;
    const bool stop = ErrorCode == StopErrorCode;
    if (!IsEmptyList(ErrorProcedure))
        return stop ? KindStopInProcedure : KindErrorInProcedure;
    return stop ? KindStopAtTopLevel : KindErrorAtTopLevel;
}

std::string CapturedTemplate(std::string_view text)
{
    BeginPrintCapture();
    ExpandErrorTemplate(text);
    return EndPrintCapture();
}

void DialogReport(const std::string& titleTemplate)
{
    const uint16_t code = ErrorCode;
    std::string title = CapturedTemplate(titleTemplate);
    // Trims trailing blanks and colons: "Error: " becomes "Error". If nothing else is there, npos
    // + 1 wraps to 0 and the whole title goes.
    title.erase(title.find_last_not_of(" :") + 1);
    std::string detail;
    if (ErrorTexts.Detail && *ErrorTexts.Detail && code != StopErrorCode)
        detail = CapturedTemplate(ErrorTexts.Detail);
    BeginPrintCapture();
    FinishErrorMessage(false);
    std::string message = EndPrintCapture();
    // A stop has no separate message: its title becomes the text, and the emptied title tells the
    // hook to show the stop dialog.
    if (code == StopErrorCode) {
        message = std::move(title);
        title.clear();
    }
    // The hook receives views of local strings, so it must copy whatever it keeps after returning.
    ErrorReportHooks.ShowErrorDialog(ReportTarget, ReportOwner, title, message, detail);
}

void LineReport(const std::string& titleTemplate)
{
    ErrorReportPending = 0;
    // Saved so that text printed after the report gets its former colours back.
    const uint8_t attribute = ConsoleGetTextAttr();
    ConsoleSetTextAttr(ErrorAttribute(attribute));
    PrintToActive = 0;
    OutputChannel = DestinationText;
    ExpandErrorTemplate(titleTemplate);
    FinishErrorMessage(false);
    PutNewline();
    ConsoleSetTextAttr(attribute);
}

void AfterReport()
{
    FailedPrimitive = 0;
    if (ErrorReportHooks.EnsureTextWindowShown)
        ErrorReportHooks.EnsureTextWindowShown();
    if (LoadingSource)
        SourceAtEnd = true;
    // ReportOwner keeps its old value and is still passed to later hooks, so it means something
    // only with TargetOwner.
    ReportTarget = TargetDefault;
    ClearTypeAhead();
}

}  // namespace

void ReportError(uint16_t code, uint8_t kind, uint16_t primitive)
{
    // The hook sees the raw arguments, so code may still be 0 here. When it returns true,
    // ErrorCode is not updated from code.
    if (!ErrorReportHooks.ExtensionsSayError ||
        !ErrorReportHooks.ExtensionsSayError(ErrorDialogs, ReportTarget, ReportOwner, code, kind, primitive)) {
        if (code != 0)
            ErrorCode = code;
        // Nothing is pending, so AfterReport is skipped and a running load and the type-ahead are
        // left alone.
        if (ErrorCode == 0) {
            FailedPrimitive = 0;
            ReportTarget = TargetDefault;
            return;
        }
        // A primitive already recorded wins over the argument.
        if (FailedPrimitive == 0)
            FailedPrimitive = primitive;
        if (ErrorCode == OutOfMemoryError)
            RenewEmergencyReserve();
        if (ErrorCode == StopErrorCode)
            FailedPrimitive = 0;
        // Also reached by a stop, whose primitive was just dropped. Only the low byte of the code
        // counts, which keeps the result within 530 to 785.
        if (FailedPrimitive == 0)
            FailedPrimitive = static_cast<uint16_t>(FirstErrorTopic + (ErrorCode & 0xFF));
        if (ErrorCode == UserErrorCode) {
            ErrorTexts = TErrorText{"", nullptr};
            FailedPrimitive = 0;
        } else {
            LookupErrorMessage(ErrorTexts, ErrorCode);
        }
        const std::string titleTemplate = GetErrorTitle(ResolvedKind(kind));
        // Without a dialog hook, even a report with an explicit target becomes a text line.
        if ((ReportTarget != TargetDefault || ErrorDialogs == 1) && ErrorReportHooks.ShowErrorDialog)
            DialogReport(titleTemplate);
        else
            LineReport(titleTemplate);
    }
    AfterReport();
}

void ReportErrorInMainWindow(uint16_t code, uint8_t kind, uint16_t primitive)
{
    ReportTarget = TargetMainWindow;
    ReportError(code, kind, primitive);
}

void ReportErrorInMemoryWindow(uint16_t code, uint8_t kind, uint16_t primitive)
{
    const bool shown = ErrorReportHooks.MemoryWindowVisible && ErrorReportHooks.MemoryWindowVisible();
    ReportTarget = shown ? TargetMemoryWindow : TargetMainWindow;
    ReportError(code, kind, primitive);
}

void ReportErrorInWindow(void* owner, uint16_t code, uint8_t kind, uint16_t primitive)
{
    ReportErrorToTarget(TargetOwner, owner, code, kind, primitive);
}

void ReportErrorToTarget(uint8_t target, void* owner, uint16_t code, uint8_t kind, uint16_t primitive)
{
    ReportTarget = target;
    ReportOwner = owner;
    ReportError(code, kind, primitive);
}

void SetErrorDialogs(uint8_t on)
{
    ErrorDialogs = on;
    if (ErrorReportHooks.CheckErrorDialogsItem)
        ErrorReportHooks.CheckErrorDialogsItem(on != 0);
}

// The chosen colour differs from both the background and the current text: 0xF0 gives 0xF1, 0x1F
// gives 0x1E and 0xC1 gives 0xC0.
uint8_t ErrorAttribute(uint8_t attribute)
{
    const uint8_t background = attribute >> 4;
    const uint8_t text = attribute & 0x0F;
    uint8_t colour;
    if (background == 1)
        colour = text == 15 ? 14 : 15;
    else if (text == 1)
        colour = background == 12 ? 0 : 12;
    else
        colour = 1;
    return static_cast<uint8_t>(background << 4 | colour);
}

void InitErrorState()
{
    SetError(0, EmptyList);
    Protect(ErrorDatum);
    InitErrorContext();
    ErrorTexts = TErrorText{};
    ExtensionErrorText.clear();
    ReportTarget = TargetDefault;
    ReportOwner = nullptr;
    ErrorReportPending = 0;
    // Code 0 makes the callback report whatever is pending, and do nothing visible if no error is
    // set and no extension takes it.
    ReportDefinitionError = [] { ReportError(0, KindFromState, 0); };
}

}  // namespace kestrando
