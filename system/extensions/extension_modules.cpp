/*
 * Finds, opens and binds the extension modules and routes primitive codes to them.
 * LoadExtensionsFrom first registers the dispatcher, the command handlers and the hooks, then
 * opens each file and hands it to BindExtension, which adds a record to Extensions only when the
 * module has the required exports and accepts. The order of that vector decides who is asked
 * first, here and in the fan-out. UnloadExtensions closes the libraries, after which no pointer
 * from a record may be used.
 */
#include "system/extensions/extension_modules.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "editor/memory_window.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/roots.h"
#include "interpreter/host/evaluator_hooks.h"
#include "interpreter/vocabulary/primitive_names.h"
#include "interpreter/vocabulary/primitive_table.h"
#include "system/extensions/extension_fanout.h"
#include "system/extensions/extension_menu.h"
#include "system/extensions/extension_services.h"
#include "windows/logo_windows.h"
#include "windows/main_commands.h"

namespace kestrando {

std::vector<TExtensionRecord> Extensions;

namespace {

constexpr std::string_view ModuleExtension = ".lgx";
// The command message of the window system (WM_COMMAND) that REACTMESSAGE is given.
constexpr uint16_t CommandMessage = 0x0111;

template <typename Entry> Entry Lookup(void* handle, const char* name)
{
    // Gives null when the module lacks the export; the callers decide whether that matters.
    return reinterpret_cast<Entry>(dlsym(handle, name));
}

void Refuse(void* handle, const std::string& name, const char* why)
{
    // The message comes before dlclose, and the handle must not be used afterwards.
    std::fprintf(stderr, "kestrando: extension module %s not loaded: %s\n", name.c_str(), why);
    dlclose(handle);
}

// The folder of the running executable.
std::filesystem::path ProgramOwnFolder()
{
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // An empty path tells LoadExtensions that the folder is unknown, and then nothing is loaded.
    return error ? std::filesystem::path() : exe.parent_path();
}

}  // namespace

std::vector<std::string> ExtensionFileNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // With the error_code overload a missing or unreadable folder gives an empty range instead of
    // an exception, so the result is an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        std::error_code statusError;
        // The length test drops a file named just ".lgx". The link test is needed on its own,
        // since is_regular_file follows links.
        if (name.size() <= ModuleExtension.size() || !name.ends_with(ModuleExtension) ||
            !entry.is_regular_file(statusError) || entry.is_symlink(statusError))
            continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    // Cut before the reversal: of 22 files sorted from a to v, u and v are dropped, and loading
    // then starts with t and ends with a.
    if (names.size() > MaxExtensions)
        names.resize(MaxExtensions);
    std::reverse(names.begin(), names.end());
    return names;
}

