#pragma once

// Dialog templates: tables of controls in dialog units, built into absolutely
// placed widgets whose objectName is the control number.

#include <QFont>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <span>

class QWidget;

namespace kestrando {

enum class ControlKind : uint8_t {
    Static,         // text, left aligned, wrapped
    CentredStatic,  // text, centred
    RightStatic,    // text, right aligned
    Edit,           // one-line edit
    MultiLineEdit,  // multi-line edit with scroll bars
    Button,
    DefaultButton,  // the button that Enter (and the dialog test seam) presses
    CheckBox,
    RadioButton,
    GroupBox,
    ListBox,
    ComboBox,
    Custom,     // an area the dialog draws itself
    ScrollBar,  // a horizontal scroll bar
};

// Control styles.
inline constexpr uint16_t CS_READONLY = 0x0001;
inline constexpr uint16_t CS_DISABLED = 0x0002;
inline constexpr uint16_t CS_HIDDEN = 0x0004;

// One control: its number, kind, UI text number (0 for none) and rectangle
// in dialog units.
struct TControlTemplate {
    int id;
    ControlKind kind;
    uint16_t text;
    int16_t x, y, cx, cy;
    uint16_t style = 0;
};

struct TDialogTemplate {
    uint16_t caption;  // UI text number, 0 for none
    int16_t x, y, cx, cy;
    std::span<const TControlTemplate> controls;
};

// Dialog base units of a font: the average character width and the height.
QSize DialogBaseUnits(const QFont& font);
// A rectangle in dialog units as pixels (a horizontal unit is a quarter of
// the base width, a vertical one an eighth of the base height).
QRect DialogUnitsToPixels(const QRect& units, QSize baseUnits);

// Gives the dialog its caption and client size and makes its controls.
void BuildDialogTemplate(QWidget& dialog, const TDialogTemplate& dialogTemplate);
// The control of that number in a dialog; nil when none.
QWidget* DialogControl(const QWidget& dialog, int id);

}  // namespace kestrando
