/*
 * Moves data between the clipboard and files, so that code working on files can serve the
 * clipboard too. Reading goes from ResolveFileName through ClipboardToFile into a temporary file;
 * writing ends with FileToClipboard, which also removes the file. The text format needs the
 * console service, every other format the clipboard service.
 */
#include "interpreter/io/clipboard_bridge.h"

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/errors/error_context.h"
#include "interpreter/host/console_service.h"
#include "interpreter/values/words.h"
#include "native/file_access.h"
#include "native/file_names.h"
#include "texts/clipboard_name.h"
#include "texts/ui_strings.h"

namespace kestrando {

uint16_t ProjectClipboardFormat = 0;
uint16_t LgwClipboardFormat = 0;

namespace {

constexpr uint16_t ClipboardNameMessage = 130;
// The clipboard text is read whole.
constexpr size_t ClipboardTextLimit = size_t(1) << 30;

TClipboardService* Service = nullptr;

// With a console installed, text always counts as present, so an empty clipboard yields an empty
// file rather than a failure.
std::optional<std::string> ClipboardData(uint16_t format)
{
    if (format == TextClipboardFormat) {
        if (!InstalledConsoleService())
            return std::nullopt;
        std::string text;
        GetClipboardText(text, ClipboardTextLimit);
        return text;
    }
    return Service ? Service->GetData(format) : std::nullopt;
}

}  // namespace

void InstallClipboardService(TClipboardService* service) { Service = service; }

// The service has to be installed before this call; otherwise the format stays 0, which both
// transfer functions refuse.
void RegisterProjectClipboardFormat() { ProjectClipboardFormat = Service ? Service->RegisterFormat("LOGOPROJECT") : 0; }

void RegisterLgwClipboardFormat() { LgwClipboardFormat = Service ? Service->RegisterFormat("lgw") : 0; }

std::string ClipboardPseudoName() { return std::string(MessageString(ClipboardNameMessage)); }

bool ClipboardToFile(uint16_t format, std::string_view name)
{
    if (format == 0)
        return false;
    const auto data = ClipboardData(format);
    return data && WriteWholeFile(name, *data);
}

bool FileToClipboard(std::string_view name, uint16_t format, bool emptyFirst)
{
    const auto data = ReadWholeFile(name);
    if (!data)
        return false;
    bool done = false;
    if (format == TextClipboardFormat)
        done = InstalledConsoleService() && PutClipboardText(*data);
    else if (Service && format != 0)
        done = Service->SetData(format, *data, emptyFirst);
    // Reached whether or not the clipboard took the data, so a failed transfer also costs the
    // caller the file.
    EraseFileByName(name);
    return done;
}

bool ResolveFileName(std::string& name, std::string_view folder, std::string_view extension, std::string_view prefix,
                     uint16_t format)
{
    if (!IsClipboardName(name)) {
        ExpandFileName(name, folder, extension);
        return false;
    }
    if (!MakeTempFileName(name, prefix)) {
        ErrorCode = NoClipboardFile;
        SetErrorMessage(ClipboardPseudoName());
        // True says only that the pseudo name was given; whether a usable file exists has to be
        // learned from the error state.
        return true;
    }
    // With format 0 the new file is left without clipboard data, as suits a caller that will write
    // to it.
    if (format != 0 && !ClipboardToFile(format, name)) {
        SetError(CannotReadFile, MakeWord(ClipboardPseudoName()));
    }
    return true;
}

}  // namespace kestrando
