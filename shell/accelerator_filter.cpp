/*
 * Sees key presses before the widgets do and turns those found in the accelerator window's table
 * into that window's commands.
 */
#include "shell/accelerator_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "shell/accelerator_tables.h"
#include "shell/logo_application.h"

namespace kestrando {

bool TAcceleratorFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !Application || QApplication::activeModalWidget())
        return false;
    auto* target = qobject_cast<QWidget*>(watched);
    QWidget* window = Application->AcceleratorWindow();
    // Objects that are not widgets and keys meant for other top-level windows pass through
    // untouched.
    if (!target || !window || target->window() != window)
        return false;
    auto* accelerators = dynamic_cast<TAcceleratorWindow*>(window);
    if (!accelerators)
        return false;
    // The cast holds because the type was checked above.
    const auto command = TranslateAccelerator(accelerators->AcceleratorsInForce(), *static_cast<QKeyEvent*>(event));
    if (!command)
        return false;
    accelerators->Command(*command);
    // Stops the event here, so the focused widget does not act on the key as well.
    return true;
}

void InstallAcceleratorFilter()
{
    static TAcceleratorFilter* filter = nullptr;
    if (!filter) {
        // qApp must exist by now; it becomes the filter's parent and deletes it. Later calls find
        // the pointer set and do nothing.
        filter = new TAcceleratorFilter(qApp);
        qApp->installEventFilter(filter);
    }
}

}  // namespace kestrando
