#pragma once
// The clipboard as files: clipboard data of a format is copied into a
// temporary file that the ordinary file readers read, and a file that a
// writer produced is put on the clipboard. Text goes through the console
// service; the other formats through the clipboard service that the windows
// side installs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrando {

// The clipboard's text format.
constexpr uint16_t TextClipboardFormat = 1;

// The clipboard's registered formats, filled in by the windows side.
struct TClipboardService {
    virtual ~TClipboardService() = default;
    // The number of a registered format of that name; 0 when it cannot be had.
    virtual uint16_t RegisterFormat(std::string_view name) = 0;
    // The clipboard's data of the format; nothing when it holds none or
    // cannot be opened.
    virtual std::optional<std::string> GetData(uint16_t format) = 0;
    // Puts the data on the clipboard, emptying it first when asked; false
    // when the clipboard cannot be opened or does not take the data.
    virtual bool SetData(uint16_t format, std::string_view data, bool emptyFirst) = 0;
};

// nullptr removes it.
void InstallClipboardService(TClipboardService* service);

// The registered formats "LOGOPROJECT" and "lgw"; 0 before registration.
extern uint16_t ProjectClipboardFormat;
extern uint16_t LgwClipboardFormat;
// Registers "LOGOPROJECT" (start-up, once).
void RegisterProjectClipboardFormat();
// Registers "lgw" (start-up, once).
void RegisterLgwClipboardFormat();

// Temporary-file prefixes.
inline constexpr std::string_view ImageTempPrefix = "LGW";
inline constexpr std::string_view ProjectTempPrefix = "LGP";

// Writes the clipboard's data of the format into the file (created or
// truncated); false when there is none or any step fails.
bool ClipboardToFile(uint16_t format, std::string_view name);
// Puts the whole file on the clipboard in the format (emptying it first when
// asked); the file is deleted afterwards once it could be opened.
bool FileToClipboard(std::string_view name, uint16_t format, bool emptyFirst);

// For the clipboard pseudo name: name becomes a new temporary file (error 2309
// when none can be made) that holds the clipboard's data of the format when
// it is not 0 (error 1050 naming the pseudo name when that fails); answers
// true. Any other name is expanded (ExpandFileName) and the answer is false.
bool ResolveFileName(std::string& name, std::string_view folder, std::string_view extension, std::string_view prefix,
                     uint16_t format);

// The clipboard pseudo name as the messages write it (message text 130).
std::string ClipboardPseudoName();

}  // namespace kestrando
