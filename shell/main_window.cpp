/*
 * Builds the program's frame window, divides its area among the child windows, and switches menu,
 * keys and speed-bar buttons as the interpreter moves between run states. SetRunState is the way
 * in: it stores the state and calls EnterRunState, which for a running line changes the keys at
 * once but leaves the visible changes to a timer and ShowRunningLook. The return to state 1 undoes
 * that look if it was reached. Layout, speed-bar and size changes end in PlaceChildren, which
 * reads the shared SpeedBarHeight. Init comes before SetGraphWindow, because placing the graphics
 * window also places the text window. Closing goes through CanClose.
 */
#include "shell/main_window.h"

#include "buttons/button_panel.h"
#include "console/console_window.h"
#include "editor/item_editor.h"
#include "editor/memory_window.h"
#include "graphics/background.h"
#include "graphics/boxes/step_dialog.h"
#include "graphics/graph_window.h"
#include "graphics/text_settings.h"
#include "interpreter/base/error_state.h"
#include "interpreter/base/fatal_error_messages.h"
#include "interpreter/evaluator/error_report.h"
#include "interpreter/host/console_service.h"
#include "interpreter/io/source_loading.h"
#include "interpreter/vocabulary/primitive_names.h"
#include "interpreter/workspace/logo_options.h"
#include "interpreter/workspace/workspace.h"
#include "platform/code_page.h"
#include "platform/logo_colours.h"
#include "shell/file_commands.h"
#include "shell/intl_settings.h"
#include "shell/logo_application.h"
#include "shell/speed_bar.h"
#include "shell/visible_windows.h"
#include "system/extensions/extension_menu.h"
#include "texts/ui_strings.h"
#include "windows/message_box.h"
#include "windows/ui_menu.h"
#include "windows/yes_no_dialogs.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>

#include <algorithm>
#include <array>
#include <utility>

namespace kestrando {

uint8_t RunState = 0;
uint8_t MainMenuPending = 1;
uint8_t KeepWindowsShown = 0;
uint8_t AppClosing = 0;
int SpeedBarHeight = ShownSpeedBarHeight;
uint8_t FullScreenMode = 0;
uint8_t ProjectRunMode = 0;
uint8_t StayAfterRun = 0;
TMainWindow* MainWindowPtr = nullptr;

namespace {

constexpr int TextWindowRows = 6;
constexpr int RunLookDelay = 500;
constexpr uint16_t NextWindowCommand = 920;
constexpr uint16_t SaveCommand = 213;
constexpr uint16_t StopCommand = 500;
// Disabled together by the running look and enabled again at the prompt, except that 304 stays
// disabled when StayAfterRun is set.
constexpr std::array<uint16_t, 8> RunButtons = {600, 211, 213, 304, 996, 997, 995, 998};

QScreen* Screen() { return QGuiApplication::primaryScreen(); }

// Accepts a null menu, so the item setters below do nothing until EnterRunState has loaded
// windowMenu_.
QAction* FindItem(const QMenu* menu, uint16_t command) { return menu ? FindMenuItem(*menu, command) : nullptr; }

// The open item editor is asked first, so that its text reaches the workspace before the
// question about saving it.
bool ItemEditorAgrees()
{
    TItemEditor* editor = MemoryWindowPtr ? MemoryWindowPtr->OpenEditor() : nullptr;
    // A false result from close() counts as a refusal and stops the main window from closing too.
    // With no editor open there is nothing to ask.
    return !editor || editor->close();
}

QColor QColorOf(TColourValue rgb) { return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb)); }

// The background that the main window starts with: black in presentation mode, else none.
void ResetMainBackground(TMainWindow& window)
{
    window.SetMainBackground(QColorOf(LogoColourOfIndex(0)), FullScreenMode != 0);
}

// The main window's part of the world reset: maximised (full screen stays), its background,
// split screen, the caption and the program's icon.
void ResetMainWindow()
{
    if (!MainWindowPtr)
        return;
    TMainWindow& window = *MainWindowPtr;
    // Only the minimised bit is cleared and the maximised bit added; the other state bits stay as
    // they are.
    if (!FullScreenMode)
        window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    ResetMainBackground(window);
    window.LayoutSplitScreen();
    UpdateCaption();
    window.SetMainWindowIcon(QIcon());
}

}  // namespace

