/*
 * Counts nested busy levels and keeps Qt's stack of override cursors in step with the count for
 * the first ten levels.
 */
#include "windows/busy_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace kestrando {

bool (*UserProcedureRunning)() = nullptr;

namespace {

constexpr int SavedLevels = 10;

int Level = 0;

bool HourglassAllowed(bool force) { return force || !UserProcedureRunning || !UserProcedureRunning(); }

}  // namespace

void BeginBusy(bool force)
{
    if (!HourglassAllowed(force))
        return;
    ++Level;
    // Tested after the level goes up here and before it goes down in EndBusy, so level 11 neither
    // pushes nor pops a cursor.
    if (Level <= SavedLevels)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void EndBusy(bool force)
{
    if (!HourglassAllowed(force) || Level == 0)
        return;
    if (Level <= SavedLevels)
        QGuiApplication::restoreOverrideCursor();
    --Level;
}

void ResetBusyCursor()
{
    for (; Level > 0; --Level)
        if (Level <= SavedLevels)
            QGuiApplication::restoreOverrideCursor();
}

int BusyLevel() { return Level; }

}  // namespace kestrando
