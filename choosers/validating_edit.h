#pragma once

// An edit that refuses, with a beep, every keystroke that would make its text invalid.

#include <QLineEdit>

#include <functional>
#include <string_view>

namespace kestrando {

class TValidatingEdit : public QLineEdit {
    Q_OBJECT
public:
    // validator: true for an acceptable would-be text (Windows-1252).
    TValidatingEdit(QWidget* parent, std::function<bool(std::string_view)> validator);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<bool(std::string_view)> validator_;
};

// Puts a validating edit in the place of the dialog's control id (which it takes over).
TValidatingEdit* ReplaceWithValidatingEdit(QWidget& dialog, int id, std::function<bool(std::string_view)> validator);

// The validators of whole numbers: the empty text; no leading "0" before other characters; a
// whole number in lo..hi (trailing blanks ignored).
bool AcceptsWholeNumber(std::string_view text, unsigned lo, unsigned hi);

}  // namespace kestrando
