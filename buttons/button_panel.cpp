/*
 * Builds the floating grid of buttons, turns each button's state into a record and back, and keeps
 * the window's place, width and title style. A left click runs through Clicked to the TypeText
 * hook and then hands the focus back; a right click opens the properties dialog or, with Shift,
 * starts a drag. The button size must be computed before the grid is laid out, because places and
 * widths derive from it. RecreateButtonPanel makes the single panel held in ButtonPanelPtr; the
 * free functions after it do nothing, or give a default geometry, while there is none.
 */
#include "buttons/button_panel.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>

#include <algorithm>

#include "buttons/button_properties_dialog.h"
#include "graphics/images/image_values.h"
#include "graphics/turtle_shape.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/roots.h"
#include "interpreter/io/source_loading.h"
#include "interpreter/workspace/logo_options.h"
#include "platform/code_page.h"
#include "platform/gc_wrappers.h"
#include "platform/graphics_objects.h"
#include "platform/raster_font.h"
#include "platform/system_metrics.h"
#include "texts/ui_strings.h"
#include "windows/beep.h"
#include "windows/fonts.h"

namespace kestrando {

TButtonPanelHooks ButtonPanelHooks;
// Shared by all the buttons and recomputed when a panel is constructed. The grid, the automatic
// width and the test for default geometry read them, so changing them under a living panel would
// make untouched buttons count as resized.
int16_t PanelButtonWidth = 121;
int16_t PanelButtonHeight = 20;
TButtonPanel* ButtonPanelPtr = nullptr;

namespace {

constexpr int ButtonsInColumn = 15;
constexpr uint16_t PanelTitleText = 65;
// Indexes handed to SystemMetric, not pixel sizes; DefaultPanelY below is a distance in pixels.
constexpr int ScreenWidthMetric = 0;
constexpr int ScreenHeightMetric = 1;
constexpr int BorderWidthMetric = 5;
constexpr int CaptionButtonMetric = 30;
constexpr int FrameWidthMetric = 32;
constexpr int CaptionHeightMetric = 4;
constexpr int FrameHeightMetric = 33;
constexpr int MenuHeightMetric = 15;
constexpr int DefaultPanelY = 40;

void FocusAcceleratorWindow()
{
    if (ButtonPanelHooks.FocusAcceleratorWindow)
        ButtonPanelHooks.FocusAcceleratorWindow();
}

// Sizes a button so that a one-column panel has room for its whole title next to the caption
// button and borders. A sum of 110 still gives 121, a sum of 150 gives 150; a font cell 16 high
// gives a height of 20.
void ComputeButtonSize(const QFont& font, const QString& title)
{
    const TPoint cell = GetFontCellSize(SystemFont, true);
    const int wanted = QFontMetrics(font).horizontalAdvance(title) + 2 * cell.X + SystemMetric(CaptionButtonMetric) +
                       4 * SystemMetric(BorderWidthMetric);
    PanelButtonWidth = static_cast<int16_t>(std::max(121, wanted));
    PanelButtonHeight = static_cast<int16_t>(cell.Y + 4);
}

// Numbers run down the first column, then down the second, with two pixels between neighbours. At
// the size 121 by 20, button 15 is at (-1, 307) and button 16 at (122, -1).
QPoint GridPlace(int number)
{
    const int index = number - 1;
    return {-1 + index / ButtonsInColumn * (PanelButtonWidth + 2),
            -1 + index % ButtonsInColumn * (PanelButtonHeight + 2)};
}

}  // namespace

QFont PanelFont()
{
    const TFont* font = GraphicsObjects().Font(SystemFont);
    return font ? font->Face() : TFont::System().Face();
}

TFocusReturningButton::TFocusReturningButton(QWidget* parent) : QPushButton(parent) { }

void TFocusReturningButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressedByMouse_ = true;
    QPushButton::mousePressEvent(event);
}

void TFocusReturningButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class comes first because it emits clicked: the command is typed before the focus
    // moves. The flag limits the handing back to a release that follows a left press on this
    // button.
    QPushButton::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && pressedByMouse_) {
        pressedByMouse_ = false;
        FocusAcceleratorWindow();
    }
}

