#pragma once

// The nested hourglass cursor.

namespace kestrando {

// Asked unless a call is forced: true while a user procedure runs, when the
// hourglass stays away. Set by the evaluator's side; nil means none runs.
extern bool (*UserProcedureRunning)();

// Shows the hourglass one level deeper (up to 10 levels save a cursor).
void BeginBusy(bool force = false);
// Restores the cursor of the current level and leaves it.
void EndBusy(bool force = false);
// Leaves every level, restoring the cursor from before the first.
void ResetBusyCursor();
// The current nesting level.
int BusyLevel();

// The hourglass for a scope.
class TBusyScope {
public:
    TBusyScope() { BeginBusy(); }
    ~TBusyScope() { EndBusy(); }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;
};

}  // namespace kestrando