TMainWindow::TMainWindow(const std::string& title)
{
    MainWindowPtr = this;
    MainMenuPending = 1;
    SetMainAppWindow(this);
    setWindowTitle(QString::fromStdString(title));
    menuBar_ = new QMenuBar(this);
    // A native bar can live outside the window on some platforms, while PlaceChildren positions
    // this one inside it and reserves menuHeight_ for it.
    menuBar_->setNativeMenuBar(false);
    // The bar keeps the height of a bar with items when it is empty, so runs never resize the
    // client area.
    menuBar_->addAction(QStringLiteral("X"));
    menuHeight_ = menuBar_->sizeHint().height();
    menuBar_->clear();
    menuBar_->setFixedHeight(menuHeight_);
    emptyMenu_ = LoadUiMenu("EMPTY_MENU");
    // It never gets actions, so showing it empties the bar while a line runs.
    runLookMenu_ = std::make_unique<QMenu>();
    SetWindowMenu(emptyMenu_.get());
    runLookTimer_.setSingleShot(true);
    connect(&runLookTimer_, &QTimer::timeout, this, &TMainWindow::RunLookTimerFired);
    if (FullScreenMode)
        layout_ = TLayout::Graphics;
    // On an available area of 1600 by 800 the insets below are 200 and 100, which gives a normal
    // size of 1200 by 600.
    const QRect screen = Screen()->availableGeometry();
    // A layout never asks for more than the screen.
    setMaximumSize(Screen()->virtualSize());
    // The normal size is the screen inset by an eighth on each side; the window starts maximised.
    setGeometry(screen.adjusted(screen.width() / 8, screen.height() / 8, -screen.width() / 8, -screen.height() / 8));
    // Kept before a project can set its own icon, so that SetMainWindowIcon has something to go
    // back to.
    defaultIcon_ = windowIcon();
    if (FullScreenMode) {
        setWindowState(Qt::WindowFullScreen);
        ResetMainBackground(*this);
    } else {
        setWindowState(Qt::WindowMaximized);
    }
}

// The unique_ptr owns the window before MakeChildren runs, so a failure deletes the half-built
// window and its destructor clears MainWindowPtr again.
std::unique_ptr<TMainWindow> TMainWindow::Init(const std::string& title)
{
    std::unique_ptr<TMainWindow> window(new TMainWindow(title));
    if (!window->MakeChildren())
        return nullptr;
    return window;
}

bool TMainWindow::MakeChildren()
{
    speedBar_ = TSpeedBar::Init(
        this, [this](uint16_t command) { Command(command); },
        [this] {
            // The lambda reads textWindow_ when it is called, not when it is made, so it can be
            // handed over before the text window exists.
            activateWindow();
            textWindow_->setFocus();
        });
    if (!speedBar_)
        return false;
    // A project run starts without the bar. The height must become 0 as well, or PlaceChildren
    // would leave an empty strip for it.
    if (ProjectRunMode) {
        speedBar_->hide();
        SpeedBarHeight = 0;
    }
    textWindow_ = new TConsoleWindow(this, QString(), TextWindowRows);
    // Focus given to the frame passes on to the text window.
    setFocusProxy(textWindow_);
    WatchIntlSettings(this);
    return true;
}

TMainWindow::~TMainWindow()
{
    // The global is cleared only if it still points here, so the end of one window cannot unhook
    // another that has taken its place.
    if (MainWindowPtr == this)
        MainWindowPtr = nullptr;
}

