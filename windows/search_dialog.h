#pragma once

// The editor's search and replace dialog.

#include <QLineEdit>

#include <memory>
#include <string>

#include "windows/logo_dialog.h"

namespace kestrando {

inline constexpr int SearchDialogResource = 32528;
inline constexpr int ReplaceDialogResource = 32529;
inline constexpr int DeleteCommand = 24323;

// An edit line whose Delete command removes the selection, or the character after the caret.
class TSearchEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    void Command(int id);
};

// What the dialog reads and fills, in control order (texts in Windows-1252, at most 80).
struct TSearchTransfer {
    std::string SearchText;
    bool MatchCase = false;    // 101
    std::string ReplaceText;   // replace form only
    bool ReplaceAll = false;   // 103
    bool AskEachTime = false;  // 104
};

class TSearchDialog : public TLogoDialog {
    Q_OBJECT
public:
    TSearchDialog(QWidget* parent, bool replace, TSearchTransfer& transfer);
    void SetupWindow() override;
    bool CanClose() override;
    TSearchEdit* SearchEdit() const;

private:
    bool replace_;
    TSearchTransfer& transfer_;
};

// resource is 32528 (search) or 32529 (replace); nil for any other.
std::unique_ptr<TSearchDialog> CreateSearchDialog(QWidget* parent, int resource, TSearchTransfer& transfer);

}  // namespace kestrando
