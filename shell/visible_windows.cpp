/*
 * Decides which top-level windows count as shown, and hides and restores them around a program
 * run. HideWindowsForRun leaves a mark on each window it hides, as a Qt property, and
 * RestoreHiddenWindows goes by that mark alone, so windows that were already hidden stay hidden.
 */
#include "shell/visible_windows.h"

#include <QApplication>
#include <QDialog>
#include <QString>
#include <QVariant>
#include <QWidget>

#include "editor/memory_window.h"

namespace kestrando {

namespace {

constexpr const char* ClosedProperty = "LogoClosed";

bool IsOfClass(const QWidget* window, const char* name)
{
    return window->objectName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// A window of fixed size has equal minimum and maximum sizes.
bool IsSizable(const QWidget* window) { return window->minimumSize() != window->maximumSize(); }

// The main window's top-level children, the memory window among them.
QList<QWidget*> TopLevelChildren(const QWidget& main)
{
    QList<QWidget*> windows;
    // The memory window may have another parent or none. It is added here only then, as the loop
    // below finds it when it is a child of main.
    if (MemoryWindowPtr && MemoryWindowPtr->parent() != &main)
        windows << MemoryWindowPtr;
    for (QObject* child : main.children())
        if (auto* widget = qobject_cast<QWidget*>(child); widget && widget->isWindow())
            windows << widget;
    return windows;
}

}  // namespace

bool IsVisibleTopWindow(const QWidget* window)
{
    return window && window->isWindow() && !qobject_cast<const QDialog*>(window) && window->isVisible() &&
           (IsSizable(window) || IsOfClass(window, TaskWindowClass));
}

int CountVisibleTopWindows(const QWidget& main)
{
    int count = 0;
    for (const QWidget* window : TopLevelChildren(main))
        count += IsVisibleTopWindow(window) ? 1 : 0;
    return count;
}

QWidget* FirstVisibleTopWindow(const QWidget& main)
{
    for (QWidget* window : TopLevelChildren(main))
        if (IsVisibleTopWindow(window))
            return window;
    return nullptr;
}

void HideWindowsForRun(QWidget& main, bool hideTasks)
{
    for (QWidget* window : TopLevelChildren(main)) {
        // A window hidden by an earlier call is no longer visible and is skipped, so a second call
        // does not overwrite its mark.
        if (!IsVisibleTopWindow(window) || IsOfClass(window, VideoWindowClass) ||
            (IsOfClass(window, TaskWindowClass) && !hideTasks))
            continue;
        const bool active = window == QApplication::activeWindow();
        window->setProperty(ClosedProperty, active ? 2 : 1);
        // The main window takes the activation before the active window disappears.
        if (active)
            main.activateWindow();
        window->hide();
    }
}

void RestoreHiddenWindows(QWidget& main)
{
    for (QWidget* window : TopLevelChildren(main)) {
        // A window without the property gives 0 and is left alone.
        const int closed = window->property(ClosedProperty).toInt();
        if (closed != 1 && closed != 2)
            continue;
        // Setting an invalid QVariant removes the dynamic property, so a second restore does
        // nothing.
        window->setProperty(ClosedProperty, QVariant());
        // Mark 1 shows the window without taking the focus; mark 2 clears the attribute and
        // activates the window below.
        window->setAttribute(Qt::WA_ShowWithoutActivating, closed == 1);
        window->show();
        if (closed == 2)
            window->activateWindow();
    }
}

}  // namespace kestrando
