/*
 * Turns icon sections into bitmaps and produces the icon payload that a project is saved with.
 * Bitmaps lie one after another in the payload, so a single reader runs through them, picture
 * before mask. ProjectIcon holds the raw payload of the loaded project's icon and takes precedence
 * over a thumbnail made from the page; the hook tells the main window when that icon is dropped.
 */
#include "files/project/project_icon.h"

#include <span>

#include "files/project/project_format.h"
#include "files/project/project_reader.h"

namespace kestrando {

std::string ProjectIcon;
TProjectIconHooks ProjectIconHooks;

namespace {

constexpr int ThumbnailSide = 32;

std::optional<TDib> ReadBitmap(TMemoryReader& in)
{
    TDibReadOptions options;
    options.MaxPixels = MaxProjectBitmapPixels;
    return ReadDib(in, options);
}

// The reader looks at the caller's bytes without copying them, so they must outlive it.
TMemoryReader ReaderOf(std::string_view bytes)
{
    return TMemoryReader(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

void AppendDib(std::string& bytes, const TDib& dib)
{
    TMemoryWriter out;
    WriteDib(out, dib);
    bytes.append(reinterpret_cast<const char*>(out.Bytes().data()), out.Bytes().size());
}

// The page squeezed to the thumbnail's side, each pixel the page's nearest one.
TDib Thumbnail(const TDib& page)
{
    TDib small{ThumbnailSide, ThumbnailSide, false, std::vector<uint32_t>(size_t(ThumbnailSide * ThumbnailSide))};
    // Integer division picks the source pixel: on a page 640 wide, x = 1 reads column 20 and x =
    // 31 reads column 620, so the index stays below the width.
    for (int y = 0; y < ThumbnailSide; ++y)
        for (int x = 0; x < ThumbnailSide; ++x)
            small.Pixels[size_t(y * ThumbnailSide + x)] =
                page.At(x * page.Width / ThumbnailSide, y * page.Height / ThumbnailSide);
    return small;
}

}  // namespace

std::optional<TProjectIcon> ReadIconSection(std::string_view payload)
{
    TMemoryReader in = ReaderOf(payload);
    TProjectIcon icon;
    auto picture = ReadBitmap(in);
    auto mask = picture ? ReadBitmap(in) : std::nullopt;
    if (!mask)
        return std::nullopt;
    icon.Picture = std::move(*picture);
    icon.Mask = std::move(*mask);
    // Nothing left after the first pair is a complete icon. Any further byte commits the payload
    // to a full second pair.
    if (in.Left() == 0)
        return icon;
    picture = ReadBitmap(in);
    mask = picture ? ReadBitmap(in) : std::nullopt;
    if (!mask)
        return std::nullopt;
    icon.LargePicture = std::move(picture);
    icon.LargeMask = std::move(mask);
    return icon;
}

std::string IconToWrite(const std::function<std::string_view()>& pageBmp)
{
    if (!ProjectIcon.empty())
        return ProjectIcon;
    const std::string_view bmp = pageBmp();
    if (bmp.empty())
        return {};
    TMemoryReader in = ReaderOf(bmp);
    const auto page = ReadBitmap(in);
    if (!page)
        return {};
    std::string bytes;
    AppendDib(bytes, Thumbnail(*page));
    // The mask is all zero, so no part of the thumbnail is transparent.
    AppendDib(bytes, TDib{ThumbnailSide, ThumbnailSide, true, std::vector<uint32_t>(ThumbnailSide * ThumbnailSide)});
    return bytes;
}

void ForgetProjectIcon()
{
    if (ProjectIcon.empty())
        return;
    ProjectIcon.clear();
    if (ProjectIconHooks.Show)
        ProjectIconHooks.Show(nullptr);
}

}  // namespace kestrando
