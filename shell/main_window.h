#pragma once

// The frame of the program: its client area holds the graphics window and the text window in
// one of three layouts.

#include "windows/logo_windows.h"

#include <cstdint>
#include <string>

namespace kestrando {

class TConsoleWindow;
class TGraphWindow;

enum class TLayout : uint8_t { Text = 1, Graphics = 2, Split = 3 };

// What the interpreter is doing: 0 starting, 1 a line is read, 2 a line runs, 3 run-time only.
extern uint8_t RunState;

class TMainWindow : public TLogoAppWindow {
    Q_OBJECT
public:
    explicit TMainWindow(const std::string& title);
    ~TMainWindow() override;

    TConsoleWindow* TextWindow() const { return textWindow_; }
    // The graphics window, fitted into the area the layout leaves it.
    void SetGraphWindow(TGraphWindow* window);
    TGraphWindow* GraphWindow() const { return graphWindow_; }

    void LayoutSplitScreen();
    void LayoutTextScreen();
    void LayoutGraphicsScreen();
    void ApplyLayout();
    void EnsureTextWindowShown();
    TLayout Layout() const { return layout_; }

    // Pumps until ms milliseconds passed or an error is pending.
    void WaitMilliseconds(int ms);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void PlaceChildren();

    TLayout layout_ = TLayout::Split;
    TConsoleWindow* textWindow_ = nullptr;
    TGraphWindow* graphWindow_ = nullptr;
    // How the graphics window is fitted: centred, and with scroll bars.
    bool centrePage_ = true;
    bool pageScrollBars_ = false;
};

extern TMainWindow* MainWindowPtr;

// RunState := state (state 3 is never left).
void SetRunState(uint8_t state);

}  // namespace kestrando