TPanelButton::TPanelButton(QWidget* parent, int number, QPoint defaultPlace)
    : TFocusReturningButton(parent), number_(number), defaultPlace_(defaultPlace)
{
    setObjectName(QString::number(100 + number));
    // A click must not take the keyboard focus from the window that receives the typed text.
    setFocusPolicy(Qt::NoFocus);
    setGeometry(defaultPlace.x(), defaultPlace.y(), PanelButtonWidth, PanelButtonHeight);
    connect(this, &QPushButton::clicked, this, &TPanelButton::Clicked);
}

// Takes deep copies of the bitmaps, so the button keeps no reference to the heap image in the
// record.
void TPanelButton::Apply(const TPanelButtonRecord& record)
{
    hidden_ = false;
    normal_ = pressed_ = QImage();
    // A picture without phases (its bitmaps could not be copied) shows as none.
    if (const unsigned phases = PhaseCount(record.Picture); phases > 0) {
        const TValue normal = PhaseOf(record.Picture, 1);
        if (const QImage* image = PhaseColourImage(normal))
            normal_ = image->copy();
        // When both phases are the same value pressed_ stays null, and Picture answers with
        // normal_ for both states.
        if (phases >= 2 && PhaseOf(record.Picture, 2) != normal)
            if (const QImage* image = PhaseColourImage(PhaseOf(record.Picture, 2)))
                pressed_ = image->copy();
    }
    // A picture displaces the caption: it is not stored, and a later record of this button has an
    // empty one.
    caption_ = HasPicture() ? std::string() : record.Caption;
    setText(CodePageToQString(caption_));
    command_ = record.Command;
    if (record.ApplyGeometry) {
        // Width and height both 0 stand for a hidden button. The default place is tested for each
        // axis separately, so a record can keep the grid's x and give its own y. Without
        // ApplyGeometry the present place and size stay.
        if (record.Dx != 0 || record.Dy != 0) {
            const int x = record.X == DefaultButtonPlace ? defaultPlace_.x() : record.X;
            const int y = record.Y == DefaultButtonPlace ? defaultPlace_.y() : record.Y;
            setGeometry(x, y, record.Dx, record.Dy);
            show();
        } else {
            hide();
            hidden_ = true;
        }
    }
    update();
    WorkspaceModified = true;
}

// Adds the picture to what Setting gives. If the first bitmap cannot be made the picture stays
// nil, which callers detect by comparing with HasPicture; if only the second fails, the record
// carries a one-phase picture.
TPanelButtonRecord TPanelButton::ToRecord() const
{
    TPanelButtonRecord record = Setting();
    if (!HasPicture())
        return record;
    TImageBuilder builder;
    for (const QImage* image : {&normal_, &pressed_}) {
        if (image->isNull())
            continue;
        const THandle bitmap = GcCreateDIBitmap(*image);
        if (bitmap == 0)
            break;
        builder.Add({bitmap, 0, 0, 0, image->width(), image->height()});
    }
    if (builder.Count() > 0)
        record.Picture = builder.Finish();
    return record;
}

TPanelButtonRecord TPanelButton::Setting() const
{
    TPanelButtonRecord record;
    record.Caption = caption_;
    record.Command = command_;
    // A hidden button leaves early, so its width and height keep the values of a fresh record
    // instead of those of the invisible widget.
    if (hidden_) {
        record.X = record.Y = 0;
        return record;
    }
    const QRect place = geometry();
    record.X = static_cast<int16_t>(place.x());
    record.Y = static_cast<int16_t>(place.y());
    record.Dx = static_cast<int16_t>(place.width());
    record.Dy = static_cast<int16_t>(place.height());
    // Only a button that differs from its grid cell asks for its geometry to be applied. Button 16
    // at (122, -1), sized 121 by 20, gives false; moved by one pixel it gives true.
    record.ApplyGeometry =
        place.topLeft() != defaultPlace_ || record.Dx != PanelButtonWidth || record.Dy != PanelButtonHeight;
    return record;
}

