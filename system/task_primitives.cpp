/*
 * Opens and closes task windows on behalf of the interpreter. Inputs are popped from the value
 * stack, the name is expanded to a file of the task folder, and the window itself is made or found
 * by the task window functions. Errors are reported through ErrorCode and ErrorDatum with Nil as
 * the result, so the helpers' callers must test ErrorCode or the returned flag before going on.
 */
#include "system/task_primitives.h"

#include <array>
#include <filesystem>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/io/folders.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "native/file_names.h"
#include "native/os_paths.h"
#include "system/task_window.h"
#include "windows/logo_windows.h"

namespace kestrando {

namespace {

// The limit stops one short of -32768, the value that the task window takes as a request for a
// cascade place, so a list cannot ask for one.
constexpr int32_t Coordinate = 32767;
// Both flag bits together, 1 + 2; a larger fifth item is refused.
constexpr int32_t AllFlags = 3;
constexpr int32_t NotMovableFlag = 1;
constexpr int32_t NoSizingFrameFlag = 2;

// The task file a word names, in the task folder; empty after an error.
std::string TaskFileName(TValue name)
{
    // The check returns true when it has failed.
    if (CheckNonEmptyWord(name))
        return {};
    std::string fileName = getstring(name);
    ExpandFileName(fileName, ProblemFolder, ".txt");
    return fileName;
}

// Reads four numbers and a flag item. The numbers are collected first, so geometry stays untouched
// if an item is refused.
bool ReadGeometry(TValue list, TTaskGeometry& geometry)
{
    if (CheckFiveItems(list))
        return false;
    std::array<int32_t, 5> numbers{};
    TValue cell = list;
    for (size_t i = 0; i < numbers.size(); ++i) {
        numbers[i] = i < 4 ? ValueToIntegerInRange(Cell(cell).First, -Coordinate, Coordinate)
                           : ValueToIntegerInRange(Cell(cell).First, 0, AllFlags);
        if (ErrorCode != 0)
            return false;
        cell = Cell(cell).Rest;
    }
    // A fifth item of 2 gives a movable window without a sizing frame; 3 sets both flags.
    geometry = {numbers[0],
                numbers[1],
                numbers[2],
                numbers[3],
                (numbers[4] & NotMovableFlag) != 0,
                (numbers[4] & NoSizingFrameFlag) != 0};
    return true;
}

bool FileExists(const std::string& fileName)
{
    const auto path = OsPath(fileName);
    std::error_code error;
    return path && std::filesystem::is_regular_file(*path, error);
}

void ActivateMainWindow()
{
    if (QWidget* main = MainAppWindow())
        main->activateWindow();
}

}  // namespace

TValue loadproblem(uint16_t, uint8_t count)
{
    // With a wrong count, the inputs are still popped, so the value stack is left balanced.
    if (CheckInputCount(count, 1, 2)) {
        for (unsigned n = 0; n < count; ++n)
            PopValue();
        return Nil;
    }
    std::optional<TTaskGeometry> geometry;
    if (count == 2) {
        // The last input lies on top, so the geometry comes off before the name. If it is refused,
        // the name must be popped as well.
        LocalRoot list = PopValue();
        if (!ReadGeometry(list, geometry.emplace())) {
            PopValue();
            return Nil;
        }
    }
    LocalRoot name = PopValue();
    const std::string fileName = TaskFileName(name);
    if (ErrorCode != 0)
        return Nil;
    if (!FileExists(fileName)) {
        ErrorCode = CannotReadFile;
        ErrorDatum = name;
        return Nil;
    }
    // Without a geometry an open window is reused. With one it is closed and made anew, because
    // size, place and flags are applied in Init.
    if (TTaskWindow* open = FindTaskWindow(fileName)) {
        if (!geometry) {
            if (open->isMinimized())
                open->showNormal();
            open->raise();
            return Nil;
        }
        open->close();
    }
    TTaskWindow* window = TTaskWindow::Init(MainAppWindow(), fileName, geometry);
    if (!window) {
        ErrorCode = CannotReadFile;
        ErrorDatum = name;
        return Nil;
    }
    window->show();
    // Showing the task may take the activation, so it is given back to the main window.
    ActivateMainWindow();
    return Nil;
}

TValue closeproblem(uint16_t, uint8_t)
{
    LocalRoot name = PopValue();
    // Tested before the name is read, because TaskFileName accepts nothing but a non-empty word.
    if (IsEmptyList(name)) {
        CloseAllTaskWindows();
        return Nil;
    }
    const std::string fileName = TaskFileName(name);
    if (ErrorCode != 0)
        return Nil;
    // A task that is not open is no error; nothing happens.
    if (TTaskWindow* window = FindTaskWindow(fileName)) {
        window->close();
        ActivateMainWindow();
    }
    return Nil;
}

}  // namespace kestrando
