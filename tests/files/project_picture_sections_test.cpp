/*
 * Builds small project files in memory and checks finding, replacing and adding pictures in them.
 * A file is a chain of sections, each starting with the offset of the next and a tag byte. Tag 3
 * marks the page picture before the end section and a numbered picture after it, so the position
 * tells them apart. Project writes such files, Tags walks the chain of an edited one, and LongAt
 * reads single offsets back.
 */
#include "files/project_picture_sections.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kestrando {

namespace {

std::string Long(uint32_t n)
{
    return {char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF), char((n >> 24) & 0xFF)};
}

uint32_t LongAt(const std::string& bytes, size_t at)
{
    // Going through uint8_t keeps bytes from 0x80 up from being sign extended into the higher
    // ones.
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

// A header whose image-table offset is imageTable, the sections chained, the end section, then
// the numbered pictures.
std::string Project(const std::vector<std::pair<uint8_t, std::string>>& sections,
                    const std::vector<std::string>& numbered = {}, uint32_t imageTable = 0)
{
    std::string file =
        Long(53) + char(1) + std::string("\x24\x00\x00\x00", 4) + std::string(40, '\0') + Long(imageTable);
    // Offsets count from the start of the file: a section at 53 with a payload of two bytes points
    // to 53 + 5 + 2 = 60.
    for (const auto& [tag, payload] : sections)
        file += Long(uint32_t(file.size() + 5 + payload.size())) + char(tag) + payload;
    file += Long(uint32_t(file.size() + 5)) + char(0);
    for (const std::string& picture : numbered)
        file += Long(uint32_t(file.size() + 5 + picture.size())) + char(3) + picture;
    return file;
}

// The tags of the chain from the header through the numbered pictures; empty when an offset does
// not lead on to the next header or past the end.
std::vector<int> Tags(const std::string& bytes)
{
    std::vector<int> tags;
    for (size_t at = 0; at < bytes.size();) {
        if (bytes.size() - at < 5)
            return {};
        const size_t next = LongAt(bytes, at);
        tags.push_back(bytes[at + 4]);
        // An offset that stays put or goes back would make the walk loop for ever; one equal to
        // the size ends it properly.
        if (next <= at || next > bytes.size())
            return {};
        at = next;
    }
    return tags;
}

TEST(ProjectPictureSections, FindsThePagePictureAndNumberedPictures)
{
    const std::string file = Project({{2, "ab"}, {3, "PAGE"}, {5, "p"}}, {"ONE", "TWO"});
    struct Case {
        unsigned n;
        bool found;
        std::string picture;
    };
    // Picture 0 is the page picture, and the numbers from 1 count those after the end section.
    // Asking for one too many is a plain miss, not damage.
    for (const Case& c : {Case{0, true, "PAGE"}, Case{1, true, "ONE"}, Case{2, true, "TWO"}, Case{3, false, ""}}) {
        const TProjectPictureLookup lookup = FindProjectPicture(file, c.n);
        EXPECT_FALSE(lookup.Damaged) << c.n;
        EXPECT_EQ(lookup.Found, c.found) << c.n;
        EXPECT_EQ(std::string(lookup.Picture), c.picture) << c.n;
    }
    EXPECT_EQ(FindProjectPicture(file, 0).Mask, 0x24);
    EXPECT_FALSE(FindProjectPicture(Project({{5, "p"}}), 0).Found);
}

TEST(ProjectPictureSections, DamageIsNoPicture)
{
    std::string selfPointing = Project({{5, "p"}});
    selfPointing.replace(53, 4, Long(53));
    std::string notHeader = Project({{3, "PAGE"}});
    notHeader[4] = 2;
    // The picture section runs from 53 to 62, so the cut at 60 leaves its offset pointing past the
    // end.
    const std::string shortFile = Project({{3, "PAGE"}}).substr(0, 60);
    std::string strangeNumbered = Project({}, {"ONE"});
    // The last four bytes are the tag and ONE, so this changes the tag of the numbered picture.
    strangeNumbered[strangeNumbered.size() - 4] = 5;
    for (const std::string& file : {selfPointing, notHeader, shortFile, std::string("\x35"), strangeNumbered}) {
        EXPECT_TRUE(FindProjectPicture(file, 1).Damaged);
        EXPECT_FALSE(WithProjectPicture(file, 1, "BMP"));
    }
}

TEST(ProjectPictureSections, NumberedPicturesAreReplacedOrAppended)
{
    const std::string file = Project({{5, "p"}}, {"ONE", "TWO"});
    const auto longer = WithProjectPicture(file, 1, "FIRST ONE");
    ASSERT_TRUE(longer);
    // The new picture is six bytes longer, so the offsets in both numbered sections have to grow
    // by six for the chain to hold.
    EXPECT_EQ(Tags(*longer), (std::vector<int>{1, 5, 0, 3, 3}));
    EXPECT_EQ(std::string(FindProjectPicture(*longer, 1).Picture), "FIRST ONE");
    EXPECT_EQ(std::string(FindProjectPicture(*longer, 2).Picture), "TWO");
    const auto third = WithProjectPicture(file, 3, "THREE");
    ASSERT_TRUE(third);
    EXPECT_EQ(*third, file + Long(uint32_t(file.size() + 10)) + char(3) + "THREE");
    // Only the next free number can be added: with two pictures that is 3, with none it is 1.
    EXPECT_FALSE(WithProjectPicture(file, 4, "FOUR"));
    EXPECT_TRUE(WithProjectPicture(Project({}), 1, "ONE"));
    EXPECT_FALSE(WithProjectPicture(Project({}), 2, "TWO"));
}

TEST(ProjectPictureSections, PagePictureGoesAfterInformationAndMovesTheImageTable)
{
    // The image table at the first section after the information section (offset 53 + 7 + 8).
    const std::string file = Project({{8, "ic"}, {2, "ab"}, {10, "img"}, {5, "p"}}, {"ONE"}, 67);
    // Sections 8 and 2 take seven bytes each, so section 10 starts at 53 + 7 + 7 = 67. The picture
    // goes in right there with 5 + 4 bytes, and the table offset stored at 49 must move on to 76.
    const auto added = WithProjectPicture(file, 0, "PAGE");
    ASSERT_TRUE(added);
    EXPECT_EQ(Tags(*added), (std::vector<int>{1, 8, 2, 3, 10, 5, 0, 3}));
    EXPECT_EQ(uint8_t((*added)[5]), 0x24 | 0x08);
    EXPECT_EQ(LongAt(*added, 49), 67u + 9u);
    EXPECT_EQ((*added)[67 + 9 + 4], 10);
    EXPECT_EQ(std::string(FindProjectPicture(*added, 1).Picture), "ONE");
    const auto replaced = WithProjectPicture(*added, 0, "P");
    ASSERT_TRUE(replaced);
    EXPECT_EQ(std::string(FindProjectPicture(*replaced, 0).Picture), "P");
    // The one-byte picture takes 5 + 1 bytes in place of 9, so the table moves back by three.
    EXPECT_EQ(LongAt(*replaced, 49), 67u + 6u);
    EXPECT_EQ(replaced->size(), added->size() - 3);
}

}  // namespace

}  // namespace kestrando