bool TPanelButton::IsEmpty() const
{
    // Uses Setting, not ToRecord, so that asking creates no bitmaps; LastUsedButton asks this of
    // many buttons in a row.
    return !HasPicture() &&
           IsEmptyButtonRecord(Setting(), static_cast<int16_t>(defaultPlace_.x()),
                               static_cast<int16_t>(defaultPlace_.y()), PanelButtonWidth, PanelButtonHeight);
}

void TPanelButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        TFocusReturningButton::mousePressEvent(event);
        return;
    }
    event->accept();
    // Without a hook the state counts as 1, the one state in which a right click does more than
    // hand the focus back.
    const int runState = OptionHooks.RunState ? OptionHooks.RunState() : 1;
    if (RightClicks == 0 || runState != 1) {
        FocusAcceleratorWindow();
        return;
    }
    if (event->modifiers() & Qt::ShiftModifier) {
        // A set dragOffset_ is what marks a drag for the move and release handlers. The grab keeps
        // the moves coming when the pointer leaves the button, and raising keeps the button above
        // its neighbours.
        dragOffset_ = event->position().toPoint();
        setCursor(Qt::CrossCursor);
        grabMouse();
        raise();
        return;
    }
    TPanelButtonRecord record = ToRecord();
    // The new picture is referenced only by this local record, so it must stay rooted while the
    // dialog runs.
    ProtectGuard picture(record.Picture);
    if (HasPicture() && record.Picture == Nil) {
        MessageBeep();
        return;
    }
    if (RunButtonPropertiesDialog(MainAppWindow() ? MainAppWindow() : window(), record, number_))
        Apply(record);
    // An error left by the copying or the dialog ends here and does not reach the next command.
    ErrorCode = 0;
}

void TPanelButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragOffset_) {
        TFocusReturningButton::mouseMoveEvent(event);
        return;
    }
    const QWidget* panel = parentWidget();
    // The pointer is clamped, not the button: the grabbed point stays inside the panel while the
    // rest may stick out. Grabbed at x 10 and pulled past the left edge, the button stops at x
    // -10.
    QPoint mouse = mapToParent(event->position().toPoint());
    mouse.setX(std::clamp(mouse.x(), 0, panel->width()));
    mouse.setY(std::clamp(mouse.y(), 0, panel->height()));
    move(mouse - *dragOffset_);
    WorkspaceModified = true;
}

void TPanelButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another mouse button during a drag does not end it.
    if (!dragOffset_ || event->button() != Qt::RightButton) {
        TFocusReturningButton::mouseReleaseEvent(event);
        return;
    }
    dragOffset_.reset();
    releaseMouse();
    unsetCursor();
    FocusAcceleratorWindow();
}

void TPanelButton::paintEvent(QPaintEvent* event)
{
    if (!HasPicture()) {
        TFocusReturningButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // The picture is drawn unscaled from the top left corner and replaces the whole button face,
    // frame included.
    painter.drawImage(0, 0, Picture(isDown()));
}

void TPanelButton::Clicked()
{
    if (!caption_.empty() || !command_.empty() || HasPicture()) {
        std::string text = command_;
        // A leading # means type without Enter: the mark and one final carriage return are
        // removed, so "#fd 10\r" types "fd 10". Other commands are typed as stored. With no
        // command the caption is typed with Enter; a picture button has no caption, so it types
        // Enter alone.
        if (text.starts_with('#')) {
            text.erase(0, 1);
            if (text.ends_with('\r'))
                text.pop_back();
        } else if (text.empty()) {
            text = caption_ + '\r';
        }
        if (!text.empty() && ButtonPanelHooks.TypeText)
            ButtonPanelHooks.TypeText(text);
    }
    FocusAcceleratorWindow();
}

TButtonPanel::TButtonPanel(QWidget* parent, const QString& title) : TLogoToolWindow(parent)
{
    setObjectName("ButtonPanel");
    setWindowTitle(title);
    const QFont font = PanelFont();
    // Must precede the creation of the buttons and ResetGeometry, which both read the computed
    // size.
    ComputeButtonSize(font, title);
    setFont(font);
    setMinimumSize(0, 0);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Dark);
    for (int number = 1; number <= PanelButtonCount; ++number)
        buttons_[static_cast<size_t>(number - 1)] = new TPanelButton(this, number, GridPlace(number));
    ResetGeometry();
    // Set again after the placing above, so that the next move event is not taken for the user's.
    firstMove_ = true;
}