// The window must not be null, and textWindow_ must already exist, because PlaceChildren and the
// row hooks use it.
void TMainWindow::SetGraphWindow(TGraphWindow* window)
{
    graphWindow_ = window;
    window->SetLayoutRequest([this] { ApplyLayout(); });
    // The flags are only stored here; the next PlaceChildren passes them to FitGraphWindow.
    window->SetPageFlagsRequest([this](bool centre, bool scrollBars) {
        centrePage_ = centre;
        pageScrollBars_ = scrollBars;
    });
    TextWindowHooks.SetRows = [](int rows) {
        MainWindowPtr->TextWindow()->SetVisibleRows(rows);
        MainWindowPtr->ApplyLayout();
    };
    TextWindowHooks.Rows = [] { return MainWindowPtr->TextWindow()->GetVisibleRows(); };
    // An empty optional turns the background off, which differs from painting some default colour.
    MainBackgroundHook = [](std::optional<TColourValue> rgb) {
        if (MainWindowPtr)
            MainWindowPtr->SetMainBackground(rgb ? QColorOf(*rgb) : QColor(), rgb.has_value());
    };
    MainWindowResetHook = ResetMainWindow;
    PlaceChildren();
}

// ---- layouts ----

void TMainWindow::SetLayout(TLayout layout)
{
    // The layout is stored even when no menu is loaded yet. State 1 later calls this with layout_
    // itself, to set the check marks on the fresh menu.
    layout_ = layout;
    CheckMenuItem(301, layout == TLayout::Split);
    CheckMenuItem(303, layout == TLayout::Text);
    CheckMenuItem(302, layout == TLayout::Graphics);
    PlaceChildren();
    ReshowButtonPanel();
}

void TMainWindow::LayoutSplitScreen() { SetLayout(TLayout::Split); }
void TMainWindow::LayoutTextScreen() { SetLayout(TLayout::Text); }
void TMainWindow::LayoutGraphicsScreen() { SetLayout(TLayout::Graphics); }
void TMainWindow::ApplyLayout() { PlaceChildren(); }

void TMainWindow::EnsureTextWindowShown()
{
    // Graphics is the one layout that hides the text window, so the other two need no change.
    if (layout_ == TLayout::Graphics)
        LayoutSplitScreen();
}

void TMainWindow::RefitGraphWindow()
{
    if (layout_ == TLayout::Split)
        PlaceChildren();
}

void TMainWindow::SetTextWindowHeight(int lines)
{
    // The row count is stored in each layout but shapes the window only in the split one;
    // otherwise it waits for the next switch to split.
    textWindow_->SetVisibleRows(lines);
    if (layout_ == TLayout::Split)
        PlaceChildren();
}

// Menu bar, speed bar and work area are stacked from the top. With a height of 700, a menu of 20
// and a speed bar of 40, top is 60 and area 640. A text window that wants 140 then sits at y 560
// in split layout, and graphics gets 500. When the area is smaller than the text window wants, the
// text takes all of it and graphics gets 0.
void TMainWindow::PlaceChildren()
{
    menuBar_->setGeometry(0, 0, width(), menuHeight_);
    if (speedBar_)
        speedBar_->move(-1, menuHeight_ - 1);
    const int top = menuHeight_ + SpeedBarHeight;
    const int clientWidth = width();
    const int area = std::max(0, height() - top);
    const int textHeight = std::min(area, textWindow_->sizeHint().height());
    // Split replaces this value. In text layout the graphics window is still fitted to the full
    // area although it is hidden.
    int graphHeight = area;
    switch (layout_) {
    case TLayout::Split:
        textWindow_->setGeometry(0, top + area - textHeight, clientWidth, textHeight);
        textWindow_->show();
        graphHeight = std::max(0, area - textWindow_->sizeHint().height());
        break;
    case TLayout::Text:
        textWindow_->setGeometry(0, top, clientWidth, area);
        textWindow_->show();
        textWindow_->raise();
        break;
    case TLayout::Graphics:
        textWindow_->hide();
        break;
    }
    if (graphWindow_) {
        graphWindow_->FitGraphWindow(clientWidth, graphHeight, centrePage_, pageScrollBars_, top);
        graphWindow_->setVisible(layout_ != TLayout::Text);
    }
}

// In a project run the bar ends up hidden whatever the caller asks. isHidden tells the bar's own
// flag even while the main window is not on screen, which isVisible would not. SpeedBarHeight has
// to change before PlaceChildren reads it.
void TMainWindow::ShowSpeedBar(bool show)
{
    if (!speedBar_)
        return;
    if (show && !ProjectRunMode && speedBar_->isHidden()) {
        speedBar_->show();
        speedBar_->raise();
        SetMenuItemText(306, 11);
        SpeedBarHeight = ShownSpeedBarHeight;
    } else if ((!show || ProjectRunMode) && !speedBar_->isHidden()) {
        speedBar_->hide();
        SetMenuItemText(306, 12);
        SpeedBarHeight = 0;
    }
    PlaceChildren();
}

