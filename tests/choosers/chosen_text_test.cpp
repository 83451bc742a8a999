/*
 * Checks the functions that turn typed or chosen values into Logo source text. Most tests walk a
 * table of inputs and expected results, while the others compare a few single calls.
 * NormaliseInput and ShortenChosenPath rewrite their string in place, so those loops copy the
 * table entry first; the other functions return new text.
 */
#include "choosers/chosen_text.h"

#include "choosers/angle_chooser.h"

#include <gtest/gtest.h>

namespace kestrando {

namespace {

struct TNormaliseCase {
    uint8_t Kind;
    const char* Typed;
    const char* Written;  // empty: refused
};

constexpr TNormaliseCase NormaliseCases[] = {
    {4, "12", "12"},
    {4, "fifty", "fifty"},
    {4, "12.", "12."},
    {7, "1 2", "1 2"},
    {9, "a b.lgo", "\"a\\ b.lgo"},
    {1, "size", "\"size"},
    {2, "10 20", "[10 20]"},
    {2, "ab cd", "[ab cd]"},
    {2, "a b", "\"a\\ b"},
    {2, "\"x y", "\"x\\ y"},
    {2, "7 8", "7 8"},
    {12, "42", "42"},
    {12, "pen", "\"pen"},
    {12, "a+b", "\"a\\+b"},
    {12, "(x", ""},
    {12, "\"", "\""},
    {12, "\\(x", "\"\\(x"},
    {8, "1 2 3", "[1 2 3]"},
    {8, "[a [b", ""},
    {8, "a b]", ""},
    {5, "[1 2", ""},
    {5, "[1 2]", "[1 2]"},
    {10, "fd 10", "[fd 10]"},
    {4, "(sum 1 2)", "(sum 1 2)"},
    {2, ":my(var)", ":my\\(var\\)"},
    {4, ":a\\ b", ":a\\ b"},
    {2, ":", "\":"},
    {3, "", ""},
};

TEST(NormaliseInput, WritesEachKind)
{
    for (const TNormaliseCase& c : NormaliseCases) {
        std::string text = c.Typed;
        NormaliseInput(text, c.Kind);
        EXPECT_EQ(text, c.Written) << "kind " << int(c.Kind) << ": " << c.Typed;
    }
}

struct TShortenCase {
    const char* Path;
    const char* Folder;
    const char* Extension;
    const char* Shortened;
};

// A path under the folder loses the folder, one elsewhere under the base gets "%" for the base,
// and others stay whole. SOUNDS2 merely begins like SOUNDS, so it counts as outside that folder.
// The extension goes only if it matches, ignoring case.
constexpr TShortenCase ShortenCases[] = {
    {"C:\\LOGO\\IMAGES\\CAT.LGW", "C:\\LOGO\\IMAGES", ".lgw", "cat"},
    {"C:\\LOGO\\MORE\\DOG.LGW", "C:\\LOGO\\IMAGES", ".lgw", "%more\\dog"},
    {"D:\\X\\Y.LGW", "C:\\LOGO\\IMAGES", ".lgw", "d:\\x\\y"},
    {"D:\\X\\Y.BMP", "C:\\LOGO\\IMAGES", ".lgw", "d:\\x\\y.bmp"},
    {"C:\\LOGO\\SOUNDS2\\GONG.WAV", "C:\\LOGO\\SOUNDS", ".wav", "%sounds2\\gong"},
    {"C:\\LOGO\\X.LGO", "", ".lgo", "%x"},
    {"\\home\\u\\logo\\sounds\\chime.wav", "\\home\\u\\logo\\sounds", ".wav", "chime"},
};

TEST(ShortenChosenPath, TakesTheFolderOnlyBeforeABackslash)
{
    for (const TShortenCase& c : ShortenCases) {
        std::string path = c.Path;
        const std::string_view folder = c.Folder;
        // The first seven characters of the drive paths' folders are "C:\LOGO", which serves as
        // the base.
        const std::string_view base = folder.empty() ? std::string_view("C:\\LOGO") : folder.substr(0, 7);
        ShortenChosenPath(path, folder, c.Extension, c.Path[0] == '\\' ? "\\home\\u\\logo" : base);
        EXPECT_EQ(path, c.Shortened) << c.Path;
    }
}

TEST(QuotedChosenPath, EscapesEveryBackslashAndDelimiter)
{
    EXPECT_EQ(QuotedChosenPath("%sounds2\\gong"), "\"%sounds2\\\\gong");
    EXPECT_EQ(QuotedChosenPath("ding erall"), "\"ding\\ erall");
    EXPECT_EQ(QuotedChosenPath("\\a\\b"), "\"\\\\a\\\\b");
    EXPECT_EQ(QuotedChosenPath("x[1]"), "\"x\\[1\\]");
}

TEST(EscapeFaceName, KeepsBlanks)
{
    EXPECT_EQ(EscapeFaceName("DejaVu Sans"), "DejaVu Sans");
    EXPECT_EQ(EscapeFaceName("A[b]~c;d"), "A\\[b\\]\\~c\\;d");
}

}  // namespace

}  // namespace kestrando

namespace kestrando {

TEST(FormatAngle, ThreeDecimalsWithoutTrailingZeros)
{
    // Rounding comes before zeros are stripped: 1.0004 becomes 1.000 and then "1". A value that
    // rounds to zero also loses its minus sign.
    const std::pair<long double, const char*> cases[] = {
        {90, "90"}, {22.5L, "22.5"}, {0, "0"}, {-12.75L, "-12.75"}, {22.25L, "22.25"}, {1.0004L, "1"}, {-0.0001L, "0"},
    };
    for (const auto& [angle, text] : cases)
        EXPECT_EQ(FormatAngle(angle), text) << double(angle);
}

}  // namespace kestrando

namespace kestrando {

TEST(ChosenFileText, EditFileKeepsTheWholePathInLowerCase)
{
    EXPECT_EQ(EditFileText("\\Home\\U\\My Work.LGO"), "\"\\\\home\\\\u\\\\my\\ work.lgo");
}

TEST(ChosenFileText, PicturesAndPagesOfProjects)
{
    const char* base = "\\logo";
    // A leading "#", with or without a number, is kept in front, and the rest is shortened against
    // the projects folder instead of the pictures folder.
    EXPECT_EQ(PictureFileText("\\logo\\pictures\\Sea.bmp", "\\logo\\projects", "\\logo\\pictures", base), "\"sea");
    EXPECT_EQ(PictureFileText("#2\\logo\\projects\\farm.lgp", "\\logo\\projects", "\\logo\\pictures", base),
              "\"#2farm");
    EXPECT_EQ(PictureFileText("#\\logo\\other\\x.lgp", "\\logo\\projects", "\\logo\\pictures", base), "\"#%other\\\\x");
}

}  // namespace kestrando
