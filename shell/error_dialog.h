#pragma once

// The modal error dialog: the message, an optional detail, a help button
// for the topic FailedPrimitive, and OK.

#include <cstdint>
#include <string>
#include <string_view>

#include "windows/logo_dialog.h"

namespace kestrando {

// Controls of the error dialogs.
inline constexpr int ErrorMessageControl = 101;
inline constexpr int ErrorDetailControl = 102;
inline constexpr int ErrorDisabledButton = 104;
inline constexpr int ErrorHelpButton = 132;

// Shows a help topic; while unset the help button stays disabled.
extern void (*ShowHelpTopic)(uint16_t topic);

class ErrorDialog : public TLogoDialog {
    Q_OBJECT
public:
    // Without a title it is the stop dialog ("STOP"); with a detail "ERROR",
    // otherwise "ERROR1". Texts are Windows-1252.
    ErrorDialog(QWidget* owner, std::string_view title, std::string_view message, std::string_view detail);

    // The name of the dialog's template.
    const char* Resource() const { return resource_; }

    void SetupWindow() override;
    void Command(int id) override;

private:
    std::string title_;
    std::string message_;
    std::string detail_;
    const char* resource_;
};

// Runs the error dialog over the owner and answers its result; afterwards
// the owner, or without one the accelerator window, is made active.
int ShowErrorDialog(QWidget* owner, std::string_view title, std::string_view message, std::string_view detail);

}  // namespace kestrando