void TMainWindow::SetMainBackground(QColor colour, bool enable)
{
    // An invalid background_ means that none is set, so switching it off twice causes no repaint.
    if (!enable && !background_.isValid())
        return;
    background_ = enable ? colour : QColor();
    update();
}

void TMainWindow::SetMainWindowIcon(const QIcon& icon) { setWindowIcon(icon.isNull() ? defaultIcon_ : icon); }

void TMainWindow::paintEvent(QPaintEvent* event)
{
    if (!background_.isValid()) {
        TLogoAppWindow::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), background_);
}

void TMainWindow::WaitMilliseconds(int ms)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < ms && ErrorCode == 0) {
        // The empty timer gives WaitMessages an event to return for at the deadline, even when no
        // input arrives. Other messages may end the wait sooner, so each pass asks for the rest:
        // woken after 30 of 100 ms, it waits 70 more. The minimum of 1 covers time that ran out
        // since the loop test.
        QTimer::singleShot(int(std::max<qint64>(1, ms - elapsed.elapsed())), [] {});
        Application->WaitMessages();
    }
}

// ---- menus ----

void TMainWindow::SetWindowMenu(QMenu* menu)
{
    if (menu == shownMenu_)
        return;
    shownMenu_ = menu;
    menuBar_->clear();
    // The bar shares the menu's actions and does not own them. The menu must therefore live as
    // long as it is shown, and changes to its items appear in the bar at once.
    for (QAction* action : menu->actions())
        menuBar_->addAction(action);
}

// Walks submenus recursively and sends the number in each leaf action's data to Command. Call it
// once per loaded menu, since a second pass would connect the actions again and run each command
// twice.
void TMainWindow::ConnectMenu(QMenu& menu)
{
    for (QAction* action : menu.actions()) {
        if (QMenu* popup = action->menu()) {
            connect(popup, &QMenu::aboutToShow, this, &TMainWindow::InitMenu);
            ConnectMenu(*popup);
        } else if (!action->isSeparator()) {
            const auto command = uint16_t(action->data().toUInt());
            connect(action, &QAction::triggered, this, [this, command] { Command(command); });
        }
    }
}

// Runs just before a popup opens, so these items match the selection and the clipboard at that
// moment without being tracked in between.
void TMainWindow::InitMenu()
{
    const bool selection = LineEditorHasSelection();
    EnableMenuItem(24320, selection);
    EnableMenuItem(24321, selection);
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    EnableMenuItem(24322, clipboard && clipboard->hasText());
}

void TMainWindow::CheckMenuItem(uint16_t command, bool checked)
{
    if (QAction* item = FindItem(windowMenu_.get(), command)) {
        // QAction ignores setChecked on an item that is not checkable, so this must come first.
        item->setCheckable(true);
        item->setChecked(checked);
    }
}

void TMainWindow::EnableMenuItem(uint16_t command, bool enabled)
{
    if (QAction* item = FindItem(windowMenu_.get(), command); item && item->isEnabled() != enabled)
        item->setEnabled(enabled);
}

void TMainWindow::SetMenuItemText(uint16_t command, uint16_t messageText)
{
    if (QAction* item = FindItem(windowMenu_.get(), command))
        item->setText(CodePageToQString(MessageText(messageText)));
}

// Uses the item that state 1 found in the main menu. Until that menu is built there is no item and
// nothing changes.
void TMainWindow::UpdateNextWindowItem(int threshold)
{
    const bool enabled = CountVisibleTopWindows(*this) >= threshold;
    if (nextWindowItem_ && nextWindowItem_->isEnabled() != enabled)
        nextWindowItem_->setEnabled(enabled);
}

