/*
 * Checks how interface texts, menus and error messages are found by number, and how the
 * clipboard's name is recognised. Small tables parsed from literals pin down the parser and the
 * grouping of error entries; the built-in table is then tried through the same kind of lookup. The
 * result buffers of UiString and the lists of answerers are shared by the whole process, so a test
 * that adds answerers must take them out again.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "texts/clipboard_name.h"
#include "texts/error_texts.h"
#include "texts/ui_strings.h"
#include "texts/ui_text_table.h"

namespace kestrando {

namespace {

// Results rotate through three buffers, so a pointer stays good for two more calls and the third
// one overwrites it. A caller that needs a text for longer must copy it, as firstText does.
TEST(UiStrings, FourthCallOverwritesTheFirstResult)
{
    InitUiTexts();
    const char* first = UiString(300);
    const std::string firstText = first;
    const char* second = UiString(301);
    const char* third = UiString(302);
    EXPECT_EQ(firstText, "January");
    EXPECT_STREQ(second, "February");
    EXPECT_STREQ(third, "March");
    const char* fourth = UiString(303);
    // For two char pointers EXPECT_EQ compares addresses, which proves that the buffer is reused;
    // the next line compares the characters.
    EXPECT_EQ(first, fourth);
    EXPECT_STREQ(first, "April");
}

// Only the low byte of a message code counts, and the text is looked up at 400 plus that byte: 260
// is 256 + 4 and gives text 404, 300 is 256 + 44 and gives 444. A number without a text yields an
// empty string, not null.
TEST(UiStrings, MessageTextsWrapAtTheLowByte)
{
    const std::string viaMessage = MessageText(260);
    EXPECT_EQ(viaMessage, UiString(404));
    EXPECT_EQ(viaMessage, "Kestrando");
    EXPECT_EQ(std::string(MessageText(300)), std::string(UiString(444)));
    EXPECT_EQ(MessageString(4), "Kestrando");
    EXPECT_STREQ(UiString(9999), "");
}

TEST(UiStrings, BufferFormCutsAtItsCapacity)
{
    // The capacity passed below is 4 and does not count the closing zero, so the buffer needs one
    // byte more.
    char buffer[5];
    EXPECT_STREQ(UiString(301, buffer, 4), "Febr");
    // The result is the number of characters stored. A missing text returns 0 and still empties
    // the buffer, so the "Jan" of the call before does not linger.
    EXPECT_EQ(LoadUiString(312, buffer, 4), 3u);
    EXPECT_STREQ(buffer, "Jan");
    EXPECT_EQ(LoadUiString(9999, buffer, 4), 0u);
    EXPECT_STREQ(buffer, "");
}

// One blank separates number and text, and whatever follows it is kept, even a blank at the end.
// Quotes protect leading blanks and are themselves removed. A number standing alone is an entry
// with empty text, which differs from a number that is absent, such as 13.
TEST(UiTextTable, ParsesTextsQuotesAndTheCodePage)
{
    const UiTextTable table = UiTextTable::Parse("# comment\n"
                                                 "10 plain text \n"
                                                 "11 \" blanks kept \"\n"
                                                 "12\n"
                                                 "14 ü€\n");
    EXPECT_EQ(table.Find(10).value(), "plain text ");
    EXPECT_EQ(table.Find(11).value(), " blanks kept ");
    EXPECT_EQ(table.Find(12).value(), "");
    EXPECT_FALSE(table.Find(13).has_value());
    // The UTF-8 source is converted to one byte per character in Windows-1252, where ü is FC and
    // the euro sign is 80.
    EXPECT_EQ(table.Find(14).value(), "\xFC\x80");
    EXPECT_FALSE(table.Find(9).has_value());
    EXPECT_FALSE(table.Find(15).has_value());
}

// A menu is stored as a flat list of records. A popup opens a level and its "end" becomes an
// MF_END record, while the "end" that closes the menu itself leaves none, so the last record here
// is item 3. Menu names are found whatever their case, and a written \t turns into a real tab.
TEST(UiTextTable, MenusKeepPopupNestingAndFlags)
{
    const UiTextTable table = UiTextTable::Parse("menu Main\n"
                                                 "  popup &File\n"
                                                 "    item 1 +checked &Open\\tF3\n"
                                                 "    separator\n"
                                                 "    popup &More\n"
                                                 "      item 2 +grayed Deep\n"
                                                 "    end\n"
                                                 "  end\n"
                                                 "  item 3 Last\n"
                                                 "end\n");
    const UiMenu* menu = table.FindMenu("MAIN");
    ASSERT_NE(menu, nullptr);
    struct Expected {
        uint16_t command;
        uint16_t flags;
        std::string_view text;
    };
    const Expected expected[] = {
        {0, MF_POPUP, "&File"}, {1, MF_CHECKED, "&Open\tF3"},
        {0, MF_SEPARATOR, ""},  {0, MF_POPUP, "&More"},
        {2, MF_GRAYED, "Deep"}, {0, MF_END, ""},
        {0, MF_END, ""},        {3, 0, "Last"},
    };
    // Must stop the test on a mismatch, since the loop indexes both lists by the expected size.
    ASSERT_EQ(menu->records.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(menu->records[i].command, expected[i].command) << i;
        EXPECT_EQ(menu->records[i].flags, expected[i].flags) << i;
        EXPECT_EQ(menu->records[i].text, expected[i].text) << i;
    }
    EXPECT_EQ(table.FindMenu("other"), nullptr);
}

// Entries: 0/1 the generic pair; group 1 with two details; an empty group 2;
// group 3 closed by an entry that holds more than the "@".
const char* const kErrorFixture = "601 generic\n"
                                  "602 generic detail\n"
                                  "603 one\n"
                                  "604 one-a\n"
                                  "605 one-b\n"
                                  "606 @\n"
                                  "607 @\n"
                                  "608 three\n"
                                  "609 three-a\n"
                                  "610 @ three-rest\n";
// Counts the entries after the first one, 601, so the last entry is 601 + 9 = 610.
constexpr uint16_t FixtureCount = 9;

// The low byte of a code picks the group and the high byte the detail within it, counted from 0.
// For 0x0101 that is group 1, detail 1: the group starts at 603, its details at 604, so the answer
// is 605, "one-b". A detail number past the end lands on the closing entry: a bare "@" means no
// detail, and anything longer is returned whole. An unknown or empty group falls back to the
// generic pair.
TEST(ErrorTexts, GroupRules)
{
    const UiTextTable table = UiTextTable::Parse(kErrorFixture);
    struct Case {
        uint16_t code;
        uint16_t count;
        const char* templ;
        const char* detail;  // nil: no detail
    };
    const Case cases[] = {
        {0x0001, FixtureCount, "one", "one-a"},
        {0x0101, FixtureCount, "one", "one-b"},
        {0x0501, FixtureCount, "one", nullptr},               // past the last detail, bare "@"
        {0x0000, FixtureCount, "one", "one-a"},               // group 0 is group 1
        {0x0002, FixtureCount, "generic", "generic detail"},  // empty group
        {0x0003, FixtureCount, "three", "three-a"},
        {0x0703, FixtureCount, "three", "@ three-rest"},      // the closing entry as detail
        {0x0704, FixtureCount, "generic", "generic detail"},  // one past the last group
        {0x0309, FixtureCount, "generic", "generic detail"},  // far beyond it
        {0x0003, 0, "generic", "generic detail"},             // no count: groups from 2 up not found
        {0x0101, 0, "one", "one-b"},
    };
    for (const Case& c : cases) {
        const TErrorText texts = LookupErrorEntries(table, c.count, c.code);
        EXPECT_STREQ(texts.Template, c.templ) << c.code << " count " << c.count;
        if (c.detail)
            EXPECT_STREQ(texts.Detail, c.detail) << c.code;
        else
            EXPECT_EQ(texts.Detail, nullptr) << c.code;
    }
}

// Ties the built-in texts to the codes in use. With the high byte as the detail, 770 is 3 * 256 +
// 2 and 6146 is 24 * 256 + 2, so both share the template of group 2 and differ only in the detail.
// Codes 33 and 49 have no text of their own and get the generic pair.
TEST(ErrorTexts, BuiltInGroupsFollowTheErrorCodes)
{
    InitErrorTexts();
    const UiTextTable& table = BuiltInUiTexts();
    // The count must match the table exactly: the last entry counted is the "@" that closes the
    // last group, and nothing may follow it. Adding a text without raising the count fails here.
    ASSERT_TRUE(table.Find(601 + ErrorTextCount).has_value());
    EXPECT_FALSE(table.Find(602 + ErrorTextCount).has_value());
    EXPECT_EQ(table.Find(601 + ErrorTextCount).value(), "@");
    struct Case {
        uint16_t code;
        const char* templ;
        const char* detail;
    };
    const Case cases[] = {
        {4, "I don't know how to #h", nullptr},
        {770, "#p does not like #h as input", "The list is empty."},
        {6146, "#p does not like #h as input", "The array is empty."},
        {1040, "#p cannot be used here", "END only closes a definition."},
        {25, "Stopped", nullptr},
        {1306, "#p cannot use the file #h", "The file does not hold that many phases."},
        {811, "#h cannot be erased", "A primitive cannot be erased."},
        {48, "The device reports: #h", nullptr},
        {33, "#p reports error #N", "This error has no message of its own."},
        {49, "#p reports error #N", "This error has no message of its own."},
    };
    for (const Case& c : cases) {
        TErrorText texts;
        LookupErrorMessage(texts, c.code);
        EXPECT_STREQ(texts.Template, c.templ) << c.code;
        if (c.detail)
            EXPECT_STREQ(texts.Detail, c.detail) << c.code;
        else
            EXPECT_EQ(texts.Detail, nullptr) << c.code;
    }
}

// Answerers are asked before the built-in texts, and one that returns false passes the code on.
TEST(ErrorTexts, AnswerersComeFirst)
{
    InitUiTexts();
    InitErrorTexts();
    ErrorRecordAnswerers.push_back([](TErrorText& texts, uint16_t code) {
        if (code != 300)
            return false;
        texts = {"module text", nullptr};
        return true;
    });
    ErrorTitleAnswerers.push_back([](const char*& title, uint8_t kind) {
        // Set even for kinds that are then declined. The check of kind 4 below shows that such a
        // title is not used.
        title = "module title";
        return kind == 9;
    });
    TErrorText texts;
    LookupErrorMessage(texts, 300);
    EXPECT_STREQ(texts.Template, "module text");
    LookupErrorMessage(texts, 4);
    EXPECT_STREQ(texts.Template, "I don't know how to #h");
    EXPECT_STREQ(GetErrorTitle(9), "module title");
    EXPECT_STREQ(GetErrorTitle(4), "Error: ");
    // Both lists are global, so an answerer left behind would also serve the tests that run later
    // in this process.
    ErrorRecordAnswerers.clear();
    ErrorTitleAnswerers.clear();
}

// Entries 0 and 16 are null, so code that prints a label has to check for that first.
TEST(ErrorTexts, InputKindLabels)
{
    InitErrorTexts();
    EXPECT_EQ(InputKindLabels[0], nullptr);
    EXPECT_STREQ(InputKindLabels[4], "Number:");
    EXPECT_EQ(InputKindLabels[16], nullptr);
}

// The whole name has to match; a longer file name, a mere beginning and the empty name are all
// refused.
TEST(ClipboardName, AnyMixOfCase)
{
    for (const char* name : {"clipboard", "CLIPBOARD", "ClipBoard"})
        EXPECT_TRUE(IsClipboardName(name)) << name;
    for (const char* name : {"clipboard.lgo", "clip", ""})
        EXPECT_FALSE(IsClipboardName(name)) << name;
}

}  // namespace

}  // namespace kestrando
