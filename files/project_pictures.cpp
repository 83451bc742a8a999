/*
 * Turns a "#" name into a picture number and a project file, then reads or stores that picture as
 * a BMP. Either way the whole file is taken into memory, the section functions find or replace the
 * picture's bytes, and the bitmap functions convert them. InstallProjectPictureHooks puts both
 * entry points into ProjectPictureHooks for callers that go through that table.
 */
#include "files/project_pictures.h"

#include <span>
#include <string>

#include "files/project/project_reader.h"
#include "files/project_picture_sections.h"
#include "graphics/background.h"
#include "graphics/page_size.h"
#include "graphics/project_picture_hooks.h"
#include "interpreter/workspace/logo_options.h"
#include "native/file_access.h"
#include "platform/bitmap_files.h"
#include "platform/codec/byte_streams.h"

namespace kestrando {

namespace {

struct TPictureName {
    unsigned Number = 0;
    std::string File;
};

// False for a name without "#" or without a project to name.
bool ParsePictureName(std::string_view name, TPictureName& parsed)
{
    if (!name.starts_with('#'))
        return false;
    size_t at = 1;
    // Digits after the fourth are passed over but not counted: "#12345x.lgp" gives number 1234 and
    // file "x.lgp". No digits at all leave 0, the page picture.
    for (; at < name.size() && name[at] >= '0' && name[at] <= '9'; ++at)
        if (at <= 4)
            parsed.Number = parsed.Number * 10 + unsigned(name[at] - '0');
    parsed.File = name.substr(at);
    if (parsed.File.empty())
        parsed.File = LastProjectName;
    if (parsed.File.empty())
        return false;
    NormaliseProjectName(parsed.File);
    return true;
}

std::span<const uint8_t> Bytes(std::string_view text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The project's background and page, as a load applies them; false for a page it refuses.
bool ApplyPageSettings(const TProjectSettings& s)
{
    // All limits are tested before the first setting is applied, so a page refused here leaves the
    // background as it was.
    if (!ProjectSettingsValid(s) || s.PageWidth < MinPageSide || s.PageWidth > MaxPageSide ||
        s.PageHeight < MinPageSide || s.PageHeight > MaxPageSide)
        return false;
    // A nonzero BackgroundValue wins, with its top four bits cleared; otherwise Background 5
    // becomes 0x01000005.
    SetBackgroundColour(s.BackgroundValue != 0 ? s.BackgroundValue & 0x0FFFFFFF : 0x01000000u + s.Background);
    return SetPictureSize({s.PageWidth, s.PageHeight, s.Centred == 1, s.Scrollable == 1}) != 0;
}

}  // namespace

int ReadProjectPicture(std::string_view name, bool wholePage, THandle& bitmap)
{
    // Cleared first, so that every early return leaves the caller with no bitmap.
    bitmap = 0;
    TPictureName parsed;
    if (!ParsePictureName(name, parsed))
        return 0;
    const auto bytes = ReadWholeFile(parsed.File);
    if (!bytes || bytes->empty())
        return 0;
    const TProjectPictureLookup lookup = FindProjectPicture(*bytes, parsed.Number);
    if (lookup.Damaged)
        return 0;
    if (!lookup.Found) {
        // The mask must agree that there is no page picture; one that announces a picture the walk
        // did not find gives 0. Settings holds a value here, as only a bad header leaves it unset
        // and that has already returned.
        const bool settingsOnly = wholePage && parsed.Number == 0 && (lookup.Mask & TagBit(TProjectTag::Picture)) == 0;
        return settingsOnly && ApplyPageSettings(*lookup.Settings) ? 1 : 0;
    }
    TMemoryReader reader(Bytes(lookup.Picture));
    bitmap = ReadBmpFile(reader, CorrectBmp != 0);
    return bitmap != 0 ? 1 : 2;
}

bool WriteProjectPicture(std::string_view name, THandle bitmap)
{
    TPictureName parsed;
    if (!ParsePictureName(name, parsed))
        return false;
    const auto bytes = ReadWholeFile(parsed.File);
    if (!bytes)
        return false;
    TMemoryWriter bmp;
    // The bitmap is encoded and the new project built before the file is touched, so a failure in
    // either leaves it unchanged.
    if (WriteBmpFile(bmp, bitmap, MaxBmpColourBits, CompressBmp != 0) == 0)
        return false;
    const std::string_view written(reinterpret_cast<const char*>(bmp.Bytes().data()), bmp.Bytes().size());
    const auto changed = WithProjectPicture(*bytes, parsed.Number, written);
    return changed && WriteFileAtomically(parsed.File, *changed) == 0;
}

void InstallProjectPictureHooks()
{
    ProjectPictureHooks.ReadProjectPicture = ReadProjectPicture;
    ProjectPictureHooks.WriteProjectPicture = WriteProjectPicture;
}

}  // namespace kestrando
