#pragma once
// Loading Logo source files (".lgo") line by line as if typed, and saving the
// workspace in the same text form.

#include <string>
#include <string_view>

namespace kestrando {

// The expanded name of the file being loaded or loaded last.
extern std::string LoadFileName;
// The companion image file of the source: its name with the last character
// replaced by "w" (x.lgo gives x.lgw).
extern std::string ImageFileName;
// Set by every load; the main window asks before closing when it is set.
extern bool WorkspaceModified;

struct TSourceLoadHooks {
    // The main window's caption names the file loaded.
    void (*UpdateCaption)() = nullptr;
};
extern TSourceLoadHooks SourceLoadHooks;

// Loads a source file, or the clipboard's text for the clipboard pseudo
// name: TO ... END groups are defined, every other line runs at once. The
// caller reads ErrorCode afterwards (784 while a load runs, 1050 when the
// file cannot be read, or the error of the line that stopped the load;
// errors are dropped during start-up).
void LoadSourceFile(std::string_view name);

// Writes procedures, variables and property lists in the text form that
// LoadSourceFile reads (all that is visible, or the items of the list of
// names); false when the file cannot be written, with error 282 naming it.
bool SaveSourceFile(std::string_view name, bool append);

// load (34), save (32) and append (43) for the file dispatcher.
void InstallSourceFilePrimitives();

}  // namespace kestrando
