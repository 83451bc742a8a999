/*
 * Shows the about box and its two pages of text. Both dialogs are laid out by templates, and their
 * SetupWindow looks up the controls by id and fills in numbered texts and pictures. RunAboutDialog
 * runs the main box, whose Command answers the two picture buttons by running a TAboutTextDialog
 * as its child. Each dialog is a local object that lives until its ExecDialog call returns.
 */
#include "shell/about_dialog.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <array>
#include <string>

#include "interpreter/io/text_io.h"
#include "platform/code_page.h"
#include "resources/bitmaps.h"
#include "texts/ui_strings.h"
#include "windows/exec_dialog.h"
#include "windows/logo_dialog.h"
#include "windows/ui_menu.h"

namespace kestrando {

namespace {

// These ids tie the template entries to the lookups in SetupWindow and Command, so both sides must
// use the same constant.
constexpr int TitleControl = 102;
constexpr int TextControl = 103;
constexpr int PictureFrame = 121;
constexpr int FirstPageButton = 110;
constexpr int SecondPageButton = 111;
constexpr int PageText = 100;
// The limits are applied to the code-page string before its conversion to QString, so they count
// bytes.
constexpr size_t AboutTextLimit = 1199;
constexpr size_t PageTextLimit = 1023;

constexpr std::array<TControlTemplate, 6> AboutControls = {{
    {PictureFrame, ControlKind::Custom, 0, 8, 8, 64, 64},
    {TitleControl, ControlKind::Static, 0, 80, 8, 150, 20},
    {TextControl, ControlKind::Static, 0, 80, 30, 150, 60},
    {FirstPageButton, ControlKind::Button, 0, 8, 80, 28, 20},
    {SecondPageButton, ControlKind::Button, 0, 40, 80, 28, 20},
    {IDCANCEL, ControlKind::DefaultButton, 0, 130, 100, 46, 14},
}};
constexpr TDialogTemplate AboutTemplate = {0, 40, 40, 240, 122, AboutControls};

constexpr std::array<TControlTemplate, 2> PageControls = {{
    {PageText, ControlKind::Static, 0, 8, 8, 200, 100},
    {IDCANCEL, ControlKind::DefaultButton, 0, 84, 112, 46, 14},
}};
constexpr TDialogTemplate PageTemplate = {0, 50, 50, 216, 134, PageControls};

// A page of the about box: ten UI texts joined.
class TAboutTextDialog : public TLogoDialog {
public:
    TAboutTextDialog(QWidget* parent, uint16_t firstText, uint16_t caption)
        : TLogoDialog(parent, PageTemplate), firstText_(firstText), caption_(caption)
    {
    }

    void SetupWindow() override
    {
        SetWindowTextById(this, caption_);
        SetWindowTextById(DialogControl(*this, IDCANCEL), 1);
        std::string text;
        // The texts are joined with nothing between them; spaces and line breaks have to come from
        // the texts themselves.
        for (uint16_t n = firstText_; n < firstText_ + 10; ++n)
            text += UiString(n);
        SetWindowText(DialogControl(*this, PageText), CodePageToQString(text.substr(0, PageTextLimit)));
    }

private:
    uint16_t firstText_;
    uint16_t caption_;
};

// The picture frame draws "LOGOA" whenever it paints; nothing when it is missing.
class TPictureFrame : public QWidget {
public:
    TPictureFrame(QWidget* parent, QImage picture) : QWidget(parent), picture_(std::move(picture)) { }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (picture_.isNull())
            return;
        QPainter painter(this);
        painter.drawImage(0, 0, picture_);
    }

private:
    QImage picture_;
};

// A picture button: its first picture, the second while pressed.
void MakePictureButton(QWidget& dialog, int id, std::string_view normal, std::string_view pressed)
{
    // The cast gives null when the control is absent or is no push button. In that case, or
    // without a normal picture, the button is left as the template made it.
    auto* button = qobject_cast<QPushButton*>(DialogControl(dialog, id));
    const QImage up = LoadBitmapResource(normal);
    const QImage down = LoadBitmapResource(pressed);
    if (!button || up.isNull())
        return;
    // Button and icon both take the picture's size and the flat style drops the frame, so the
    // picture alone makes up the button.
    button->setFixedSize(up.size());
    button->setFlat(true);
    button->setIconSize(up.size());
    button->setIcon(QPixmap::fromImage(up));
    // The images are captured by value because the slots run long after this function has
    // returned. The connection ends with the button, so the captured pointer does not outlive it.
    // If the pressed picture is missing, the icon is empty while the button is held down.
    QObject::connect(button, &QPushButton::pressed,
                     [button, down] { button->setIcon(QPixmap::fromImage(down.isNull() ? QImage() : down)); });
    QObject::connect(button, &QPushButton::released, [button, up] { button->setIcon(QPixmap::fromImage(up)); });
}

class TAboutDialog : public TLogoDialog {
public:
    explicit TAboutDialog(QWidget* parent) : TLogoDialog(parent, AboutTemplate) { }

    void SetupWindow() override
    {
        SetWindowTextById(this, 93);
        SetWindowTextById(DialogControl(*this, IDCANCEL), 1);
        SetWindowText(DialogControl(*this, TitleControl),
                      CodePageToQString(std::string(MessageText(87)) + GetVersionText()));
        std::string text;
        for (uint16_t n = 88; n <= 92; ++n)
            text += MessageText(n);
        SetWindowText(DialogControl(*this, TextControl), CodePageToQString(text.substr(0, AboutTextLimit)));
        // The template's control only marks the place. The picture takes over its position, and
        // its size too when there is no logo; otherwise the logo's own size counts.
        if (QWidget* frame = DialogControl(*this, PictureFrame)) {
            const QImage logo = LoadBitmapResource("LOGOA");
            auto* picture = new TPictureFrame(this, logo);
            picture->setGeometry(QRect(frame->pos(), logo.isNull() ? frame->size() : logo.size()));
            // The old control is deleted before the picture takes the id as its object name, so
            // the two never bear it together. The dialog, as parent, owns the new widget.
            delete frame;
            picture->setObjectName(QString::number(PictureFrame));
        }
        MakePictureButton(*this, FirstPageButton, "info11", "info12");
        MakePictureButton(*this, SecondPageButton, "info21", "info22");
    }

    void Command(int id) override
    {
        if (id == FirstPageButton || id == SecondPageButton) {
            // The first button shows texts 545 to 554 under caption 565, the second texts 555 to
            // 564 under caption 566. The ranges adjoin, so the count of ten in the page's loop
            // cannot grow without running into the next texts.
            TAboutTextDialog page(this, id == FirstPageButton ? 545 : 555, id == FirstPageButton ? 565 : 566);
            ExecDialog(page);
            return;
        }
        // Other ids, IDCANCEL among them, are left to the base class.
        TLogoDialog::Command(id);
    }
};

}  // namespace

void RunAboutDialog(QWidget* parent)
{
    TAboutDialog dialog(parent);
    ExecDialog(dialog);
}

}  // namespace kestrando
