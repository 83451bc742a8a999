/*
 * Reads just the leading sections of a project to get its icon, short text, title and description,
 * without touching the workspace. The functions taking a name read the file and pass its bytes to
 * their counterparts, which step past the header with a strict reader and look for an icon or
 * information section directly behind it. Results go to the caller's strings and the returned
 * bitmap.
 */
#include "files/project/project_preview.h"

#include <ctime>
#include <span>
#include <sys/stat.h>

#include "files/project/project_format.h"
#include "files/project/project_icon.h"
#include "files/project/project_reader.h"
#include "files/project/project_section_reader.h"
#include "interpreter/system/date_pictures.h"
#include "native/file_access.h"
#include "native/os_paths.h"
#include "native/profile_strings.h"

namespace kestrando {

namespace {

constexpr std::string_view DefaultShortDate = "dd.mm.yyyy";

// Each pixel is the picture's, ORed with the background where the mask is white.
TDib ComposeMasked(const TDib& picture, const TDib& mask, uint32_t background)
{
    // The copy is marked as not monochrome since the background may bring in colours. Where the
    // mask is white, a black picture pixel turns into the background, while another colour mixes
    // with it. Pixels outside the mask stay as they are.
    TDib composed = picture;
    composed.Mono = false;
    for (int y = 0; y < picture.Height && y < mask.Height; ++y)
        for (int x = 0; x < picture.Width && x < mask.Width; ++x)
            if (mask.At(x, y) != 0)
                composed.Pixels[size_t(y) * size_t(picture.Width) + size_t(x)] |= background & 0xFFFFFF;
    return composed;
}

// The header, then the first section after it; false when the file is not a project.
bool FirstAfterHeader(TProjectReader& reader, uint8_t& tag)
{
    // On success tag holds the section behind the header, already entered and ready to be read.
    return reader.NextSection(tag) && tag == uint8_t(TProjectTag::Header) && reader.NextSection(tag);
}

}  // namespace

std::optional<TDib> ReadProjectPreviewBytes(std::string_view bytes, std::string& caption, uint32_t background, int size)
{
    TProjectReader reader(bytes, false);
    uint8_t tag = 0;
    if (!FirstAfterHeader(reader, tag))
        return std::nullopt;
    std::optional<TDib> preview;
    if (tag == uint8_t(TProjectTag::Icon)) {
        const auto icon = ReadIconSection(reader.Rest());
        if (!icon)
            return std::nullopt;
        const bool large = size == 2 && icon->LargePicture;
        preview = large ? ComposeMasked(*icon->LargePicture, *icon->LargeMask, background)
                        : ComposeMasked(icon->Picture, icon->Mask, background);
        // An icon with no section behind it is still a good preview; the caption then stays as the
        // caller set it.
        if (!reader.NextSection(tag))
            return preview;
    }
    if (tag == uint8_t(TProjectTag::Information)) {
        std::string title;
        std::string shortText;
        // The title is read just to get to the short text that follows it.
        reader.Text(title, false);
        if (reader.InSection())
            reader.Text(shortText, false);
        if (shortText.size() > ReadShortTextLimit)
            shortText.resize(ReadShortTextLimit);
        if (!reader.Damaged && !shortText.empty())
            caption = shortText;
    }
    return preview;
}

// The whole file is read, and a missing one gives nothing and leaves the caption alone.
std::optional<TDib> ReadProjectPreview(std::string_view name, std::string& caption, uint32_t background, int size)
{
    const auto bytes = ReadWholeFile(std::string(name) + ".lgp");
    if (!bytes)
        return std::nullopt;
    return ReadProjectPreviewBytes(*bytes, caption, background, size);
}

bool ReadProjectInfoBytes(std::string_view bytes, std::string& title, std::string& description)
{
    title.clear();
    description.clear();
    TProjectReader reader(bytes, false);
    uint8_t tag = 0;
    if (!FirstAfterHeader(reader, tag))
        return false;
    // The information section may come first or behind one other section, usually the icon. If it
    // is in neither place, the strings stay empty and the result is still true unless the reader
    // met damage.
    if (tag != uint8_t(TProjectTag::Information) &&
        (!reader.NextSection(tag) || tag != uint8_t(TProjectTag::Information)))
        return !reader.Damaged;
    reader.Text(title, false);
    if (reader.InSection()) {
        // The second string is read to get past it and dropped, so a section with two strings
        // yields an empty description.
        reader.Text(description, false);
        description.clear();
        if (reader.InSection())
            reader.Text(description, false);
    }
    return !reader.Damaged;
}

// Unlike ReadProjectPreview, this takes the name with its extension.
bool ReadProjectInfo(std::string_view name, std::string& title, std::string& description, std::string& fileLine)
{
    title.clear();
    description.clear();
    fileLine.clear();
    const auto path = OsPath(name);
    struct stat status { };
    const auto bytes = ReadWholeFile(name);
    if (!path || !bytes || ::stat(path->c_str(), &status) != 0)
        return false;
    // tm counts months from 0 and years from 1900: 4 and 99 stand for May 1999.
    std::tm local{};
    localtime_r(&status.st_mtime, &local);
    const std::string datePicture = GetProfileString("intl", "sShortDate", DefaultShortDate);
    fileLine = std::to_string(bytes->size()) + "    " +
               FormatDate(datePicture, uint16_t(local.tm_mday), uint16_t(local.tm_mon + 1),
                          uint16_t(local.tm_year + 1900), uint8_t(local.tm_wday)) +
               "   " + FormatTime("", local.tm_hour, local.tm_min, local.tm_sec, -1, '.');
    // A damaged project still leaves its file line filled in, though the result is false.
    return ReadProjectInfoBytes(*bytes, title, description);
}

}  // namespace kestrando
