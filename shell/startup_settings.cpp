/*
 * Turns the program's path and arguments into one settings record, in three steps that must run in
 * order. StartupSettingsFromPath fills in names and folders, ReadCommandLine applies switches and
 * file names and then settles conflicts between them, and CompleteStartupFileName makes the
 * initialization file a full path and may move the base folder. Nothing here touches the disk; the
 * work is on strings with backslashes and drive letters.
 */
#include "shell/startup_settings.h"

#include <algorithm>
#include <cctype>

#include "native/ascii_case.h"

namespace kestrando {

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

bool HasDrive(const std::string& name)
{
    // The cast matters because isalpha is undefined for negative char values, which letters
    // outside ASCII can have.
    return name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
}

void StartInPresentationMode(TStartupSettings& s)
{
    s.FullScreenMode = true;
    s.SingleInstance = false;
}

using SwitchAction = void (*)(TStartupSettings&, const std::string& rest);

// The actions are lambdas without captures, so they convert to plain function pointers and the
// table can be constexpr.
struct TSwitch {
    char letter;
    SwitchAction apply;
};

constexpr TSwitch Switches[] = {
    {'N', [](TStartupSettings& s, const std::string&) { s.StayAfterRun = true; }},
    {'M', [](TStartupSettings& s, const std::string&) { s.SingleInstance = false; }},
    {'S', [](TStartupSettings& s, const std::string&) { s.SwitchSFlag = false; }},
    {'L', [](TStartupSettings& s, const std::string&) { s.OpenProjectSwitch = true; }},
    {'P', [](TStartupSettings& s, const std::string&) { s.PrintAllowed = 0; }},
    {'R',
     [](TStartupSettings& s, const std::string&) {
         // Here the project is named after the program: folder C:\app and name demo give
         // C:\app\demo.lgp. As the run mode is now set, a plain file name later on the line is
         // ignored.
         StartInPresentationMode(s);
         s.ProjectRunMode = true;
         s.ProjectFileName = s.ProgramFolder + "\\" + s.ProgramName + ".lgp";
     }},
    {'X', [](TStartupSettings& s, const std::string&) { StartInPresentationMode(s); }},
    {'I',
     [](TStartupSettings& s, const std::string& rest) {
         // Both -I:my.ini and -Imy.ini give my.ini; -I alone empties the name, so the default
         // applies later.
         s.IniFileName = !rest.empty() && rest.front() == ':' ? rest.substr(1) : rest;
     }},
};

bool EndsWithIni(const std::string& arg)
{
    if (arg.size() < 4 || arg[arg.size() - 4] != '.')
        return false;
    std::string ext;
    for (size_t i = arg.size() - 3; i < arg.size(); ++i)
        ext += Upper(arg[i]);
    return ext == "INI";
}

void ApplyConsistencyRules(TStartupSettings& s)
{
    // The order of the three rules counts. Stay, open and full screen mean nothing without a
    // project, so they go first; full screen then overrides stay and open. Opening turns the run
    // mode off last, since the first rule would otherwise cancel it: -L a.lgp ends with open on
    // and run off.
    if (!s.ProjectRunMode) {
        s.StayAfterRun = false;
        s.OpenProjectSwitch = false;
        s.FullScreenMode = false;
    }
    if (s.FullScreenMode) {
        s.StayAfterRun = false;
        s.OpenProjectSwitch = false;
        s.IniFileName.clear();
    }
    if (s.OpenProjectSwitch) {
        s.ProjectRunMode = false;
        s.FullScreenMode = false;
    }
}

}  // namespace

TStartupSettings StartupSettingsFromPath(const std::string& programPath, const std::string& programFolder)
{
    TStartupSettings s;
    std::string path = programPath;
    const auto slash = path.find_last_of('\\');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only the last extension goes: my.tool.exe becomes my.tool.
    if (const auto dot = file.find_last_of('.'); dot != std::string::npos)
        file.erase(dot);
    s.ProgramName = LowerAToZ(file);
    s.ProgramFolder = !programFolder.empty()       ? programFolder
                      : slash == std::string::npos ? std::string()
                                                   : path.substr(0, slash);
    s.BaseFolder = s.ProgramFolder;
    // A program name ending in an exclamation mark starts its own project: C:\app\Demo!.exe runs
    // C:\app\demo.lgp in full screen, provided the program folder is C:\app.
    if (!s.ProgramName.empty() && s.ProgramName.back() == '!') {
        s.FullScreenMode = true;
        s.ProjectRunMode = true;
        s.SingleInstance = false;
        s.ProjectFileName = s.ProgramFolder + "\\" + s.ProgramName.substr(0, s.ProgramName.size() - 1) + ".lgp";
    }
    return s;
}

void ReadCommandLine(TStartupSettings& s, const std::vector<std::string>& arguments)
{
    for (const std::string& arg : arguments) {
        if (arg.empty())
            continue;
        if (arg.front() == '-') {
            if (arg.size() < 2)
                continue;
            const char letter = Upper(arg[1]);
            const auto sw = std::find_if(std::begin(Switches), std::end(Switches),
                                         [letter](const TSwitch& t) { return t.letter == letter; });
            // An unknown letter is passed over without a message, as is a lone dash.
            if (sw != std::end(Switches))
                sw->apply(s, arg.substr(2));
        } else if (EndsWithIni(arg)) {
            s.IniFileName = arg;
        } else if (!s.ProjectRunMode) {
            s.ProjectFileName = arg;
            s.ProjectRunMode = true;
        }
    }
    ApplyConsistencyRules(s);
}

bool CompleteStartupFileName(TStartupSettings& s)
{
    // Full screen mode gets no default file, so the name stays empty and nothing is loaded at
    // start-up.
    if (s.IniFileName.empty()) {
        if (!s.FullScreenMode)
            s.IniFileName = s.BaseFolder + "\\" + s.ProgramName + ".ini";
        return false;
    }
    std::string name = s.IniFileName;
    // A leading backslash means the root of the base drive: \x.ini with base C:\app becomes
    // C:\x.ini. A name without a drive is placed under the base folder.
    if (name.front() == '\\')
        name = s.BaseFolder.substr(0, HasDrive(s.BaseFolder) ? 2 : 0) + name;
    else if (!HasDrive(name))
        name = s.BaseFolder + "\\" + name;
    bool baseChanged = false;
    const auto j = name.find_last_of(":\\");
    // Positions count from 1 here: the separator at index j is position j + 1.
    const size_t position = j == std::string::npos ? 0 : j + 1;
    if (position > 1) {
        // C:\work\my.ini makes C:\work the base. The result is true even if the folder is the same
        // as before.
        s.BaseFolder = name.substr(0, position - 1);
        baseChanged = true;
        if (position == name.size())
            name += s.ProgramName;
    } else {
        name = s.BaseFolder + "\\" + name.substr(position);
    }
    const auto last = name.find_last_of(":\\");
    // The search starts at the last separator so that a dot in a folder does not count:
    // C:\v1.2\demo still gets .ini.
    if (name.find('.', last == std::string::npos ? 0 : last) == std::string::npos)
        name += ".ini";
    s.IniFileName = name;
    return baseChanged;
}

}  // namespace kestrando