// Brings a freshly loaded menu in line with options set before it existed. Items 408 and 411 are
// checked for the value 1 alone, the others for any nonzero value.
void TMainWindow::ApplyOptionsToMenu()
{
    CheckMenuItem(406, NameLanguage != 0);
    CheckMenuItem(407, ErrorDialogs != 0);
    CheckMenuItem(408, HelpOption == 1);
    CheckMenuItem(409, HighlightOption != 0);
    CheckMenuItem(410, AutoIndentOption != 0);
    CheckMenuItem(411, AutoPath == 1);
    CheckMenuItem(412, SteppingOption != 0);
}

// ---- run states ----

void TMainWindow::InstallAccelerators()
{
    // The keys are taken only when this window is active or no window holds them, so a change of
    // run state does not take them from another active window. changeEvent installs them once this
    // one is activated.
    if (isActiveWindow() || !Application->AcceleratorWindow())
        Application->SetActiveAccelerators(this);
}

// In states 0 and 3 only the setting is stored: state 1 loads the table when it builds the menu,
// and state 3 uses "LogoRun0" regardless. At the prompt the new table waits in run_ for the next
// line; during a line it takes effect at once.
void TMainWindow::SetRunAccelerators(uint8_t functionKeys)
{
    FunctionKeys = functionKeys;
    if (RunState != 1 && RunState != 2)
        return;
    run_ = LoadAccelerators(FunctionKeys == 1 ? "LogoRun" : "LogoRun0");
    if (RunState == 2) {
        inForce_ = run_;
        InstallAccelerators();
    }
}

// The QTimer itself keeps going. With lineRunning_ cleared its firing does nothing, and a line
// that starts before then makes use of it.
void TMainWindow::StopRunMenuTimer()
{
    lineRunning_ = false;
    KeepWindowsShown = 0;
}

// One timer serves many short lines: it is started only when none runs, and when it fires for a
// line that began later it waits out that line's rest.
void TMainWindow::RunLookTimerFired()
{
    if (!lineRunning_)
        return;
    // Example: a line starts at 0 and ends at 100, and another starts at 300. The timer fires at
    // 500, finds 200 ms elapsed and restarts for 300, so the second line gets its look at 800.
    const qint64 rest = RunLookDelay - lineStarted_.elapsed();
    if (rest > 0)
        runLookTimer_.start(int(rest));
    else
        ShowRunningLook();
}

void TMainWindow::EnterRunState(uint8_t state)
{
    switch (state) {
    case 1:
        if (MemoryWindowPtr && !MemoryWindowPtr->isEnabled())
            MemoryWindowPtr->setEnabled(true);
        StopRunMenuTimer();
        if (MainMenuPending) {
            // Changes made before the first prompt do not count as unsaved work.
            WorkspaceModified = false;
            windowMenu_ = LoadUiMenu("MAIN_MENU");
            if (!windowMenu_)
                FatalStartupError();
            // Must come before ConnectMenu, or the added items would send no commands.
            AddExtensionMenus(*windowMenu_);
            ConnectMenu(*windowMenu_);
            interactive_ = LoadAccelerators("Logo");
            run_ = LoadAccelerators(FunctionKeys == 1 ? "LogoRun" : "LogoRun0");
            EnableMenuItem(NextWindowCommand, false);
            SetLayout(layout_);
            SetMenuItemText(304, 10);
            SetMenuItemText(306, speedBar_ && !speedBar_->isHidden() ? 11 : 12);
            ApplyOptionsToMenu();
            nextWindowItem_ = FindItem(windowMenu_.get(), NextWindowCommand);
            MainMenuPending = 0;
            speedBar_->EnableSpeedButtons(StayAfterRun);
            unsetCursor();
            // Pretends that the running look was shown, so the block below also installs the menu
            // and the buttons on the first entry.
            runLookShown_ = true;
        } else if (runLookShown_) {
            speedBar_->SetSpeedButtonEnabled(StopCommand, false);
            RestoreHiddenWindows(*this);
        }
        // Only the running look changed the menu and the buttons; a line that ended sooner
        // left them as they were.
        if (std::exchange(runLookShown_, false)) {
            SetWindowMenu(windowMenu_.get());
            for (const uint16_t command : RunButtons)
                speedBar_->SetSpeedButtonEnabled(command, command != 304 || !StayAfterRun);
        }
        // Counted after RestoreHiddenWindows, so that the windows brought back are included.
        UpdateNextWindowItem(1);
        inForce_ = interactive_;
        break;
    case 2:
        // A hidden memory window takes no input; it is disabled only while shown.
        if (MemoryWindowPtr && MemoryWindowPtr->isVisible())
            MemoryWindowPtr->setEnabled(false);
        lineRunning_ = true;
        lineStarted_.start();
        if (!runLookTimer_.isActive())
            runLookTimer_.start(RunLookDelay);
        // The keys change at once, while the menu and buttons wait for the timer.
        inForce_ = run_;
        break;
    case 3:
        if (MemoryWindowPtr && !MemoryWindowPtr->isEnabled())
            MemoryWindowPtr->setEnabled(true);
        StopRunMenuTimer();
        // State 3 is valid only as the first menu-building state; entering it after the main menu
        // was built is fatal.
        if (!MainMenuPending)
            FatalStartupError();
        windowMenu_ = LoadUiMenu("RUN_TIME");
        if (!windowMenu_)
            FatalStartupError();
        ConnectMenu(*windowMenu_);
        SetWindowMenu(windowMenu_.get());
        inForce_ = LoadAccelerators("LogoRun0");
        CheckMenuItem(406, NameLanguage != 0);
        CheckMenuItem(407, ErrorDialogs != 0);
        MainMenuPending = 0;
        unsetCursor();
        break;
    default:
        break;
    }
    InstallAccelerators();
}

