/*
 * Carries a variable's name from the memory window to the point where the right button is
 * released, by means of one event filter on the whole application. StartVariableDrag creates the
 * drag object, which toggles the memory window, sets an override cursor and then listens; the
 * release undoes these steps and hands name and point to the drop hook. CanDragVariable is the
 * separate test a caller can make first. Both hooks may be unset: the cursor is then Qt's copy
 * cursor and the drop counts as refused.
 */
#include "editor/variable_drag.h"

#include "console/console_host.h"
#include "editor/memory_window.h"
#include "interpreter/heap/objects.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/workspace/workspace.h"
#include "windows/logo_windows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>

namespace kestrando {

TVariableDropHooks VariableDropHooks;

namespace {

constexpr size_t DragNameLimit = 16;
constexpr int ShowOrHideMemoryWindow = 304;

// One drag at a time: it ends at the next release of the right button over any window of
// the program.
class TVariableDrag : public QObject {
public:
    explicit TVariableDrag(std::string name) : name_(std::move(name)) { }

    void Start()
    {
        MainCommand();
        QWidget* main = MainAppWindow();
        if (main)
            main->activateWindow();
        QGuiApplication::setOverrideCursor(VariableDropHooks.DragCursor ? VariableDropHooks.DragCursor(name_)
                                                                        : QCursor(Qt::DragCopyCursor));
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::RightButton)
            return false;
        Finish(mouse->globalPosition().toPoint());
        return true;
    }

private:
    // The command toggles the window, so Start and Finish call it once each; one call more or less
    // would leave the window in the wrong state.
    static void MainCommand()
    {
        if (ConsoleHost().mainCommand)
            ConsoleHost().mainCommand(ShowOrHideMemoryWindow);
        else if (MemoryWindowPtr)
            MemoryWindowPtr->setVisible(!MemoryWindowPtr->isVisible());
    }

    void Finish(QPoint screen)
    {
        // Filter and cursor go before the hook runs, so the drop code works without either.
        qApp->removeEventFilter(this);
        QGuiApplication::restoreOverrideCursor();
        if (!VariableDropHooks.DropAt || !VariableDropHooks.DropAt(name_, screen))
            HostBeep();
        MainCommand();
        if (MemoryWindowPtr)
            MemoryWindowPtr->activateWindow();
        // Finish runs inside this object's own eventFilter, so the deletion has to wait for the
        // event loop.
        deleteLater();
    }

    std::string name_;
};

// Becomes null by itself when the drag object is destroyed; until then StartVariableDrag ignores
// further calls.
QPointer<TVariableDrag> ActiveDrag;

}  // namespace

bool CanDragVariable(std::string_view name)
{
    if (name.size() > DragNameLimit)
        return false;
    const TValue symbol = FindWord(name);
    return symbol != Nil && Symbol(symbol).Value != Nil && !IsArray(Symbol(symbol).Value);
}

void StartVariableDrag(std::string name)
{
    if (ActiveDrag)
        return;
    ActiveDrag = new TVariableDrag(std::move(name));
    ActiveDrag->Start();
}

}  // namespace kestrando
