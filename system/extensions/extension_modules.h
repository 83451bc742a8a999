#pragma once
// Extension modules: native .lgx libraries of the program's own folder that add primitives
// (codes from 328 up, and 302 and 303), their names and error texts.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "interpreter/base/heap_value.h"
#include "system/extensions/kestrando_extension.h"

namespace kestrando {

constexpr size_t MaxExtensions = 20;

// The entries of one bound module, in load order.
struct TExtensionRecord {
    void* Handle = nullptr;
    std::string Name;
    uint16_t FirstCode = 0;
    uint16_t LastCode = 0;
    LOGODLLINIT_EXPORT Init = nullptr;
    INITTABLE_EXPORT InitTable = nullptr;
    INITTABLEVERZIA_EXPORT InitTableSecond = nullptr;
    INITMENU_EXPORT InitMenu = nullptr;
    INITTABLETEST_EXPORT InitTableTest = nullptr;
    DOIT_EXPORT DoIt = nullptr;
    REACTMESSAGE_EXPORT ReactMessage = nullptr;
    CHOOSERS_EXPORT Choosers = nullptr;
    NEWCHOOSERS_EXPORT NewChoosers = nullptr;
    void* Help = nullptr;
    SAYERROR_EXPORT SayError = nullptr;
    GETERRORREC_EXPORT GetErrorRecord = nullptr;
    GETERRORTITLE_EXPORT GetErrorTitle = nullptr;
    FINDLINE_EXPORT FindLine = nullptr;
    HISTLINE_EXPORT HistLine = nullptr;
};

extern std::vector<TExtensionRecord> Extensions;

// The .lgx files of the folder that are regular files (no links), byte-wise sorted; the
// first 20, in the order they load: descending.
std::vector<std::string> ExtensionFileNames(const std::filesystem::path& folder);

// Loads the modules of the program's own folder (the folder of its executable, never one that
// the environment or the command line names) and registers the extension dispatcher and the
// hooks; before the primitive names are entered.
void LoadExtensions();
// Loads the modules of the folder; for tests.
void LoadExtensionsFrom(const std::filesystem::path& folder);
// Binds one opened module; false (the module freed) when it lacks an export or refuses.
bool BindExtension(void* handle, const std::string& name);
// Frees every module; an exit procedure that runs after the windows are gone.
void UnloadExtensions();

// The first module whose range holds the code runs it; nil without one.
TValue ExtensionPrimitive(uint16_t code, uint8_t count);

}  // namespace kestrando