void TMainWindow::ShowRunningLook()
{
    // Tells the next entry into state 1 that there is a look to undo.
    runLookShown_ = true;
    SetWindowMenu(runLookMenu_.get());
    for (const uint16_t command : RunButtons)
        speedBar_->SetSpeedButtonEnabled(command, false);
    speedBar_->SetSpeedButtonEnabled(StopCommand, true);
    if (KeepWindowsShown)
        KeepWindowsShown = 0;
    else
        HideWindowsForRun(*this, HideTaskWindows != 0);
}

// ---- closing ----

bool TMainWindow::SaveChangesQuery()
{
    if (CloseWithoutAsking || !WorkspaceModified || IsWorkspaceEmpty())
        return true;
    switch (AskYesNoCancel(this, MessageText(14), MessageText(13))) {
    case IDYES:
        // Command returns no result, so the outcome is read from this field. Clearing it first
        // keeps a 1 left by an earlier dialog from passing for this save.
        LastFileDialogResult = 0;
        Command(SaveCommand);
        return LastFileDialogResult == 1;
    case IDNO:
        return true;
    default:
        return false;
    }
}

// Refuses while no menu has been built yet. A project run closes without questions; otherwise the
// editor and then the save question must both agree.
bool TMainWindow::CanClose()
{
    bool agreed = false;
    if (!MainMenuPending)
        agreed = ProjectRunMode || (ItemEditorAgrees() && SaveChangesQuery());
    // The request to skip the question holds for one attempt, whatever its outcome.
    CloseWithoutAsking = 0;
    if (agreed)
        AppClosing = 1;
    else if (MemoryWindowPtr && !MemoryWindowPtr->NoItemEditorOpen() && MemoryWindowPtr->isVisible())
        MemoryWindowPtr->activateWindow();
    return agreed;
}

void TMainWindow::closeEvent(QCloseEvent* event)
{
    if (!CanClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // Accepting the event only closes the window; the posted message ends the message loop.
    PostQuitMessage(0);
}

void TMainWindow::resizeEvent(QResizeEvent* event)
{
    TLogoAppWindow::resizeEvent(event);
    PlaceChildren();
}

void TMainWindow::changeEvent(QEvent* event)
{
    TLogoAppWindow::changeEvent(event);
    // Completes InstallAccelerators, which holds back while another window is active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Application->SetActiveAccelerators(this);
}

void SetRunState(uint8_t state)
{
    if (RunState == 3)
        return;
    RunState = state;
    // Each line starts from the option, whatever SteppingActive became during the previous line.
    if (state == 2)
        SteppingActive = SteppingOption;
    if (MainWindowPtr)
        MainWindowPtr->EnterRunState(state);
}

}  // namespace kestrando
