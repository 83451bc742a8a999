#pragma once
// The six folders built from BaseFolder, the folder of the picture names and
// the folder of the file loaded last.

#include <string>
#include <string_view>

#include "interpreter/base/heap_value.h"

namespace kestrando {

extern std::string DemoFolder;
extern std::string ImageFolder;
extern std::string ProblemFolder;
extern std::string ProjectFolder;
extern std::string SoundFolder;
extern std::string ScreenFolder;
// ScreenFolder when it exists, otherwise ProjectFolder.
extern std::string* PictureFolder;
// The folder of the file being loaded or loaded last.
extern std::string LoadPath;

// Each folder is BaseFolder followed by its message text; PictureFolder and
// LoadPath follow. Start-up and erall call it.
void InitFolderPaths();

// A folder from a Logo word: relative to the folder's current value, ".."
// climbing, "%" from BaseFolder. Errors 2050 and 1026 for the value, 38 when
// no such folder exists (a plain file is no folder); the folder is then kept.
void SetFolderFromInput(TValue value, std::string& folder);

// ProblemFolder (problem true) or DemoFolder.
void GetDemoOrProblemFolder(std::string& text, bool problem);

// ExpandFileName relative to ProjectFolder.
void ExpandProjectFileName(std::string& name, std::string_view extension);

// The folder of a kind word (demo, image, problem, project, wave, screen, or
// their localized names, without case); nullptr after error 38.
std::string* FolderOfKind(TValue kind);

}  // namespace kestrando