void TButtonPanel::ResetGeometry()
{
    // geometrySet_ has to be cleared before AutomaticWidth at the end, which otherwise returns at
    // once. That call widens the panel again if a button of the second column is in use.
    geometrySet_ = hasTitle_ = moved_ = false;
    SetTitleStyle(true);
    setWindowTitle(CodePageToQString(MessageString(PanelTitleText)));
    resize(PanelButtonWidth, PanelButtonHeight * ButtonsInColumn + 27);
    const int x = SystemMetric(ScreenWidthMetric) - width() - SystemMetric(FrameWidthMetric);
    const int y = DefaultPanelY + SystemMetric(CaptionHeightMetric) + SystemMetric(FrameHeightMetric) +
                  SystemMetric(MenuHeightMetric);
    // placed_ is set before the move because moveEvent compares the new position with it; the
    // other methods that place the panel keep the same order.
    placed_ = savedPlace_ = {x, y};
    move(x, y);
    AutomaticWidth();
}

void TButtonPanel::SetTitleStyle(bool caption)
{
    if (windowFlags().testFlag(Qt::CustomizeWindowHint) == !caption)
        return;
    const QSize size = this->size();
    const QPoint at = pos();
    // New flags hide the window; it shows again with the new style.
    setWindowFlags(caption ? Qt::Tool : Qt::Tool | Qt::CustomizeWindowHint);
    resize(size);
    move(at);
    // shown_ still holds the wanted state although the window is now hidden, so mode 1 would
    // return without showing it; mode 3 shows it regardless.
    if (shown_)
        Show(3);
}

void TButtonPanel::SetGeometry(const TButtonPanelGeometry& geometry, bool setTitle)
{
    geometrySet_ = true;
    // Once a title has been given, later calls without one keep it marked as given until
    // ResetGeometry.
    hasTitle_ = hasTitle_ || setTitle;
    if (setTitle) {
        setWindowTitle(CodePageToQString(geometry.Title));
        SetTitleStyle(!geometry.Title.empty());
    }
    const int screenWidth = SystemMetric(ScreenWidthMetric), screenHeight = SystemMetric(ScreenHeightMetric);
    int x = geometry.X, y = geometry.Y;
    // Only a panel wholly off the screen is brought back. With a screen 1920 wide and a width of
    // 121, x 2000 becomes 1799 and x -200 becomes 0, while x -100 stays.
    if (x > screenWidth)
        x = screenWidth - geometry.Width;
    else if (x + geometry.Width < 0)
        x = 0;
    if (y > screenHeight)
        y = screenHeight - geometry.Height;
    else if (y + geometry.Height < 0)
        y = 0;
    resize(std::max(geometry.Width, 0), std::max(geometry.Height, 0));
    placed_ = {x, y};
    move(x, y);
}

TButtonPanelGeometry TButtonPanel::Geometry() const
{
    // A panel without caption reports an empty title that counts as set, so that giving this
    // geometry back removes the caption again.
    const bool caption = !windowFlags().testFlag(Qt::CustomizeWindowHint);
    return {x(),
            y(),
            width(),
            height(),
            caption ? QStringToCodePage(windowTitle()) : std::string(),
            caption ? hasTitle_ : true,
            geometrySet_,
            moved_};
}

void TButtonPanel::moveEvent(QMoveEvent* event)
{
    if (!firstMove_ && pos() != placed_)
        moved_ = true;
    firstMove_ = false;
    TLogoToolWindow::moveEvent(event);
}

TButtonPanel::~TButtonPanel()
{
    // The parent window may delete the panel too; clearing the pointer here keeps the free
    // functions from using a dead one.
    if (ButtonPanelPtr == this)
        ButtonPanelPtr = nullptr;
}

void TButtonPanel::Show(int mode)
{
    // Modes 0 and 2 are special, other values show. A call that changes nothing returns early and
    // leaves the focus alone.
    const bool wanted = mode == 0 ? false : (mode == 2 ? !shown_ : true);
    if (wanted == shown_ && mode != 3)
        return;
    shown_ = wanted;
    if (!shown_) {
        hide();
        return;
    }
    show();
    raise();
    FocusAcceleratorWindow();
}

