#pragma once

// Base classes of the program's windows and the disabling of the other
// top-level windows while a dialog is up.

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace kestrando {

// The windows one dialog disabled, kept as guarded pointers: a window
// destroyed meanwhile is skipped when they are enabled again.
using DisabledWindowList = std::vector<QPointer<QWidget>>;

// What WM_DISABLEFORMODAL carries: the window not to disable and the list
// that the disabled windows join.
struct TDisableWindowsRecord {
    QWidget* Excluded = nullptr;
    DisabledWindowList* List = nullptr;
};

// WM_DISABLEFORMODAL, sent (not posted) down the tree of windows.
class TDisableForModalEvent : public QEvent {
public:
    static constexpr QEvent::Type EventType = static_cast<QEvent::Type>(QEvent::User + 102);
    explicit TDisableForModalEvent(const TDisableWindowsRecord& record) : QEvent(EventType), Record(record) { }
    TDisableWindowsRecord Record;
};

class TLogoWindow : public QWidget {
    Q_OBJECT
public:
    explicit TLogoWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
};

// A top-level window: tapping Alt alone does not enter the menu bar.
class TLogoTopWindow : public TLogoWindow {
    Q_OBJECT
public:
    explicit TLogoTopWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The button panel's window: shown without taking the activation, and a
// click hands the focus back to the window that holds the accelerators.
class TLogoToolWindow : public TLogoTopWindow {
    Q_OBJECT
public:
    explicit TLogoToolWindow(QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The main, memory, task and editor windows: they pass WM_DISABLEFORMODAL
// on to their child windows.
class TLogoAppWindow : public TLogoTopWindow {
    Q_OBJECT
public:
    explicit TLogoAppWindow(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};

// The main window, where DisableAppWindows starts; set by the main window.
void SetMainAppWindow(QWidget* window);
QWidget* MainAppWindow();

// Where a tool window hands the focus back to (the application's
// accelerator window); set by the application object.
void SetAcceleratorWindowSource(QWidget* (*source)());

// Disables every visible, enabled top-level window of the program but the
// excluded one and lists them.
DisabledWindowList DisableAppWindows(QWidget* excluded);
// Enables the listed windows that still exist, in list order, and empties the list.
void EnableAppWindows(DisabledWindowList& list);
// The step of WM_DISABLEFORMODAL for one child window.
void DisableChildWindow(QWidget* child, const TDisableWindowsRecord& record);

}  // namespace kestrando
