/*
 * Disables the program's windows for a modal dialog and enables them again afterwards.
 * DisableAppWindows starts at the main window and sends an event that app windows pass to their
 * direct children, while DisableChildWindow disables a child and sends the event deeper. Every
 * window disabled on the way joins one list, which EnableAppWindows later works through.
 */
#include "windows/logo_windows.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace kestrando {

namespace {

// Guarded, so it turns null if the main window is destroyed first.
QPointer<QWidget> MainWindow;
QWidget* (*AcceleratorWindowSource)() = nullptr;

}  // namespace

TLogoWindow::TLogoWindow(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) { }

TLogoTopWindow::TLogoTopWindow(QWidget* parent, Qt::WindowFlags flags) : TLogoWindow(parent, flags | Qt::Window) { }

void TLogoTopWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Alt) {
        event->accept();
        return;
    }
    TLogoWindow::keyPressEvent(event);
}

TLogoToolWindow::TLogoToolWindow(QWidget* parent) : TLogoTopWindow(parent, Qt::Tool)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void TLogoToolWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (QWidget* target = AcceleratorWindowSource ? AcceleratorWindowSource() : nullptr) {
        target->activateWindow();
        target->setFocus();
    }
    event->accept();
}

TLogoAppWindow::TLogoAppWindow(QWidget* parent) : TLogoTopWindow(parent) { }

bool TLogoAppWindow::event(QEvent* event)
{
    if (event->type() == TDisableForModalEvent::EventType) {
        const TDisableWindowsRecord record = static_cast<TDisableForModalEvent*>(event)->Record;
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            DisableChildWindow(child, record);
        return true;
    }
    return TLogoTopWindow::event(event);
}

void SetMainAppWindow(QWidget* window) { MainWindow = window; }

QWidget* MainAppWindow() { return MainWindow; }

void SetAcceleratorWindowSource(QWidget* (*source)()) { AcceleratorWindowSource = source; }

DisabledWindowList DisableAppWindows(QWidget* excluded)
{
    DisabledWindowList list;
    list.reserve(10);
    if (QWidget* main = MainWindow) {
        // A window already disabled is not listed, so closing a nested dialog does not enable what
        // an outer one disabled.
        if (main->isEnabled() && main != excluded) {
            main->setEnabled(false);
            list.emplace_back(main);
        }
        // Sent even when the main window is excluded, since its child windows still need
        // disabling. Sending is synchronous, which lets the event carry the address of the local
        // list.
        TDisableForModalEvent event({excluded, &list});
        QCoreApplication::sendEvent(main, &event);
    }
    return list;
}

void DisableChildWindow(QWidget* child, const TDisableWindowsRecord& record)
{
    if (!child)
        return;
    if (child->isWindow() && child != record.Excluded && child->isVisible() && child->isEnabled()) {
        record.List->emplace_back(child);
        child->setEnabled(false);
    }
    // Also sent to children that were skipped above, because enabled windows may lie below them.
    TDisableForModalEvent event(record);
    QCoreApplication::sendEvent(child, &event);
}

void EnableAppWindows(DisabledWindowList& list)
{
    for (const QPointer<QWidget>& window : list)
        if (window)
            window->setEnabled(true);
    list.clear();
}

}  // namespace kestrando
