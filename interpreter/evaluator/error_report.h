#pragma once
// Reporting the pending error: to the extension modules first, then in the
// error dialog or as one coloured line in the text window.

#include <cstdint>
#include <string_view>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/heap_value.h"

namespace kestrando {

// Report kinds; each gives its title through GetErrorTitle.
constexpr uint8_t KindFromState = 0;
constexpr uint8_t KindStopInProcedure = 1;
constexpr uint8_t KindErrorInProcedure = 2;
constexpr uint8_t KindStopAtTopLevel = 3;
constexpr uint8_t KindErrorAtTopLevel = 4;

// Where the next report goes; back to the default after every report.
constexpr uint8_t TargetDefault = 0;
constexpr uint8_t TargetMainWindow = 1;
constexpr uint8_t TargetMemoryWindow = 2;
constexpr uint8_t TargetOwner = 3;

extern uint8_t ReportTarget;
// The shell's window (a QWidget) that owns the dialog for TargetOwner; the
// interpreter only hands it back.
extern void* ReportOwner;
// Set by the top level before a report; cleared when the report showed it.
extern uint8_t ErrorReportPending;

// What the report asks of the windows and the extension modules. The shell
// installs these at start; an unset hook is a part that is absent.
struct TErrorReportHooks {
    // The modules' SAYERROR: true when one of them showed the error.
    bool (*ExtensionsSayError)(uint8_t dialogs, uint8_t target, void* owner, uint16_t code, uint8_t kind,
                               uint16_t primitive) = nullptr;
    // The error dialog over the target's window (owner for TargetOwner). An
    // empty title is the stop dialog, an empty detail a dialog without one.
    // Unset: the report is a line in the text window.
    int (*ShowErrorDialog)(uint8_t target, void* owner, std::string_view title, std::string_view message,
                           std::string_view detail) = nullptr;
    // Shows the text window when the layout hides it.
    void (*EnsureTextWindowShown)() = nullptr;
    // True while the memory window is shown; unset: it is not.
    bool (*MemoryWindowVisible)() = nullptr;
    // Checks or unchecks the main window's menu item 407.
    void (*CheckErrorDialogsItem)(bool checked) = nullptr;
};
extern TErrorReportHooks ErrorReportHooks;

// Reports the error now: code 0 is the pending one; kind 0 is chosen from
// the state; primitive names the failing primitive when none is recorded.
void ReportError(uint16_t code, uint8_t kind, uint16_t primitive);
void ReportErrorInMainWindow(uint16_t code, uint8_t kind, uint16_t primitive);
void ReportErrorInMemoryWindow(uint16_t code, uint8_t kind, uint16_t primitive);
void ReportErrorInWindow(void* owner, uint16_t code, uint8_t kind, uint16_t primitive);
void ReportErrorToTarget(uint8_t target, void* owner, uint16_t code, uint8_t kind, uint16_t primitive);

// ErrorDialogs := on, and menu item 407 follows it.
void SetErrorDialogs(uint8_t on);

// The text-window attribute of an error line for the attribute in force
// (background in the high four bits, text colour in the low four).
uint8_t ErrorAttribute(uint8_t attribute);

// Start-up: the error state cleared with its values protected for good, the
// routing state at rest, and the definition reader's error report set.
void InitErrorState();

}  // namespace kestrando
