#pragma once
// The settings a project carries: the interpreter's own here, the window side through hooks.

#include "files/project/project_format.h"

namespace kestrando {

enum class TSettingsResult { Applied, Damaged, Refused };

// The window side, installed by the main window: page, text window, layout, speed bar,
// background. Apply answers false when the page cannot be made.
struct TProjectWindowHooks {
    void (*Read)(TProjectSettings& settings) = nullptr;
    bool (*Apply)(const TProjectSettings& settings) = nullptr;
    // The notice that the project needs another name table.
    void (*LanguageNotice)() = nullptr;
};
extern TProjectWindowHooks ProjectWindowHooks;

// The running program's settings.
TProjectSettings CurrentProjectSettings();

// Refused for another name table (after the notice), Damaged when the window side refuses the
// page.
TSettingsResult ApplyProjectSettings(const TProjectSettings& settings);

}  // namespace kestrando
