#pragma once

// Questions and notices in the program's own dialogs, and the two questions about files that
// exist already.

#include <string>
#include <string_view>

class QWidget;

namespace kestrando {

// 6 Yes, 7 No, 2 when closed otherwise. A nil owner is the main window.
int AskYesNo(QWidget* owner, std::string_view text, std::string_view title);
// 6, 7 or 2 (Cancel).
int AskYesNoCancel(QWidget* owner, std::string_view text, std::string_view title);
int ShowNotice(QWidget* owner, std::string_view text, std::string_view title);

// A picture is written into an existing file: the name's first character (the caller's mark) is
// dropped; true on Yes. A missing file is error 1050 and asks nothing.
bool ConfirmExistingFile(QWidget* owner, std::string_view name);
// True when the file does not exist or the user agrees to replace it.
bool ConfirmOverwrite(QWidget* owner, std::string_view name);

// Text with each "%s" replaced by the argument.
std::string FormatText(std::string_view text, std::string_view argument);

}  // namespace kestrando
