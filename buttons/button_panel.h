#pragma once
// The button panel: a floating window of 30 buttons, each typing its command into the text
// window when clicked.

#include <QImage>
#include <QPushButton>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "buttons/panel_button_record.h"
#include "interpreter/system/button_panel_geometry.h"
#include "windows/logo_windows.h"

namespace kestrando {

// What the shell gives the panel: the typing of text into the window holding the accelerators,
// and the focus handed back to it.
struct TButtonPanelHooks {
    void (*TypeText)(std::string_view text) = nullptr;
    void (*FocusAcceleratorWindow)() = nullptr;
    // True once the program agreed to close.
    bool (*Closing)() = nullptr;
};
extern TButtonPanelHooks ButtonPanelHooks;

// A push button that hands the focus back after a mouse click.
class TFocusReturningButton : public QPushButton {
    Q_OBJECT
public:
    explicit TFocusReturningButton(QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressedByMouse_ = false;
};

class TPanelButton : public TFocusReturningButton {
    Q_OBJECT
public:
    TPanelButton(QWidget* parent, int number, QPoint defaultPlace);

    QPoint DefaultPlace() const { return defaultPlace_; }
    void Apply(const TPanelButtonRecord& record);
    // With a picture, a new image of copies of its bitmaps (the caller roots it); nil when no
    // copy can be made.
    TPanelButtonRecord ToRecord() const;
    bool IsEmpty() const;
    bool HasPicture() const { return !normal_.isNull(); }
    // The bitmap painted while the button is up, or pressed.
    const QImage& Picture(bool pressed) const { return pressed && !pressed_.isNull() ? pressed_ : normal_; }
    // Types the command, or the caption with Enter when there is no command.
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The record without its picture.
    TPanelButtonRecord Setting() const;

    int number_;
    QPoint defaultPlace_;
    bool hidden_ = false;
    // While Shift and the right button drag the button: the mouse point inside it.
    std::optional<QPoint> dragOffset_;
    // Windows-1252, as the record holds them.
    std::string caption_;
    std::string command_;
    // A picture button paints these instead of a caption; pressed_ is null for a one-phase
    // picture.
    QImage normal_;
    QImage pressed_;
};

// SystemFont, the font of the buttons' captions.
QFont PanelFont();

extern int16_t PanelButtonWidth;
extern int16_t PanelButtonHeight;

class TButtonPanel : public TLogoToolWindow {
    Q_OBJECT
public:
    // Default geometry: at the right edge of the screen, one column wide, the default title.
    TButtonPanel(QWidget* parent, const QString& title);
    ~TButtonPanel() override;

    TPanelButton& Button(int number) { return *buttons_[static_cast<size_t>(number - 1)]; }
    // 0 hide, 1 show, 2 toggle, 3 show again even when shown.
    void Show(int mode);
    bool Shown() const { return shown_; }
    // Widens to two columns when a button past 15 is in use, or narrows back.
    void AutomaticWidth();
    int LastUsedButton() const;

    // The place and client size of the panel and its title; the automatic width stops.
    void SetGeometry(const TButtonPanelGeometry& geometry, bool setTitle);
    TButtonPanelGeometry Geometry() const;
    // Back to the geometry of a new panel, the buttons kept.
    void ResetGeometry();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // A caption unless a title was given and it is empty.
    void SetTitleStyle(bool caption);

    std::array<TPanelButton*, PanelButtonCount> buttons_{};
    // The visibility the panel should have.
    bool shown_ = false;
    bool geometrySet_ = false;
    bool hasTitle_ = false;
    bool moved_ = false;
    // The first move is the window's placing, not the user's.
    bool firstMove_ = true;
    // The place before the panel was widened.
    QPoint savedPlace_;
    // Where the program last put the panel; a move elsewhere is the user's.
    QPoint placed_;
};

extern TButtonPanel* ButtonPanelPtr;

// A new panel at the right edge of the screen in place of the old one.
void RecreateButtonPanel(QWidget* parent);
void ToggleButtonPanel();
// Every picture button paints itself again.
void RepaintPictureButtons();
// Shows the panel again when it is meant to be shown (after layout changes).
void ReshowButtonPanel();
// The panel, its buttons and geometry kept, under another window; nothing while the program
// closes.
void ReparentButtonPanel(QWidget* parent);

// The panel's geometry as setbuttonssize and projects give and read it: the place of the
// window, its client size and title. Setting it stops the automatic width; set title gives
// the panel the title (a caption, or none for an empty title).
void SetButtonPanelGeometry(int x, int y, int width, int height, std::string_view title, bool setTitle);
TButtonPanelGeometry GetButtonPanelGeometry();
// The default size and place, the buttons kept; nothing while the program closes.
void ResetButtonPanelGeometry();

}  // namespace kestrando