bool BindExtension(void* handle, const std::string& name)
{
    // A null handle has nothing to close, so this path does not go through Refuse.
    if (!handle)
        return false;
    if (Extensions.size() >= MaxExtensions) {
        Refuse(handle, name, "too many modules");
        return false;
    }
    TExtensionRecord record;
    record.Handle = handle;
    record.Name = name;
    record.Init = Lookup<LOGODLLINIT_EXPORT>(handle, "LOGODLLINIT");
    record.DoIt = Lookup<DOIT_EXPORT>(handle, "DOIT");
    record.InitTable = Lookup<INITTABLE_EXPORT>(handle, "INITTABLE");
    record.InitTableSecond = Lookup<INITTABLEVERZIA_EXPORT>(handle, "INITTABLEVERZIA");
    record.InitTableTest = Lookup<INITTABLETEST_EXPORT>(handle, "INITTABLETEST");
    record.InitMenu = Lookup<INITMENU_EXPORT>(handle, "INITMENU");
    record.ReactMessage = Lookup<REACTMESSAGE_EXPORT>(handle, "REACTMESSAGE");
    record.Choosers = Lookup<CHOOSERS_EXPORT>(handle, "CHOOSERS");
    // Every required export is there before the module runs any code of its own.
    const std::pair<bool, const char*> required[] = {
        {record.Init != nullptr, "LOGODLLINIT"},
        {record.DoIt != nullptr, "DOIT"},
        {record.InitTable != nullptr, "INITTABLE"},
        {record.InitTableSecond != nullptr, "INITTABLEVERZIA"},
        {record.InitTableTest != nullptr, "INITTABLETEST"},
        {record.InitMenu != nullptr, "INITMENU"},
        {record.ReactMessage != nullptr, "REACTMESSAGE"},
        {record.Choosers != nullptr, "CHOOSERS"},
    };
    for (const auto& [present, export_] : required) {
        if (!present) {
            Refuse(handle, name, (std::string("no export ") + export_).c_str());
            return false;
        }
    }
    // Remembers how many roots were registered before the module's first code runs. If it goes
    // from 12 to 15 and the module then refuses, the last 3 are unregistered before the library is
    // closed.
    const uint16_t protectCount = ProtectCount;
    const uint8_t accepted = CallModule([&] {
        // Init writes the module's code range into the local record. The module is not in
        // Extensions yet, so the fan-out and ExtensionPrimitive do not reach it during this call.
        return record.Init(&record.FirstCode, &record.LastCode, CallPrimitiveService, SymbolService, HeapService,
                           WordService, RunService);
    });
    if (!accepted) {
        // Nothing may stay registered that points into the module.
        Unprotect(ProtectCount - protectCount);
        // Clears an error that the refusing module may have set, so that it does not surface later
        // as an error of the program.
        ErrorCode = 0;
        ErrorDatum = Nil;
        Refuse(handle, name, "it refused");
        return false;
    }
    // From here on the exports are optional; a null pointer stays in the record, and the fan-out
    // tests it before a call.
    record.Help = dlsym(handle, "HELP");
    record.SayError = Lookup<SAYERROR_EXPORT>(handle, "SAYERROR");
    record.GetErrorRecord = Lookup<GETERRORREC_EXPORT>(handle, "GETERRORREC");
    record.GetErrorTitle = Lookup<GETERRORTITLE_EXPORT>(handle, "GETERRORTITLE");
    record.FindLine = Lookup<FINDLINE_EXPORT>(handle, "FINDLINE");
    record.HistLine = Lookup<HISTLINE_EXPORT>(handle, "HISTLINE");
    record.NewChoosers = Lookup<NEWCHOOSERS_EXPORT>(handle, "NEWCHOOSERS");
    Extensions.push_back(record);
    return true;
}

void LoadExtensionsFrom(const std::filesystem::path& folder)
{
    SetDispatcher(TDispatcherName::Extension, ExtensionPrimitive);
    for (uint16_t command = FirstExtensionCommand; command <= LastExtensionCommand; ++command)
        RegisterMainCommand(command, [](uint16_t chosen) {
            // The answer is ignored: a chosen menu command that no module takes simply does
            // nothing.
            LogoCommandMessage message{MainAppWindow(), CommandMessage, chosen, 0, 0};
            ExtensionsReactMessage(message);
        });
    // Here the answer goes back, so the memory window learns whether a module took the command,
    // and the message names the receiver instead of the main window.
    MemoryWindowExtensionCommand = [](uint16_t command, QWidget* receiver) {
        LogoCommandMessage message{receiver, CommandMessage, command, 0, 0};
        return ExtensionsReactMessage(message);
    };
    // The hooks are in place before the first module is opened. They walk Extensions when called,
    // so modules bound later are included.
    InstallExtensionFanOut();
    for (const std::string& name : ExtensionFileNames(folder)) {
        const std::string path = (folder / name).string();
        // RTLD_NOW makes an unresolved symbol fail here rather than at a later call. RTLD_LOCAL
        // keeps the modules' equally named exports from being used to resolve symbols of other
        // modules.
        if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
            BindExtension(handle, name);
        else
            std::fprintf(stderr, "kestrando: extension module %s not loaded: %s\n", name.c_str(), dlerror());
    }
}

void LoadExtensions()
{
    const std::filesystem::path folder = ProgramOwnFolder();
    if (!folder.empty())
        LoadExtensionsFrom(folder);
}

void UnloadExtensions()
{
    for (const TExtensionRecord& record : Extensions)
        dlclose(record.Handle);
    // The records hold pointers into the closed libraries; with the vector empty, the fan-out and
    // the dispatcher find nothing to call.
    Extensions.clear();
}

TValue ExtensionPrimitive(uint16_t code, uint8_t count)
{
    for (const TExtensionRecord& record : Extensions) {
        // Both ends belong to the range. Where the ranges of two modules overlap, the one loaded
        // earlier gets the code.
        if (record.FirstCode <= code && code <= record.LastCode)
            return CallModule([&] {
                return record.DoIt(code, count, CallPrimitiveService, SymbolService, HeapService, WordService,
                                   RunService);
            });
    }
    return Nil;
}

}  // namespace kestrando
