/*
 * Checks the table of primitives as data, without a heap or a word tree. The tests walk
 * PrimitiveCatalogue for its order, codes, kinds and names, compare it with PrimitiveAttributes,
 * which must repeat it row by row, and try the lookups by code. The last test covers
 * IsCodePageUtf8, the check that the names must pass before Utf8ToCodePage converts them.
 */
#include "interpreter/vocabulary/primitive_catalogue.h"
#include "native/code_page_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace kestrando {

namespace {

TEST(PrimitiveCatalogue, CodesAreUniqueAndInTableOrder)
{
    std::set<uint16_t> codes;
    // Lies below the lowest code allowed, so the first row passes the comparison too.
    uint16_t previous = 0;
    for (const TCatalogueEntry& row : PrimitiveCatalogue) {
        // insert reports false for a code that is already in the set.
        EXPECT_TRUE(codes.insert(row.Code).second) << row.Code;
        EXPECT_GE(row.Code, 3);
        EXPECT_LT(row.Code, FirstExtensionCode);
        // By code, with the operators 274 to 285 moved to the end of the 273s.
        bool operatorBlock = row.Code >= 274 && row.Code <= 285;
        if (!operatorBlock && previous >= 274 && previous <= 285) {
            // 286 to 296 are not in use, so the operators can be followed only by 297.
            EXPECT_EQ(row.Code, 297);
        } else {
            EXPECT_GT(row.Code, previous);
        }
        previous = row.Code;
    }
    // The exact total catches a row that was added or dropped without breaking the order.
    EXPECT_EQ(codes.size(), 310u);
    for (uint16_t absent : std::initializer_list<uint16_t>{0, 1, 2, 118, 119, 302, 303})
        EXPECT_FALSE(codes.count(absent)) << absent;
    for (uint16_t code = 286; code <= 296; ++code)
        EXPECT_FALSE(codes.count(code)) << code;
}

TEST(PrimitiveCatalogue, KindsAndOpenInputCounts)
{
    for (const TCatalogueEntry& row : PrimitiveCatalogue) {
        bool constantWord = row.Code >= 267 && row.Code <= 270;
        // Compares two truths, so it fails both when one of the codes 267 to 270 has another kind
        // and when another code has this one.
        EXPECT_EQ(row.Kind == ConstantWordKind, constantWord) << row.Code;
        EXPECT_LE(row.Kind, VariableInputsKind) << row.Code;
        bool open = row.Code == 32 || row.Code == 43 || row.Code == 52 || row.Code == 88;
        // Works in both directions as well: these four codes take an open number of inputs and no
        // other row does.
        EXPECT_EQ(row.Inputs == OpenInputCount, open) << row.Code;
        if (open) {
            EXPECT_EQ(row.Kind, VariableInputsKind) << row.Code;
        }
    }
}

TEST(PrimitiveCatalogue, AttributesMirrorTheRows)
{
    // The loop indexes both tables by the same number, so a difference in length has to stop the
    // test first.
    ASSERT_EQ(PrimitiveAttributes.size(), PrimitiveCatalogue.size());
    for (std::size_t i = 0; i < PrimitiveCatalogue.size(); ++i) {
        // EXPECT_EQ takes references; the braces hand it a copy of the code instead of the member.
        EXPECT_EQ(uint16_t{PrimitiveAttributes[i].Code}, PrimitiveCatalogue[i].Code);
        EXPECT_EQ(PrimitiveAttributes[i].Inputs, PrimitiveCatalogue[i].Inputs);
        EXPECT_EQ(PrimitiveAttributes[i].Kind, PrimitiveCatalogue[i].Kind);
        EXPECT_EQ(PrimitiveAttributes[i].Chooser, PrimitiveCatalogue[i].Chooser);
    }
}

TEST(PrimitiveCatalogue, SpotChecksAgainstThePrimitiveDescriptions)
{
    struct Case {
        uint16_t code;
        uint8_t inputs, kind, chooser;
        const char* english;
        const char* german;
    };
    // The names of a row stand in one text, separated by blanks, with the main name first and its
    // synonyms after it. An empty German text means that the primitive has only English names.
    const Case cases[] = {
        {3, 2, 1, 0x12, "make", "setze"},
        {33, 1, 2, 0xFF, "edit ed", "ed"},
        {69, 1, 2, 0x20, "print pr", "druckezeile dz"},
        {92, 1, 1, 0x20, "first", "erstes er"},
        {129, 2, 1, 0x44, "mod remainder", "modulo mod"},
        {151, 1, 1, 0x40, "forward fd", "vorwärts vw"},
        {157, 0, 1, 0x00, "pencolour pc pencolor", "stiftfarbe sf"},
        {259, 1, 2, 0xC0, "local", "lokal"},
        {270, 0, 0, 0xFF, "codearea", "klickzone"},
        {275, 2, 1, 0xFF, "-", ""},
        {324, 2, 2, 0x12, "let", ""},
        {327, 1, 2, 0xC0, "getbox", ""},
    };
    for (const Case& c : cases) {
        const TPrimitiveInfo* info = FindPrimitiveInfo(PrimitiveAttributes, c.code);
        // Stops here for an unknown code, as the next checks go through the pointer.
        ASSERT_NE(info, nullptr) << c.code;
        EXPECT_EQ(info->Inputs, c.inputs) << c.code;
        EXPECT_EQ(info->Kind, c.kind) << c.code;
        EXPECT_EQ(info->Chooser, c.chooser) << c.code;
        // The attributes carry no names, so these come from the catalogue row with the same code.
        auto row = std::find_if(PrimitiveCatalogue.begin(), PrimitiveCatalogue.end(),
                                [&](const TCatalogueEntry& r) { return r.Code == c.code; });
        EXPECT_EQ(row->English, c.english) << c.code;
        EXPECT_EQ(row->German, c.german) << c.code;
    }
}

TEST(PrimitiveCatalogue, ChooserKindOfCode)
{
    EXPECT_EQ(ChooserKindOfCode(3), 0x12);
    EXPECT_EQ(ChooserKindOfCode(180), 0x9A);
    // 118 has no row and 400 lies outside the table; both give 0. The answer does not tell them
    // from a known primitive, since 157 has chooser 0x00 in its row.
    EXPECT_EQ(ChooserKindOfCode(118), 0);
    EXPECT_EQ(ChooserKindOfCode(400), 0);
}

// Every name converts to the code page; within one language no name is
// given twice; only seven names occur in both languages.
TEST(PrimitiveCatalogue, NamesConvertAndAreUnique)
{
    // One map for each language, from the name in the code page to its code.
    std::map<std::string, uint16_t> byLanguage[2];
    for (const TCatalogueEntry& row : PrimitiveCatalogue) {
        for (uint8_t language : std::initializer_list<uint8_t>{0, 1}) {
            for (std::string_view name : CatalogueNames(row, language)) {
                ASSERT_TRUE(IsCodePageUtf8(name)) << name;
                const std::string text = Utf8ToCodePage(name);
                EXPECT_FALSE(text.empty()) << row.Code;
                // The length is taken after conversion, where a letter such as ä is one byte and
                // not two.
                EXPECT_LE(text.size(), 30u) << name;
                EXPECT_EQ(text.find(' '), std::string::npos) << name;
                // emplace leaves an existing entry alone and reports false, which shows a name
                // given twice in one language.
                EXPECT_TRUE(byLanguage[language].emplace(text, row.Code).second) << name;
            }
        }
    }
    std::map<std::string, std::pair<uint16_t, uint16_t>> shared;
    for (const auto& [name, code] : byLanguage[0])
        if (auto it = byLanguage[1].find(name); it != byLanguage[1].end())
            shared[name] = {code, it->second};
    // The English code comes first, the German one second: er is 5 in English and 92 in German. ed
    // and mod mean the same in both.
    const std::map<std::string, std::pair<uint16_t, uint16_t>> expected = {
        {"ed", {33, 33}},  {"mod", {129, 129}}, {"lt", {152, 72}},   {"er", {5, 92}},
        {"rw", {76, 155}}, {"sh", {70, 159}},   {"setfp", {202, 49}}};
    EXPECT_EQ(shared, expected);
}

TEST(PrimitiveCatalogue, NamelessCodes)
{
    // 68 and 143 have no name in either language; 47 to 50 only German ones.
    for (const TCatalogueEntry& row : PrimitiveCatalogue) {
        bool nameless = row.Code == 68 || row.Code == 143;
        // Only a row with both texts empty counts as nameless, so 47 to 50 pass through their
        // German names.
        EXPECT_EQ(row.English.empty() && row.German.empty(), nameless) << row.Code;
    }
}

TEST(IsCodePageUtf8, AcceptsLatinOneAndRejectsTheRest)
{
    EXPECT_TRUE(IsCodePageUtf8("vorwärts"));
    EXPECT_TRUE(IsCodePageUtf8("vergiß"));
    // U+00FF, the last character of the Latin-1 range.
    EXPECT_TRUE(IsCodePageUtf8("\xC3\xBF"));
    EXPECT_TRUE(IsCodePageUtf8(""));
    EXPECT_FALSE(IsCodePageUtf8("\xC2\x80"));      // a C1 control, not 0x80 of the code page
    EXPECT_FALSE(IsCodePageUtf8("\xE2\x82\xAC"));  // outside the Latin-1 range
    EXPECT_FALSE(IsCodePageUtf8("\xC3"));          // cut sequence
    // A lead byte followed by a letter where a continuation byte belongs.
    EXPECT_FALSE(IsCodePageUtf8("\xC3z"));
}

}  // namespace

}  // namespace kestrando
