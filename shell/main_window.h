#pragma once

// The frame of the program: a menu bar, the speed bar, and below them the graphics window and
// the text window in one of three layouts. It carries the run state and switches menus, keys,
// speed-bar buttons and the other windows' visibility when it changes.

#include <QColor>
#include <QElapsedTimer>
#include <QIcon>
#include <QTimer>

#include "shell/accelerator_tables.h"
#include "windows/logo_windows.h"

#include <cstdint>
#include <memory>
#include <string>

class QAction;
class QMenu;
class QMenuBar;

namespace kestrando {

class TConsoleWindow;
class TGraphWindow;
class TSpeedBar;

enum class TLayout : uint8_t { Text = 1, Graphics = 2, Split = 3 };

// What the interpreter is doing: 0 starting, 1 a line is read, 2 a line runs, 3 run-time only.
extern uint8_t RunState;
// 1 until the first entry into state 1 built "MAIN_MENU".
extern uint8_t MainMenuPending;
// Set by a load: the next running look keeps the other windows shown, and clears it.
extern uint8_t KeepWindowsShown;
// 1 once the main window agreed to close.
extern uint8_t AppClosing;
// 40 while the speed bar is shown, 0 when hidden.
extern int SpeedBarHeight;
// From the start-up settings.
extern uint8_t FullScreenMode;
extern uint8_t ProjectRunMode;
extern uint8_t StayAfterRun;

class TMainWindow : public TLogoAppWindow, public TAcceleratorWindow {
    Q_OBJECT
public:
    // Nil when a child window cannot be made.
    static std::unique_ptr<TMainWindow> Init(const std::string& title);
    ~TMainWindow() override;

    TConsoleWindow* TextWindow() const { return textWindow_; }
    // The graphics window, fitted into the area the layout leaves it.
    void SetGraphWindow(TGraphWindow* window);
    TGraphWindow* GraphWindow() const { return graphWindow_; }
    TSpeedBar* SpeedBar() const { return speedBar_; }
    QMenuBar* MenuBar() const { return menuBar_; }

    void LayoutSplitScreen();
    void LayoutTextScreen();
    void LayoutGraphicsScreen();
    void ApplyLayout();
    void EnsureTextWindowShown();
    void RefitGraphWindow();
    void SetTextWindowHeight(int lines);
    TLayout Layout() const { return layout_; }
    void ShowSpeedBar(bool show);
    // The colour painted behind the child windows; disabled: the default background.
    void SetMainBackground(QColor colour, bool enable);
    // A project's icon; a null icon restores the program's.
    void SetMainWindowIcon(const QIcon& icon);

    // Pumps until ms milliseconds passed or an error is pending.
    void WaitMilliseconds(int ms);

    // The run states' switches (SetRunState).
    void EnterRunState(uint8_t state);
    // The running look, 500 ms after a line started.
    void ShowRunningLook();
    bool RunningLookPending() const { return lineRunning_ && !runLookShown_; }
    void StopRunMenuTimer();
    void SetRunAccelerators(uint8_t functionKeys);

    // Menu items by command number; nothing when the item does not exist.
    void CheckMenuItem(uint16_t command, bool checked);
    void EnableMenuItem(uint16_t command, bool enabled);
    void SetMenuItemText(uint16_t command, uint16_t messageText);
    void UpdateNextWindowItem(int threshold);

    TAcceleratorTable AcceleratorsInForce() const override { return inForce_; }
    // A command of a menu, a key or the speed bar.
    void Command(uint16_t command) override;

    bool CanClose();
    bool SaveChangesQuery();
    // 1 when the last file dialog of a file command ended with OK.
    uint16_t LastFileDialogResult = 0;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit TMainWindow(const std::string& title);
    bool MakeChildren();
    void PlaceChildren();
    void SetWindowMenu(QMenu* menu);
    void ConnectMenu(QMenu& menu);
    void InitMenu();
    void ApplyOptionsToMenu();
    void InstallAccelerators();
    void SetLayout(TLayout layout);
    void RunLookTimerFired();

    TLayout layout_ = TLayout::Split;
    TConsoleWindow* textWindow_ = nullptr;
    TGraphWindow* graphWindow_ = nullptr;
    TSpeedBar* speedBar_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    int menuHeight_ = 0;
    // How the graphics window is fitted: centred, and with scroll bars.
    bool centrePage_ = true;
    bool pageScrollBars_ = false;
    std::unique_ptr<QMenu> emptyMenu_;
    std::unique_ptr<QMenu> runLookMenu_;
    std::unique_ptr<QMenu> windowMenu_;
    QMenu* shownMenu_ = nullptr;
    QTimer runLookTimer_;
    QElapsedTimer lineStarted_;
    // A line runs (state 2) and may still get the running look.
    bool lineRunning_ = false;
    QColor background_;
    // Set while the running look shows, until the prompt undoes it.
    bool runLookShown_ = false;
    QAction* nextWindowItem_ = nullptr;
    QIcon defaultIcon_;
    TAcceleratorTable interactive_;
    TAcceleratorTable run_;
    TAcceleratorTable inForce_;
};

extern TMainWindow* MainWindowPtr;

// RunState := state (state 3 is never left), with the main window's switches.
void SetRunState(uint8_t state);

}  // namespace kestrando
