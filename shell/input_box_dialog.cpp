/*
 * Builds and runs a message dialog with or without an edit line, from one of two templates chosen
 * by whether an edit buffer is given. SetupWindow does the whole layout once: colours, frame and
 * size first, then the controls from the bottom up, button, edit line and message, each taking
 * what space the previous one left. On OK, CanClose lets the text through only if the reader can
 * parse it, and only then writes it to the caller's buffer.
 */
#include "shell/input_box_dialog.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <array>

#include "interpreter/base/error_state.h"
#include "interpreter/heap/roots.h"
#include "interpreter/reader/reader.h"
#include "platform/code_page.h"
#include "windows/beep.h"
#include "windows/ui_menu.h"

namespace kestrando {

namespace {

constexpr int EditControl = 101;
constexpr int MessageControl = 102;
constexpr int EditLimit = 254;
constexpr int OutOfView = 32767;

constexpr std::array<TControlTemplate, 3> InputControls = {{
    {MessageControl, ControlKind::Static, 0, 5, 5, 125, 20},
    {EditControl, ControlKind::Edit, 0, 5, 28, 126, 12},
    {IDOK, ControlKind::DefaultButton, 0, 46, 45, 44, 15},
}};
constexpr std::array<TControlTemplate, 2> BoxControls = {{
    {MessageControl, ControlKind::Static, 0, 5, 5, 127, 27},
    {IDOK, ControlKind::DefaultButton, 0, 46, 38, 44, 15},
}};
constexpr TDialogTemplate InputTemplate = {0, 86, 62, 137, 63, InputControls};
constexpr TDialogTemplate BoxTemplate = {0, 86, 62, 137, 56, BoxControls};

}  // namespace

// The edit buffer is kept as a pointer, not copied, so it must outlive the dialog. Caption,
// message and layout are copies.
TInputBoxDialog::TInputBoxDialog(QWidget* parent, std::string_view caption, std::string_view message,
                                 std::string* editBuffer, const TInputBoxLayout& layout)
    : TLogoDialog(parent, editBuffer ? InputTemplate : BoxTemplate), caption_(caption), message_(message),
      editBuffer_(editBuffer), layout_(layout)
{
}

// Null in the dialog without an edit line, whose template has no such control; callers test for
// it.
QLineEdit* TInputBoxDialog::Edit() const { return qobject_cast<QLineEdit*>(DialogControl(*this, EditControl)); }

void TInputBoxDialog::SetupWindow()
{
    SetWindowText(this, CodePageToQString(caption_));
    SetWindowTextById(DialogControl(*this, IDOK), 1);
    auto* message = qobject_cast<QLabel*>(DialogControl(*this, MessageControl));
    message->setText(CodePageToQString(message_));
    QLineEdit* edit = Edit();
    if (edit) {
        edit->setMaxLength(EditLimit);
        edit->setText(CodePageToQString(*editBuffer_));
    }

    QPalette colours = palette();
    colours.setColor(QPalette::Window, layout_.DialogColour);
    colours.setColor(QPalette::Button, layout_.DialogColour);
    // A default QColor is invalid and means that no colour was given, so the palette's own stays.
    if (layout_.TextColour.isValid()) {
        colours.setColor(QPalette::WindowText, layout_.TextColour);
        colours.setColor(QPalette::ButtonText, layout_.TextColour);
    }
    if (layout_.EditColour.isValid())
        colours.setColor(QPalette::Base, layout_.EditColour);
    if (layout_.EditTextColour.isValid())
        colours.setColor(QPalette::Text, layout_.EditTextColour);
    setPalette(colours);

    // The window manager draws the caption and the dialog frame; a thin border is painted.
    const bool captionless = caption_.empty();
    Qt::WindowFlags flags = windowFlags();
    if (layout_.FrameStyle != 0)
        flags |= Qt::FramelessWindowHint;
    else if (captionless)
        flags = (flags | Qt::CustomizeWindowHint) & ~Qt::WindowTitleHint;
    // Qt hides a widget when its window flags change, so doing this once the dialog is on screen
    // would call for showing it again.
    setWindowFlags(flags);
    const int border = layout_.FrameStyle == 1 ? 1 : 0;

    const bool compact = layout_.Height == 0;
    const QRect resource = geometry();
    const int x = layout_.X == AsInResource ? resource.x() : layout_.X;
    const int y = layout_.Y == AsInResource ? resource.y() : layout_.Y;
    const int width = std::max(1, layout_.Width == AsInResource ? resource.width() : int(layout_.Width));
    int height = layout_.Height == AsInResource ? resource.height() : layout_.Height;
    if (compact)
        height = edit ? edit->height() - 1 + 2 * border : 2 * border;
    height = std::max(1, height);
    setFixedSize(width, height);
    move(x, y);

    QWidget* button = DialogControl(*this, IDOK);
    int spaceEnd;
    // A button that would take more than a third of the height is moved out of view, not hidden,
    // so it remains a shown default control.
    if (compact || height < 3 * button->height()) {
        button->move(OutOfView, button->y());
        spaceEnd = height - 8;
    } else {
        const int top = height - button->height() * 5 / 4;
        button->move((width - button->width()) / 2, top);
        spaceEnd = top - 8;
    }
    if (edit) {
        if (compact) {
            // One pixel beyond the left, top and right edges, so the edit line's own outline falls
            // outside the dialog there.
            edit->setGeometry(-1, -1, width + 2, edit->height() + 1);
        } else {
            const int top = std::max(0, spaceEnd - edit->height());
            edit->setGeometry(8, top, std::max(0, width - 16), edit->height());
            spaceEnd = top - 4;
        }
        edit->setFocus();
    }
    const QFontMetrics metrics(message->font());
    const int lineHeight = std::max(1, metrics.height() + metrics.leading());
    // Only whole lines count, so the last one is not cut through: with spaceEnd 114 and lines of
    // 16, 106 / 16 gives 6 lines, 96 pixels.
    const int lines = std::max(0, (spaceEnd - 8) / lineHeight);
    message->setGeometry(8, 8, std::max(0, width - 16), lines * lineHeight);
    message->setVisible(!compact && lines > 0);
}

// The text is parsed only as a test; the parsed result is dropped and ErrorCode alone decides. A
// refusal beeps, clears the error again, returns the focus to the edit line and leaves the buffer
// as it was.
bool TInputBoxDialog::CanClose()
{
    if (!TLogoDialog::CanClose())
        return false;
    QLineEdit* edit = Edit();
    if (!editBuffer_ || !edit)
        return true;
    // The limit is applied again after conversion, because setMaxLength counts Qt's characters
    // while the buffer holds code page bytes.
    const std::string text = QStringToCodePage(edit->text()).substr(0, EditLimit);
    ErrorCode = 0;
    ParseString(text);
    if (ErrorCode == 0) {
        *editBuffer_ = text;
        return true;
    }
    MessageBeep();
    ErrorCode = 0;
    ErrorDatum = Nil;
    edit->setFocus();
    return false;
}

void TInputBoxDialog::paintEvent(QPaintEvent* event)
{
    TLogoDialog::paintEvent(event);
    if (layout_.FrameStyle != 1)
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // drawRect puts its right and bottom lines one pixel past the rectangle's size, so without the
    // adjustment they would fall outside the dialog.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace kestrando
