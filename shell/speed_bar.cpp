/*
 * Builds a strip of picture buttons from a table and turns clicks into command numbers for the
 * main window. TSpeedBar::Init creates the buttons as children and connects them to the two
 * callbacks; if one button lacks a picture, the whole bar is given up. The command number is also
 * the key by which buttons are later found, enabled and disabled.
 */
#include "shell/speed_bar.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <array>

#include "resources/bitmaps.h"

namespace kestrando {

namespace {

constexpr int ButtonWidth = 50;
constexpr int ButtonHeight = 37;
constexpr uint16_t StopCommand = 500;
constexpr uint16_t ProcCommand = 304;

struct TButtonPlace {
    int X;
    uint16_t Command;
    const char* Title;
    const char* Bitmap;
};

// A step of 51 leaves one pixel between buttons, and 13 more separate the groups of four: 154 + 51
// + 13 = 218. The last button ends at 588 + 50 = 638, within a screen 640 wide.
constexpr std::array<TButtonPlace, 12> Buttons = {{
    {1, 600, "help", "HELP_ICON"},
    {52, 213, "Save", "SAVE_ICON"},
    {103, 211, "Load", "LOAD_ICON"},
    {154, ProcCommand, "Proc", "PROC_ICON"},
    {218, 302, "gs", "GS_ICON"},
    {269, 301, "ss", "SS_ICON"},
    {320, 303, "ts", "TS_ICON"},
    {371, 995, "f8", "PROBL_ICON"},
    {435, 996, "f9", "LCHOOSER_ICON"},
    {486, 997, "f10", "CHOOSER_ICON"},
    {537, 998, "f11", "F11_ICON"},
    {588, StopCommand, "Stop", "STOP_ICON"},
}};

}  // namespace

TBitmapButton::TBitmapButton(QWidget* parent, uint16_t command, QImage normal, QImage pressed, QImage disabled)
    : QAbstractButton(parent), pressed_(std::move(pressed)), normal_(std::move(normal)), disabled_(std::move(disabled)),
      command_(command)
{
    // Without a focus policy a click does not take the keyboard away from the window in use. The
    // button stays disabled until the bar enables it.
    setFocusPolicy(Qt::NoFocus);
    setEnabled(false);
}

TBitmapButton* TBitmapButton::Init(QWidget* parent, uint16_t command, const QString& title, QRect place,
                                   std::string_view bitmap)
{
    // SAVE_ICON needs SAVE_ICON_S and SAVE_ICON_D beside it. The pictures are tested before the
    // button is made, so a failure leaves nothing to delete.
    const std::string name(bitmap);
    QImage normal = LoadBitmapResource(name);
    QImage pressed = LoadBitmapResource(name + "_S");
    QImage disabled = LoadBitmapResource(name + "_D");
    if (normal.isNull() || pressed.isNull() || disabled.isNull())
        return nullptr;
    auto* button = new TBitmapButton(parent, command, std::move(normal), std::move(pressed), std::move(disabled));
    button->setText(title);
    button->setGeometry(place);
    // TSpeedBar::Button searches by this name, the command in decimal, such as "213".
    button->setObjectName(QString::number(command));
    return button;
}

const QImage& TBitmapButton::ShownPicture() const
{
    if (!isEnabled())
        return disabled_;
    return isDown() ? pressed_ : normal_;
}

void TBitmapButton::paintEvent(QPaintEvent*)
{
    // The picture's outer pixel is not shown.
    QPainter painter(this);
    const QImage& picture = ShownPicture();
    // Cutting one pixel from each side makes a 52 by 39 picture fill the 50 by 37 button exactly,
    // without scaling.
    painter.drawImage(QPoint(0, 0), picture, QRect(1, 1, picture.width() - 2, picture.height() - 2));
}

TSpeedBar::TSpeedBar(QWidget* parent) : TLogoWindow(parent)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Dark));
    setPalette(colours);
    setAutoFillBackground(true);
}

TSpeedBar* TSpeedBar::Init(QWidget* parent, std::function<void(uint16_t)> command, std::function<void()> focusBack)
{
    auto* bar = new TSpeedBar(parent);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Starting at -1 with two extra pixels of width puts the left and right edges just off the
    // screen: 1920 gives 1922. The extra pixel of height leaves 40 rows in view.
    bar->setGeometry(-1, -1, (screen ? screen->size().width() : 640) + 2, ShownSpeedBarHeight + 1);
    for (const TButtonPlace& place : Buttons) {
        TBitmapButton* button = TBitmapButton::Init(bar, place.Command, QString::fromLatin1(place.Title),
                                                    QRect(place.X, 1, ButtonWidth, ButtonHeight), place.Bitmap);
        if (!button) {
            // Deleting the bar also deletes its children, the buttons made so far.
            delete bar;
            return nullptr;
        }
        bar->buttons_.push_back(button);
        const uint16_t code = place.Command;
        // One focus rule for the click and the release: the main window takes the focus back.
        QObject::connect(button, &QAbstractButton::clicked, bar, [command, focusBack, code] {
            focusBack();
            command(code);
        });
        QObject::connect(button, &QAbstractButton::released, bar, focusBack);
    }
    return bar;
}

TBitmapButton* TSpeedBar::Button(uint16_t command) const
{
    return findChild<TBitmapButton*>(QString::number(command), Qt::FindDirectChildrenOnly);
}

void TSpeedBar::SetSpeedButtonEnabled(uint16_t command, bool enable)
{
    for (TBitmapButton* button : buttons_)
        if (button->Command() == command && button->isEnabled() != enable)
            button->setEnabled(enable);
}

void TSpeedBar::EnableSpeedButtons(bool stayAfterRun)
{
    for (TBitmapButton* button : buttons_)
        button->setEnabled(button->Command() != StopCommand && !(stayAfterRun && button->Command() == ProcCommand));
}

}  // namespace kestrando
