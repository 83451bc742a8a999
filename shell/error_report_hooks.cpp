/*
 * Fills the interpreter's hooks so that its error report can open dialogs, show the text window
 * and set the error option. A report's target number is turned into an owner widget before the
 * texts go on to ShowErrorDialog.
 */
#include "shell/error_report_hooks.h"

#include "interpreter/evaluator/error_report.h"
#include "interpreter/workspace/logo_options.h"
#include "shell/error_dialog.h"
#include "shell/main_window.h"

namespace kestrando {

QWidget* (*ErrorDialogMemoryWindow)() = nullptr;

namespace {

QWidget* OwnerOf(uint8_t target, void* owner)
{
    // The void pointer must have been made from a QWidget pointer, or this cast is invalid.
    if (target == TargetOwner)
        return static_cast<QWidget*>(owner);
    if (target == TargetMemoryWindow && ErrorDialogMemoryWindow)
        if (QWidget* memoryWindow = ErrorDialogMemoryWindow())
            return memoryWindow;
    return MainWindowPtr;
}

void ShowTextWindow()
{
    if (MainWindowPtr)
        MainWindowPtr->EnsureTextWindowShown();
}

}  // namespace

int ShowReportDialog(uint8_t target, void* owner, std::string_view title, std::string_view message,
                     std::string_view detail)
{
    return ShowErrorDialog(OwnerOf(target, owner), title, message, detail);
}

void InstallErrorReportHooks()
{
    ErrorReportHooks.ShowErrorDialog = ShowReportDialog;
    ErrorReportHooks.EnsureTextWindowShown = ShowTextWindow;
    OptionHooks.SetErrorDialogs = SetErrorDialogs;
}

}  // namespace kestrando
