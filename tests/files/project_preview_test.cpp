/*
 * Checks the icon, texts and file details read from project files that the helpers build byte by
 * byte. Texts are stored as a count byte and characters, icons as a colour bitmap followed by its
 * mask. The two in-memory tests run tables of whole and broken files, with the out values filled
 * beforehand so that untouched and emptied ones can be told apart. The last test reads a real file
 * and needs its environment set before the profile is reloaded.
 */
#include "files/project/project_preview.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <utime.h>

#include <QTemporaryDir>

#include "native/profile_strings.h"
#include "platform/codec/dib.h"

namespace kestrando {

namespace {

std::string Long(uint32_t n)
{
    return {char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF), char((n >> 24) & 0xFF)};
}

// The header with 40 bytes of settings, the sections (tag, payload) chained in order, the end.
std::string ProjectFile(const std::vector<std::pair<uint8_t, std::string>>& sections)
{
    std::string file = Long(53) + char(1) + std::string(4, '\0') + std::string(40, '\0') + Long(0);
    for (const auto& [tag, payload] : sections)
        file += Long(uint32_t(file.size() + 5 + payload.size())) + char(tag) + payload;
    return file + Long(uint32_t(file.size() + 5)) + char(0);
}

std::string Counted(const std::string& text) { return char(text.size()) + text; }

std::string Bmp(const TDib& dib)
{
    TMemoryWriter out;
    WriteDib(out, dib);
    return {reinterpret_cast<const char*>(out.Bytes().data()), out.Bytes().size()};
}

// A picture of side n in one colour and a mask white (transparent) in its left column only.
std::string IconPair(int n, uint32_t colour)
{
    TDib picture{n, n, false, std::vector<uint32_t>(size_t(n * n), colour)};
    TDib mask{n, n, true, std::vector<uint32_t>(size_t(n * n), 0)};
    // Pixels are stored row by row, so y * n is the left pixel of row y. The picture is black just
    // where the mask is white.
    for (int y = 0; y < n; ++y) {
        picture.Pixels[size_t(y * n)] = 0;
        mask.Pixels[size_t(y * n)] = 0xFFFFFF;
    }
    return Bmp(picture) + Bmp(mask);
}

// An 8-bit run-length BMP of side n whose only code ends the bitmap: a few bytes for many pixels.
std::string RunLengthBmp(uint32_t n)
{
    // The pixel data starts at 58, after 14 + 40 header bytes and one palette entry of 4. Literals
    // with zero bytes need their length given, or they would end at the first one.
    std::string bmp = "BM" + Long(64) + Long(0) + Long(58) + Long(40) + Long(n) + Long(n) +
                      std::string("\x01\0\x08\0", 4) + Long(1) + Long(2) + Long(0) + Long(0) + Long(1) + Long(0);
    return bmp + Long(0x00FF0000) + std::string("\0\x01", 2);
}

TEST(ProjectPreview, IconOverTheBackgroundAndShortText)
{
    const std::string info = Counted("Turtle race") + Counted("Race") + Counted("All about it");
    const std::string small = IconPair(4, 0x112233);
    const std::string large = IconPair(8, 0x445566);
    struct Case {
        std::string file;
        int size;
        int side;         // 0: no bitmap
        uint32_t colour;  // of the opaque pixels
        std::string caption;
    };
    // Size 1 takes the first pair, size 2 the second, or the first when it is alone. A section 6
    // ahead of the information ends the search, so the caption stays. A damaged icon gives up the
    // caption too, even when the large pair is cut and the small one was asked for. Captions are
    // cut to ten characters. The last two files are equally short, so it is the stated side that
    // lets 2048 pass and 2049 fail.
    const Case cases[] = {
        {ProjectFile({{8, small}, {2, info}}), 1, 4, 0x112233, "Race"},
        {ProjectFile({{8, small + large}, {2, info}}), 2, 8, 0x445566, "Race"},
        {ProjectFile({{8, small + large}, {2, info}}), 1, 4, 0x112233, "Race"},
        {ProjectFile({{8, small}}), 2, 4, 0x112233, "kept"},
        {ProjectFile({{2, info}}), 1, 0, 0, "Race"},
        {ProjectFile({{2, Counted("Title") + Counted("")}}), 1, 0, 0, "kept"},
        {ProjectFile({{2, Counted("Title") + Counted("Much too long")}}), 1, 0, 0, "Much too l"},
        {ProjectFile({{6, info}, {2, info}}), 1, 0, 0, "kept"},
        {ProjectFile({{8, small.substr(0, small.size() - 3)}, {2, info}}), 1, 0, 0, "kept"},
        {ProjectFile({{8, small + large.substr(0, 60)}, {2, info}}), 1, 0, 0, "kept"},
        {ProjectFile({{8, "BM"}}).substr(0, 60), 1, 0, 0, "kept"},
        {"", 1, 0, 0, "kept"},
        {ProjectFile({{8, RunLengthBmp(2048) + RunLengthBmp(2048)}}), 1, 2048, 0, "kept"},
        {ProjectFile({{8, RunLengthBmp(2049) + RunLengthBmp(2049)}}), 1, 0, 0, "kept"},
    };
    for (const Case& c : cases) {
        std::string caption = "kept";
        const auto preview = ReadProjectPreviewBytes(c.file, caption, 0x0000C0, c.size);
        EXPECT_EQ(caption, c.caption);
        if (c.side == 0) {
            EXPECT_FALSE(preview);
            continue;
        }
        ASSERT_TRUE(preview);
        EXPECT_EQ(preview->Width, c.side);
        if (c.colour == 0)
            continue;
        // In row 1 the mask is white at column 0, where the background shows, and black from
        // column 1 on.
        EXPECT_EQ(preview->At(0, 1), 0x0000C0u);
        EXPECT_EQ(preview->At(1, 1), c.colour);
    }
}

TEST(ProjectPreview, TitleAndDescription)
{
    const std::string icon = IconPair(4, 0x112233);
    struct Case {
        std::string file;
        bool read;
        std::string title;
        std::string description;
    };
    // The fields are title, short text and description; those missing at the end of the section
    // read as empty and still count as success. The stray 0x78 is a count of 120 with no text
    // behind it, so reading fails but keeps the title already read. The cut at 58 leaves a section
    // header without its payload.
    const Case cases[] = {
        {ProjectFile({{2, Counted("Spirals") + Counted("Spi") + Counted("Round and round")}}), true, "Spirals",
         "Round and round"},
        {ProjectFile({{2, Counted("Spirals") + Counted("Spi")}}), true, "Spirals", ""},
        {ProjectFile({{2, Counted("Spirals")}}), true, "Spirals", ""},
        {ProjectFile({{8, icon}, {2, Counted("Second") + Counted("") + Counted("Text")}}), true, "Second", "Text"},
        {ProjectFile({{8, icon}, {6, ""}, {2, Counted("Third")}}), true, "", ""},
        {ProjectFile({{2, Counted("Broken") + "\x78"}}), false, "Broken", ""},
        {ProjectFile({{2, Counted("Spirals")}}).substr(0, 58), false, "", ""},
        {std::string(60, '\x02'), false, "", ""},
    };
    for (const Case& c : cases) {
        std::string title = "old";
        std::string description = "old";
        EXPECT_EQ(ReadProjectInfoBytes(c.file, title, description), c.read) << c.title;
        // Both texts lose their old value even when reading fails.
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(description, c.description);
    }
}

TEST(ProjectPreview, FileLineHasSizeDateAndTime)
{
    QTemporaryDir folder;
    const std::string intl = folder.filePath("win.ini").toStdString();
    std::ofstream(intl) << "[intl]\nsShortDate=yyyy/MM/dd\n";
    setenv("KESTRANDO_INTL", intl.c_str(), 1);
    setenv("TZ", "UTC", 1);
    tzset();
    // Has to follow the setenv, so that the date format just written is the one in use.
    ReloadProfile();
    const std::string file = folder.filePath("plan.lgp").toStdString();
    const std::string bytes = ProjectFile({{2, Counted("Plan") + Counted("P") + Counted("Details")}});
    std::ofstream(file, std::ios::binary) << bytes;
    const utimbuf when{1772719629, 1772719629};  // 2026-03-05 14:07:09 UTC
    // Writing sets the modification time, so the fixed one can be given only now; the unnamed
    // stream above closed at the end of its statement.
    ASSERT_EQ(utime(file.c_str(), &when), 0);
    std::string title, description, line;
    EXPECT_TRUE(ReadProjectInfo(file, title, description, line));
    EXPECT_EQ(title, "Plan");
    EXPECT_EQ(description, "Details");
    EXPECT_EQ(line, std::to_string(bytes.size()) + "    2026/03/05   14:07:09");
    EXPECT_FALSE(ReadProjectInfo(folder.filePath("none.lgp").toStdString(), title, description, line));
    // A missing file empties the line left by the call before.
    EXPECT_EQ(line, "");
    unsetenv("KESTRANDO_INTL");
    // The folder with win.ini goes away with the test, so the profile is read again without it.
    ReloadProfile();
}

}  // namespace

}  // namespace kestrando
