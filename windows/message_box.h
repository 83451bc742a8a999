#pragma once

// Message boxes: a text, a caption, buttons and an icon chosen by the Windows
// style bits, run through ExecDialog.

#include <string_view>

class QWidget;

namespace kestrando {

// Buttons.
inline constexpr unsigned MB_OK = 0x0000;
inline constexpr unsigned MB_OKCANCEL = 0x0001;
inline constexpr unsigned MB_YESNOCANCEL = 0x0003;
inline constexpr unsigned MB_YESNO = 0x0004;
// Icons.
inline constexpr unsigned MB_ICONHAND = 0x0010;
inline constexpr unsigned MB_ICONQUESTION = 0x0020;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x0030;
inline constexpr unsigned MB_ICONASTERISK = 0x0040;
// Default button (the first otherwise).
inline constexpr unsigned MB_DEFBUTTON2 = 0x0100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x0200;
// Modality: every box is modal for the whole program here.
inline constexpr unsigned MB_SYSTEMMODAL = 0x1000;
inline constexpr unsigned MB_TASKMODAL = 0x2000;

// Answers.
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Shows the box (texts in Windows-1252) owned by the window, or by none;
// returns IDOK, IDCANCEL, IDYES or IDNO.
int LogoMessageBox(QWidget* owner, std::string_view text, std::string_view caption, unsigned style);

}  // namespace kestrando