// Gives 1 both when only the first button is in use and when none is; a caller that needs the
// difference must ask button 1.
int TButtonPanel::LastUsedButton() const
{
    for (int number = PanelButtonCount; number > 1; --number)
        if (!buttons_[static_cast<size_t>(number - 1)]->IsEmpty())
            return number;
    return 1;
}

void TButtonPanel::AutomaticWidth()
{
    if (geometrySet_)
        return;
    const int columns = LastUsedButton() <= ButtonsInColumn ? 1 : 2;
    // One column of 121 needs 121 pixels, two need 244.
    const int needed = columns * (PanelButtonWidth + 2) - 2;
    if (needed == width())
        return;
    if (needed > width()) {
        // The place is remembered so that narrowing can return to it. On a screen 1920 wide with a
        // frame of 4, a panel at x 1795 would reach 2039 when widened, so it moves to 1672.
        savedPlace_ = pos();
        const int screenWidth = SystemMetric(ScreenWidthMetric);
        placed_ = pos();
        if (x() + needed > screenWidth)
            placed_.setX(screenWidth - needed - SystemMetric(FrameWidthMetric));
    } else {
        placed_ = savedPlace_;
    }
    move(placed_);
    resize(needed, height());
}

void TButtonPanel::closeEvent(QCloseEvent* event)
{
    // The window is hidden through Show instead of being closed, which keeps shown_ in step.
    event->ignore();
    Show(2);
}

void RecreateButtonPanel(QWidget* parent)
{
    if (ButtonPanelPtr) {
        ButtonPanelPtr->hide();
        delete ButtonPanelPtr;
    }
    ButtonPanelPtr = new TButtonPanel(parent, CodePageToQString(MessageString(PanelTitleText)));
    ButtonPanelGeometryHooks.Set = [](const TButtonPanelGeometry& geometry, bool setTitle) {
        SetButtonPanelGeometry(geometry.X, geometry.Y, geometry.Width, geometry.Height, geometry.Title, setTitle);
    };
    ButtonPanelGeometryHooks.Reset = ResetButtonPanelGeometry;
    ButtonPanelGeometryHooks.Get = GetButtonPanelGeometry;
}

void RepaintPictureButtons()
{
    if (!ButtonPanelPtr)
        return;
    for (int number = 1; number <= PanelButtonCount; ++number)
        if (TPanelButton& button = ButtonPanelPtr->Button(number); button.HasPicture())
            button.repaint();
}

void ReshowButtonPanel()
{
    if (ButtonPanelPtr && ButtonPanelPtr->Shown())
        ButtonPanelPtr->Show(3);
}

void ReparentButtonPanel(QWidget* parent)
{
    TButtonPanel* panel = ButtonPanelPtr;
    if (!panel || (ButtonPanelHooks.Closing && ButtonPanelHooks.Closing()) || panel->parentWidget() == parent)
        return;
    const QSize size = panel->size();
    const QPoint at = panel->pos();
    // The flags are passed along because setParent without them would turn the window into an
    // embedded child. The call also hides the panel, hence the restored place and the reshowing.
    panel->setParent(parent, panel->windowFlags());
    panel->resize(size);
    panel->move(at);
    ReshowButtonPanel();
}

void SetButtonPanelGeometry(int x, int y, int width, int height, std::string_view title, bool setTitle)
{
    if (ButtonPanelPtr)
        ButtonPanelPtr->SetGeometry({x, y, width, height, std::string(title), setTitle}, setTitle);
}

TButtonPanelGeometry GetButtonPanelGeometry()
{
    return ButtonPanelPtr ? ButtonPanelPtr->Geometry() : TButtonPanelGeometry{};
}

void ResetButtonPanelGeometry()
{
    if (ButtonPanelPtr && !(ButtonPanelHooks.Closing && ButtonPanelHooks.Closing()))
        ButtonPanelPtr->ResetGeometry();
}

void ToggleButtonPanel()
{
    if (ButtonPanelPtr)
        ButtonPanelPtr->Show(2);
}

}  // namespace kestrando
