#pragma once

// The program's dialog base: grey background, controls from a template, and
// the other top-level windows disabled for as long as the dialog object lives.

#include <QDialog>

#include "windows/dialog_template.h"
#include "windows/logo_windows.h"

namespace kestrando {

// Dialog results: the numbers of the buttons that end a dialog.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

class TLogoDialog : public QDialog {
    Q_OBJECT
public:
    // Disables the other windows at once (all but the parent).
    explicit TLogoDialog(QWidget* parent);
    // The same, then builds the template's caption and controls.
    TLogoDialog(QWidget* parent, const TDialogTemplate& dialogTemplate);
    ~TLogoDialog() override;

    // Set-up before the dialog is run; ExecDialog calls it once.
    virtual void SetupWindow() { }
    // A button of the dialog was pressed: 1 (OK) ends the dialog with 1 when
    // CanClose agrees, 2 (Cancel) ends it with 2; others do nothing here.
    virtual void Command(int id);
    virtual bool CanClose() { return true; }

    // True once ExecDialog has run the set-up.
    bool IsSetUp() const { return setUp_; }
    void MarkSetUp() { setUp_ = true; }

    // Closing the window or Escape is Cancel; Enter without a default button is OK.
    void reject() override;
    void accept() override;

private:
    void ConnectButtons();

    DisabledWindowList disabledWindows_;
    bool setUp_ = false;
};

}  // namespace kestrando
