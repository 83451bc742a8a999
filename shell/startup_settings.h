#pragma once

#include <string>
#include <vector>

namespace kestrando {

// The settings the command line and the program's own path decide at start.
// Paths are internal names: "\" separates folders, a leading "\" is the file-system root.
struct TStartupSettings {
    std::string ProgramFolder;  // without the final backslash
    std::string ProgramName;    // lower case, without folder and extension
    std::string BaseFolder;
    bool ProjectRunMode = false;
    bool FullScreenMode = false;
    bool OpenProjectSwitch = false;
    bool StayAfterRun = false;
    bool SwitchSFlag = true;
    int PrintAllowed = 2;
    bool SingleInstance = true;
    std::string IniFileName;
    std::string ProjectFileName;
};

// The program path as an internal name, turned into ProgramFolder and ProgramName; programFolder
// (when not empty) stands in for the folder of the program file.
TStartupSettings StartupSettingsFromPath(const std::string& programPath, const std::string& programFolder);

// Reads the command line arguments (without the program path) and applies the consistency rules.
void ReadCommandLine(TStartupSettings& settings, const std::vector<std::string>& arguments);

// Completes IniFileName. Answers true when BaseFolder changed (the folders must be made again).
bool CompleteStartupFileName(TStartupSettings& settings);

}  // namespace kestrando
