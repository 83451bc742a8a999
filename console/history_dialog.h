#pragma once

// The dialog that shows the history of typed lines for looking at, copying and pasting back.

#include "windows/logo_dialog.h"

#include <functional>

class QPlainTextEdit;

namespace kestrando {

class THistoryDialog : public TLogoDialog {
    Q_OBJECT
public:
    // ownerPaste, when given, makes the owner paste the clipboard (copy and paste).
    THistoryDialog(QWidget* owner, std::function<void()> ownerPaste);

    void SetupWindow() override;
    void Command(int id) override;

private:
    bool CopySelection();

    QPlainTextEdit* edit_ = nullptr;
    std::function<void()> ownerPaste_;
};

// Runs the history dialog modally with the owner window.
void RunBufDialog(QWidget* owner, std::function<void()> ownerPaste = {});

}  // namespace kestrando
