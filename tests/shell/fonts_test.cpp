/*
 * Checks how faces, character sets, point sizes and cell measures come out of the font code,
 * mostly against a catalog of faces that the test installs itself, so the fonts of the machine do
 * not decide the result. The catalog and TryAltFonts are global, and the fixture resets both
 * around each test. Where InitFonts is tested with a catalog, the faces go in first, because the
 * character sets it chooses depend on them.
 */
#include <gtest/gtest.h>

#include <map>

#include "interpreter/workspace/logo_options.h"
#include "tests/shell/shell_test_support.h"
#include "windows/fonts.h"

namespace kestrando {

namespace {

// Faces the tests install, each with its character sets.
class TTestCatalog : public FontCatalog {
public:
    explicit TTestCatalog(std::vector<std::pair<std::string, std::vector<uint8_t>>> faces)
    {
        for (auto& [face, sets] : faces) {
            names_.push_back(face);
            sets_[face] = sets;
        }
    }
    const std::vector<std::string>& Families() const override { return names_; }
    // The lookup is by exact spelling and at() throws for an unlisted family, so a request for "g"
    // has to be matched to the listed "G" before it gets here.
    std::vector<uint8_t> CharSets(const std::string& family) const override { return sets_.at(family); }

private:
    std::vector<std::string> names_;
    std::map<std::string, std::vector<uint8_t>> sets_;
};

class Fonts : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell_test::EnsureApplication();
        TryAltFonts = 1;
    }
    void TearDown() override
    {
        SetFontCatalog(nullptr);
        TryAltFonts = 1;
    }
    static void Install(std::vector<std::pair<std::string, std::vector<uint8_t>>> faces)
    {
        SetFontCatalog(std::make_unique<TTestCatalog>(std::move(faces)));
    }
};

struct TResolveCase {
    const char* face;
    uint8_t charSet;
    uint8_t tryAlt;
    bool found;
    const char* resolvedFace;
    uint8_t resolvedSet;
};

TEST_F(Fonts, ResolveFontFaceTriesTheRegionalNameThenTheDefaultSet)
{
    Install({{"F", {ANSI_CHARSET}},
             {"F CE", {EASTEUROPE_CHARSET}},
             {"G", {ANSI_CHARSET, EASTEUROPE_CHARSET}},
             {"H", {RUSSIAN_CHARSET}}});
    // For "F" in the East European set the regional "F CE" is found. For "g ce" the suffix is
    // dropped, as G has the set itself, and the caller's lower case stays. With tryAlt 0 the name
    // F is kept and the set falls back to ANSI. An unknown face gives false and DEFAULT_CHARSET.
    const TResolveCase cases[] = {
        {"F", EASTEUROPE_CHARSET, 1, true, "F CE", EASTEUROPE_CHARSET},
        {"g ce", EASTEUROPE_CHARSET, 1, true, "g", EASTEUROPE_CHARSET},
        {"f", ANSI_CHARSET, 1, true, "f", ANSI_CHARSET},
        {"F", EASTEUROPE_CHARSET, 0, true, "F", ANSI_CHARSET},
        {"Missing", EASTEUROPE_CHARSET, 0, false, "Missing", DEFAULT_CHARSET},
        {"Missing", EASTEUROPE_CHARSET, 1, false, "Missing", DEFAULT_CHARSET},
        {"H", DEFAULT_CHARSET, 1, true, "H", RUSSIAN_CHARSET},
        {"F", RUSSIAN_CHARSET, 1, true, "F", ANSI_CHARSET},
    };
    for (const TResolveCase& c : cases) {
        TryAltFonts = c.tryAlt;
        // ResolveFontFace changes both arguments in place, so each case works on its own copies.
        std::string face = c.face;
        uint8_t charSet = c.charSet;
        EXPECT_EQ(ResolveFontFace(face, charSet), c.found) << c.face;
        EXPECT_EQ(face, c.resolvedFace) << c.face;
        EXPECT_EQ(charSet, c.resolvedSet) << c.face;
    }
}

TEST_F(Fonts, CharsetHasFacesAsksEveryFamily)
{
    Install({{"A", {ANSI_CHARSET}}, {"B", {RUSSIAN_CHARSET}}});
    EXPECT_TRUE(CharsetHasFaces(ANSI_CHARSET));
    EXPECT_TRUE(CharsetHasFaces(RUSSIAN_CHARSET));
    EXPECT_FALSE(CharsetHasFaces(EASTEUROPE_CHARSET));
}

TEST_F(Fonts, InitFontsSetsTheCharacterSetsOfTheNewLook)
{
    Install({{"A", {ANSI_CHARSET}}});
    // A value other than ANSI_CHARSET, so the check below proves that InitFonts wrote it.
    TrueTypeCharSet = 1;
    InitFonts();
    EXPECT_EQ(TryAltFonts, 0);
    EXPECT_EQ(TrueTypeCharSet, ANSI_CHARSET);
    EXPECT_EQ(FontCharSet, ANSI_CHARSET);
    EXPECT_EQ(FontCharset(FixedFont), ANSI_CHARSET);

    Install({{"C", {RUSSIAN_CHARSET}}});
    InitFonts();
    EXPECT_EQ(FontCharSet, DEFAULT_CHARSET);
}

TEST_F(Fonts, ACopyInAnotherSetIsMadeOnlyWhenAFaceHasIt)
{
    Install({{"A", {ANSI_CHARSET}}, {"B", {RUSSIAN_CHARSET}}});
    InitFonts();
    THandle copy = 0;
    // False means that no new font was made and copy is just the source handle.
    EXPECT_FALSE(CopyFontWithCharset(copy, SystemFont, ANSI_CHARSET));
    EXPECT_EQ(copy, SystemFont);
    EXPECT_TRUE(CopyFontWithCharset(copy, SystemFont, RUSSIAN_CHARSET));
    EXPECT_NE(copy, SystemFont);
    EXPECT_EQ(FontCharset(copy), RUSSIAN_CHARSET);
    EXPECT_FALSE(CopyFontWithCharset(copy, SystemFont, EASTEUROPE_CHARSET));
    EXPECT_EQ(copy, SystemFont);
}

TEST_F(Fonts, PointsToPixelsHoldsLargeSizes)
{
    EXPECT_EQ(PointsToPixels(12), 16);
    EXPECT_EQ(PointsToPixels(342), 456);
    // 30000 * 4 / 3 = 40000, which no longer fits a signed 16-bit number.
    EXPECT_EQ(PointsToPixels(30000), 40000);
    EXPECT_EQ(PointsToPixels(-9), -12);
}

TEST_F(Fonts, CellSizeWithAndWithoutLeading)
{
    InitFonts();
    const TPoint with = GetFontCellSize(FixedFont, true);
    const TPoint without = GetFontCellSize(FixedFont, false);
    EXPECT_GT(with.X, 0);
    EXPECT_GE(with.Y, without.Y);
    EXPECT_GT(without.Y, 0);
}

}  // namespace

}  // namespace kestrando
