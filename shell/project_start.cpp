/*
 * Loads the start-up project at the end of a top-level pass, then decides whether the program ends
 * or carries on as a normal session. AfterTopLevelPass sets run state 3 for a run-only project and
 * has its startup run; AfterProjectLine then ends the program or, with StayAfterRun, drops back to
 * state 1. A later pass that still finds state 3 ends the program with code 0.
 */
#include "shell/project_start.h"

#include <string>

#include "files/project/project_reader.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/base/exit_procedures.h"
#include "interpreter/evaluator/error_report.h"
#include "interpreter/io/folders.h"
#include "interpreter/io/source_loading.h"
#include "interpreter/reader/reader_input.h"
#include "interpreter/values/words.h"
#include "interpreter/workspace/workspace.h"
#include "shell/file_commands.h"
#include "shell/main_window.h"
#include "windows/beep.h"

namespace kestrando {

uint8_t OpenProjectSwitch = 0;

namespace {

// Exit codes of a project run: 0 for a normal end or the stop key, 1 for a failure.
constexpr int ProjectFailed = 1;

void LeaveRunOnlyState()
{
    ProjectRunMode = 0;
    RunState = 2;
    SetRunState(1);
}

void LoadStartupProject(bool runOnly)
{
    SetRunState(runOnly ? 3 : 2);
    LoadProject("", ProjectSettings, 0);
    // Done before the error test, so LoadPath is set even when loading failed: C:\work\a.lgp gives
    // C:\work, and a name without a backslash leaves it as it was.
    const size_t slash = ProjectFileName.rfind('\\');
    if (slash != std::string::npos)
        LoadPath = ProjectFileName.substr(0, slash);
    if (ErrorCode != 0) {
        ReportErrorInMainWindow(0, 0, 0);
        SetError(0, Nil);
        if (runOnly)
            EndProgram(ProjectFailed);
        SetRunState(1);
        return;
    }
    UpdateCaption();
    if (!runOnly) {
        SetRunState(1);
        return;
    }
    if (RunStartup(true))
        return;
    if (!StayAfterRun) {
        SetError(NotAProcedure, MakeWord("startup"));
        ReportErrorInMainWindow(0, 0, 0);
        EndProgram(ProjectFailed);
    }
    LeaveRunOnlyState();
}

}  // namespace

bool ProjectNotStartedYet() { return (ProjectRunMode || OpenProjectSwitch) && RunState == 0; }

void AfterProjectLine()
{
    if (ProjectRunMode && StayAfterRun)
        LeaveRunOnlyState();
    if (ErrorCode != 0 && (ProjectRunMode || StayAfterRun)) {
        const bool stopped = ErrorCode == StopErrorCode;
        // The stop key counts as a normal end: without StayAfterRun it is not reported and gives
        // code 0, while another error beeps, is reported and gives code 1.
        if (!stopped || StayAfterRun) {
            MessageBeep();
            ReportErrorInMainWindow(ErrorCode, 0, 0);
        }
        if (!StayAfterRun)
            EndProgram(stopped ? 0 : ProjectFailed);
        SetError(0, Nil);
    }
    StayAfterRun = 0;
}

void AfterTopLevelPass()
{
    if (RunState == 3)
        EndProgram(0);
    if (!ProjectRunMode && !OpenProjectSwitch) {
        RefreshMemoryWindow();
        return;
    }
    // Returning with both switches untouched lets a later pass start the project once the source
    // is read.
    if (LoadingSource)
        return;
    LoadStartupProject(ProjectRunMode != 0);
    if (OpenProjectSwitch)
        RefreshMemoryWindow();
    OpenProjectSwitch = 0;
}

}  // namespace kestrando
