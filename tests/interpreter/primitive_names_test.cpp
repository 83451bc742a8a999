/*
 * Checks how the names of primitives are put into the word tree and follow the language. The
 * fixture builds heap, words, tree and names in that order and ends with the English names in
 * place. Tests then call SetPrimitiveLanguage or AddPrimitiveNames and look at the symbols,
 * keyword tables and globals such as NameLanguage and WorkspaceChanged. Hooks stand in for the
 * user interface: they write to Log and give the answer that a test has put there.
 */
#include "interpreter/vocabulary/primitive_names.h"
#include "native/code_page_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "interpreter/heap/objects.h"
#include "interpreter/heap/regions.h"
#include "interpreter/heap/roots.h"
#include "interpreter/values/word_tree.h"
#include "interpreter/values/words.h"
#include "interpreter/workspace/workspace.h"

namespace kestrando {

namespace {

// The tests write names in UTF-8, but the tree is searched by code page text, so the helpers below
// convert first.
std::string CodePage(std::string_view utf8) { return Utf8ToCodePage(utf8); }

TValue Find(std::string_view utf8) { return WordTreeFindString(WordTreeRoot, CodePage(utf8)); }

// Gives 0 both for a word that is not in the tree and for a plain word without a code. Tests that
// need the difference ask Find as well.
uint16_t CodeOf(std::string_view utf8)
{
    TValue symbol = Find(utf8);
    return symbol == Nil ? 0 : Symbol(symbol).Code;
}

uint8_t FlagsOf(std::string_view utf8)
{
    TValue symbol = Find(utf8);
    return symbol == Nil ? 0 : Symbol(symbol).Flags;
}

// The symbol comes back through the third argument.
TValue Intern(std::string_view utf8)
{
    TValue symbol = Nil;
    WordTreeInsert(WordTreeRoot, CodePage(utf8), symbol);
    return symbol;
}

struct HookLog {
    int questions = 0;
    bool answer = false;
    int namesAdded = 0;
    std::vector<std::pair<uint8_t, bool>> shown;
};
// The hooks are lambdas that capture nothing, so they reach their record through this global.
// SetUp clears it for each test.
HookLog Log;

// Gives each test a new heap and tree with the English names, hooks that record their calls, and
// buried procedures shown. Settings that outlive the fixture are put back in TearDown.
class PrimitiveNamesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Everything after this allocates in the heap, so a failure has to end the set-up here.
        ASSERT_TRUE(InitHeap());
        InitWords();
        InitWordTree();
        InitPrimitiveNames();
        Log = {};
        PrimitiveNameHooks = {};
        PrimitiveNameHooks.ConfirmSecondLanguage = [] {
            ++Log.questions;
            return Log.answer;
        };
        PrimitiveNameHooks.NamesAdded = [] { ++Log.namesAdded; };
        PrimitiveNameHooks.LanguageShown = [](uint8_t language, bool changed) {
            Log.shown.emplace_back(language, changed);
        };
        // Ends the second language that an earlier test may have left on, and fills a rebuilt tree
        // with the English names, as the last test in this file shows.
        RemoveSecondLanguageNames();
        savedShowBuried_ = ShowBuried;
        ShowBuried = 1;
        // Cleared last, so that a 1 seen later comes from the test itself.
        WorkspaceChanged = 0;
    }
    void TearDown() override
    {
        PrimitiveNameHooks = {};
        ShowBuried = savedShowBuried_;
        WorkspaceChanged = 0;
    }
    uint8_t savedShowBuried_ = 0;
};

TEST_F(PrimitiveNamesTest, EnglishNamesAtStart)
{
    struct Case {
        const char* name;
        uint16_t code;
        uint8_t inputs;
        uint8_t flags;
    };
    // In the flags, 0x20 marks a synonym and 0x01 variable inputs: fd has the first, print the
    // second, and pr both, 0x21.
    const Case cases[] = {
        {"forward", 151, 1, 0x00}, {"fd", 151, 1, 0x20},        {"print", 69, 1, 0x01},     {"pr", 69, 1, 0x21},
        {"save", 32, 254, 0x01},   {"pencolor", 157, 0, 0x20},  {"-", 275, 2, 0x00},        {"+", 274, 2, 0x00},
        {"<=", 282, 2, 0x00},      {"erase", 5, 1, 0x01},       {"er", 5, 1, 0x21},         {"ed", 33, 1, 0x21},
        {"mod", 129, 2, 0x00},     {"remainder", 129, 2, 0x20}, {".reverse", 318, 1, 0x20}, {"primitive?", 15, 1, 0x00},
        {"let", 324, 2, 0x01},
    };
    for (const Case& c : cases) {
        ASSERT_NE(Find(c.name), Nil) << c.name;
        // The plus makes an int of the field, so EXPECT_EQ gets a value and not a reference into
        // the symbol.
        EXPECT_EQ(+Symbol(Find(c.name)).Code, c.code) << c.name;
        EXPECT_EQ(+Symbol(Find(c.name)).Inputs, c.inputs) << c.name;
        EXPECT_EQ(Symbol(Find(c.name)).Flags, c.flags) << c.name;
    }
    EXPECT_EQ(Find("vorwärts"), Nil);
    EXPECT_EQ(NameLanguage, 0);
    // Case is folded by default.
    EXPECT_EQ(CodeOf("FORWARD"), 151);
}

TEST_F(PrimitiveNamesTest, EveryCatalogueNameIsInstalled)
{
    for (const TCatalogueEntry& row : PrimitiveCatalogue) {
        // Constant words are in the tree too, but their symbols carry no code, so 0 is expected
        // for them.
        bool keyword = row.Kind == ConstantWordKind;
        for (std::string_view name : CatalogueNames(row, EnglishLanguage))
            EXPECT_EQ(CodeOf(name), keyword ? 0 : row.Code) << name;
    }
    // From here a name shared by both languages must have its German code.
    SetPrimitiveLanguage(SecondLanguage);
    for (const TCatalogueEntry& row : PrimitiveCatalogue) {
        bool keyword = row.Kind == ConstantWordKind;
        for (std::string_view name : CatalogueNames(row, SecondLanguage)) {
            EXPECT_EQ(CodeOf(name), keyword ? 0 : row.Code) << name;
            if (!keyword) {
                EXPECT_TRUE(FlagsOf(name) & SymbolSecondLanguage) << name;
            }
        }
    }
}

TEST_F(PrimitiveNamesTest, KeywordsAreTextsWithoutCodes)
{
    // The slots follow the codes from 267: slot 0 is false, 267, and slot 3 is codearea, 270.
    EXPECT_EQ(KeywordNames[0][0], "false");
    EXPECT_EQ(KeywordNames[0][3], "codearea");
    EXPECT_EQ(KeywordTo, "to");
    EXPECT_EQ(KeywordEnd, "end");
    ASSERT_NE(ToplevelWord, Nil);
    EXPECT_EQ(getstring(ToplevelWord), "toplevel");
    for (const char* word : {"false", "true", "toplevel", "codearea"}) {
        ASSERT_NE(Find(word), Nil) << word;
        EXPECT_EQ(+Symbol(Find(word)).Code, 0) << word;
    }
    EXPECT_TRUE(IsKeyword(Find("true"), 268));
    // IsKeyword compares the word with the names of a code, whatever its case. It takes Nil and
    // lists as well and answers false for them.
    EXPECT_TRUE(IsKeyword(MakeWord("TRUE"), 268));
    EXPECT_FALSE(IsKeyword(MakeWord("true"), 267));
    EXPECT_FALSE(IsKeyword(Nil, 268));
    EXPECT_FALSE(IsKeyword(Cons(0, MakeWord("true"), Nil), 268));
    // Codes of ordinary primitives work too, through any of their names: fd is a synonym of 151.
    EXPECT_TRUE(IsKeyword(MakeWord("FD"), 151));
    EXPECT_FALSE(IsKeyword(MakeWord("fd"), 155));
    EXPECT_FALSE(IsKeyword(MakeWord("nosuchword"), 151));
    EXPECT_EQ(SymbolOfCode(268, 1), Find("true"));
    EXPECT_EQ(PrimitiveNameOfCode(267, 1), "false");
}

TEST_F(PrimitiveNamesTest, NameOfCodeBySelector)
{
    // Selectors 0 and 2 ask for the English main name and synonym, 1 and 3 for the German ones.
    // Where a German name is missing the English one is given, and where a synonym is missing the
    // main name.
    EXPECT_EQ(PrimitiveNameOfCode(151, 0), "forward");
    EXPECT_EQ(PrimitiveNameOfCode(151, 2), "fd");
    EXPECT_EQ(PrimitiveNameOfCode(151, 1), "forward");  // no German name yet
    EXPECT_EQ(PrimitiveNameOfCode(157, 2), "pc");       // the first synonym in word order
    EXPECT_EQ(PrimitiveNameOfCode(3, 2), "make");       // no synonym
    // 143 is a primitive without names and 118 is no primitive at all; both give an empty text,
    // and Nil as symbol.
    EXPECT_EQ(PrimitiveNameOfCode(143, 0), "");
    EXPECT_EQ(PrimitiveNameOfCode(118, 0), "");
    EXPECT_EQ(SymbolOfCode(143, 0), Nil);
    // Before the switch this falls back to the English synonym; afterwards the same call finds sh.
    EXPECT_EQ(SymbolOfCode(159, 3), Find("pu"));

    SetPrimitiveLanguage(SecondLanguage);
    EXPECT_EQ(PrimitiveNameOfCode(151, 0), "forward");
    EXPECT_EQ(PrimitiveNameOfCode(151, 1), CodePage("vorwärts"));
    EXPECT_EQ(PrimitiveNameOfCode(151, 3), "vw");
    EXPECT_EQ(PrimitiveNameOfCode(8, 1), "name");  // no German name: the English one
    EXPECT_EQ(PrimitiveNameOfCode(268, 1), "wahr");
    EXPECT_EQ(PrimitiveNameOfCode(268, 0), "true");
    EXPECT_EQ(PrimitiveNameOfCode(33, 1), "ed");
    EXPECT_EQ(SymbolOfCode(159, 3), Find("sh"));
    EXPECT_EQ(SymbolOfCode(268, 1), Find("wahr"));
    EXPECT_EQ(SymbolOfCode(268, 0), Find("true"));
}

TEST_F(PrimitiveNamesTest, GermanSwitchRecodesTheSharedNames)
{
    SetPrimitiveLanguage(SecondLanguage);
    EXPECT_EQ(NameLanguage, 1);
    EXPECT_EQ(CodeOf("vorwärts"), CodeOf("forward"));
    EXPECT_EQ(CodeOf("forward"), 151);
    EXPECT_EQ(FlagsOf("vorwärts"), SymbolSecondLanguage);
    EXPECT_EQ(FlagsOf("vw"), SymbolSecondLanguage | SymbolSynonym);
    // The English names stay in use beside the German ones and do not get the language flag.
    EXPECT_EQ(FlagsOf("forward"), 0);
    EXPECT_EQ(FlagsOf("vergiß"), SymbolSecondLanguage | SymbolVariableInputs);
    // These words exist in both languages and have one symbol each, so the switch has to overwrite
    // the code: er goes from 5 to 92.
    const std::map<std::string, uint16_t> shared = {{"er", 92},    {"lt", 72}, {"rw", 155}, {"sh", 159},
                                                    {"setfp", 49}, {"ed", 33}, {"mod", 129}};
    for (const auto& [name, code] : shared) {
        EXPECT_EQ(CodeOf(name), code) << name;
        EXPECT_TRUE(FlagsOf(name) & SymbolSecondLanguage) << name;
    }
    EXPECT_EQ(CodeOf("er"), CodeOf("first"));
    // Inputs and flags must change together with the code, or er would run as first with the
    // settings of erase.
    EXPECT_EQ(+Symbol(Find("er")).Inputs, 1);
    EXPECT_FALSE(FlagsOf("er") & SymbolVariableInputs);  // erase takes variable inputs, first does not
    EXPECT_EQ(KeywordTo, "lerne");
    EXPECT_EQ(getstring(ToplevelWord), "ausstieg");
    EXPECT_TRUE(IsKeyword(MakeWord("WAHR"), 268));
    // In German the English keywords are still understood. The reverse does not hold: back in
    // English, wahr is no keyword.
    EXPECT_TRUE(IsKeyword(MakeWord("true"), 268));

    SetPrimitiveLanguage(EnglishLanguage);
    EXPECT_EQ(NameLanguage, 0);
    EXPECT_NE(Find("vorwärts"), Nil);  // stays a plain word
    // The word stays in the tree, since other objects may refer to its symbol, but it loses its
    // code and flags.
    EXPECT_EQ(CodeOf("vorwärts"), 0);
    EXPECT_EQ(FlagsOf("vorwärts"), 0);
    // Switching back has to restore the English codes of the shared names, not just clear the
    // German ones.
    const std::map<std::string, uint16_t> english = {{"er", 5},      {"lt", 152}, {"rw", 76},  {"sh", 70},
                                                     {"setfp", 202}, {"ed", 33},  {"mod", 129}};
    for (const auto& [name, code] : english) {
        EXPECT_EQ(CodeOf(name), code) << name;
        EXPECT_FALSE(FlagsOf(name) & SymbolSecondLanguage) << name;
    }
    EXPECT_TRUE(FlagsOf("er") & SymbolVariableInputs);
    EXPECT_EQ(KeywordTo, "to");
    EXPECT_EQ(getstring(ToplevelWord), "toplevel");
    EXPECT_FALSE(IsKeyword(MakeWord("wahr"), 268));
    EXPECT_EQ(PrimitiveNameOfCode(268, 1), "true");
    EXPECT_EQ(PrimitiveNameOfCode(151, 1), "forward");

    // The hook runs once for each switch, in order, and reports both as a change.
    const std::vector<std::pair<uint8_t, bool>> shown = {{1, true}, {0, true}};
    EXPECT_EQ(Log.shown, shown);
}

TEST_F(PrimitiveNamesTest, SwitchingToTheSameLanguageChangesNothing)
{
    SetPrimitiveLanguage(EnglishLanguage);
    EXPECT_EQ(CodeOf("forward"), 151);
    SetPrimitiveLanguage(SecondLanguage);
    SetPrimitiveLanguage(SecondLanguage);
    EXPECT_EQ(CodeOf("er"), 92);
    // The hook is called even when the language was already set; only its second argument tells
    // the difference.
    const std::vector<std::pair<uint8_t, bool>> shown = {{0, false}, {1, true}, {1, false}};
    EXPECT_EQ(Log.shown, shown);
}

TEST_F(PrimitiveNamesTest, UserProcedureWithAGermanNameAsksFirst)
{
    TValue zeige = Intern("zeige");
    LocalRoot definition(Cons(0, Nil, Nil));
    Symbol(zeige).Procedure = definition;
    // Both flags belong to the procedure, so they have to go when it is dropped.
    Symbol(zeige).Flags = SymbolSecret | SymbolProcedureBuried;
    // zeige is the German name of primitive 70, and a symbol with a procedure of its own is not
    // free for it.
    EXPECT_FALSE(SecondLanguageNamesFree(PrimitiveNameTable.German));

    Log.answer = false;
    SetPrimitiveLanguage(SecondLanguage);
    EXPECT_EQ(Log.questions, 1);
    // A refusal must leave everything as it was: no language change, no German names, the
    // procedure still there, and no call of the display hook.
    EXPECT_EQ(NameLanguage, 0);
    EXPECT_EQ(+Symbol(zeige).Procedure, TValue(definition));
    EXPECT_EQ(CodeOf("zeige"), 0);
    EXPECT_EQ(CodeOf("vorwärts"), 0);
    EXPECT_TRUE(Log.shown.empty());

    Log.answer = true;
    SetPrimitiveLanguage(SecondLanguage);
    EXPECT_EQ(Log.questions, 2);
    EXPECT_EQ(NameLanguage, 1);
    EXPECT_EQ(CodeOf("zeige"), 70);
    EXPECT_EQ(+Symbol(zeige).Procedure, Nil);
    EXPECT_EQ(Symbol(zeige).Flags & (SymbolSecret | SymbolProcedureBuried), 0);
    // Dropping a procedure the user had defined counts as a change to the workspace, so the symbol
    // is marked and WorkspaceChanged set.
    EXPECT_TRUE(+Symbol(zeige).ChangeBits & 0x02);
    EXPECT_EQ(WorkspaceChanged, 1);
}

TEST_F(PrimitiveNamesTest, WithoutAQuestionHookTheSwitchIsDeclined)
{
    PrimitiveNameHooks.ConfirmSecondLanguage = nullptr;
    LocalRoot definition(Cons(0, Nil, Nil));
    TValue wert = Intern("wert");
    Symbol(wert).Procedure = definition;
    SetPrimitiveLanguage(SecondLanguage);
    // No hook counts as the answer no, so the user's procedure is kept.
    EXPECT_EQ(NameLanguage, 0);
    EXPECT_EQ(+Symbol(wert).Procedure, TValue(definition));
}

TEST_F(PrimitiveNamesTest, DroppedProcedureThatWasNewLeavesNoChangeMark)
{
    LocalRoot definition(Cons(0, Nil, Nil));
    TValue zeige = Intern("zeige");
    Symbol(zeige).Procedure = definition;
    Symbol(zeige).ChangeBits = 0x22;  // new and changed since the last refresh
    Log.answer = true;
    SetPrimitiveLanguage(SecondLanguage);
    // A procedure both made and dropped since the last refresh leaves no trace, unlike the one in
    // the question test, whose symbol keeps bit 0x02.
    EXPECT_EQ(+Symbol(zeige).ChangeBits, 0);
    EXPECT_EQ(WorkspaceChanged, 0);
}

TEST_F(PrimitiveNamesTest, HiddenBuriedProcedureIsDroppedSilently)
{
    // The fixture shows buried procedures; with them hidden, dropping one leaves neither change
    // bits nor WorkspaceChanged set.
    ShowBuried = 0;
    LocalRoot definition(Cons(0, Nil, Nil));
    TValue zeige = Intern("zeige");
    Symbol(zeige).Procedure = definition;
    Symbol(zeige).Flags = SymbolProcedureBuried;
    Log.answer = true;
    SetPrimitiveLanguage(SecondLanguage);
    EXPECT_EQ(+Symbol(zeige).Procedure, Nil);
    EXPECT_EQ(+Symbol(zeige).ChangeBits, 0);
    EXPECT_EQ(WorkspaceChanged, 0);
}

TEST_F(PrimitiveNamesTest, NameStringsFitAndRoundTrip)
{
    for (uint8_t language : {EnglishLanguage, SecondLanguage}) {
        const auto& strings = language == 0 ? PrimitiveNameTable.English : PrimitiveNameTable.German;
        std::size_t names = 0;
        for (const TCatalogueEntry& row : PrimitiveCatalogue)
            names += CatalogueNames(row, language).size();
        std::size_t blanks = 0;
        for (const std::string& s : strings) {
            EXPECT_LE(s.size(), NameStringLimit);
            ASSERT_FALSE(s.empty());
            EXPECT_EQ(s.back(), ' ');
        }
        // One blank ends every entry; a code byte may itself be a blank (save, 32).
        for (const std::string& s : strings)
            blanks += std::count(s.begin(), s.end(), ' ');
        // Code 32 puts a blank of its own into an entry, once in the English strings and twice in
        // the German ones. Code 288 would do the same with its second byte, but the catalogue has
        // no such code.
        EXPECT_EQ(blanks, names + (language == 0 ? 1 : 2)) << int(language);
    }
}

TEST_F(PrimitiveNamesTest, EntriesFromOutsideTheCatalogue)
{
    // A module's names: a code with a blank byte, a code above 255 in two
    // bytes, and a code without a record, which is ignored.
    const TPrimitiveInfo attributes[] = {{32, 1, 1, 0xFF}, {300 + 100, 2, 2, 0xFF}};
    // A code above 255 is a zero byte followed by the code less 256: 400 - 256 = 144, which is
    // 0x90. The length is given because the zero byte would otherwise end the text.
    const std::string high("\0\x90", 2);
    // The literal is split after \x20 because the b of blank is a hexadecimal digit and would be
    // read as part of the escape.
    const std::string line = std::string("\x20"
                                         "blank ") +
                             high + "high " + high + "synonym " +
                             "\x07"
                             "unknown ";
    // The codes are looked up in the attributes passed here, so 7 has no record although the
    // catalogue may know it.
    AddPrimitiveNames(std::span(&line, 1), EnglishLanguage, attributes);
    EXPECT_EQ(CodeOf("blank"), 32);
    EXPECT_EQ(CodeOf("high"), 400);
    EXPECT_EQ(FlagsOf("high"), SymbolVariableInputs);
    EXPECT_EQ(FlagsOf("synonym"), SymbolVariableInputs | SymbolSynonym);
    // An entry that is ignored does not even leave a plain word in the tree.
    EXPECT_EQ(Find("unknown"), Nil);
}

TEST_F(PrimitiveNamesTest, SecondGermanTextOfCodeAreaGoesToTheSpareSlot)
{
    SetPrimitiveLanguage(SecondLanguage);
    EXPECT_EQ(SymbolOfCode(270, 3), Nil);
    // 270 - 256 = 14, so the two code bytes are 0 and 0x0E.
    const std::string line = std::string("\0\x0E", 2) + "zone ";
    AddPrimitiveNames(std::span(&line, 1), SecondLanguage);
    // The newer text takes the main slot and the earlier one moves to the spare slot. Both stay
    // keywords: selector 1 finds zone, and selector 3 klickzone.
    EXPECT_EQ(KeywordNames[1][SpareKeywordSlot], "klickzone");
    EXPECT_EQ(KeywordNames[1][3], "zone");
    EXPECT_EQ(SymbolOfCode(270, 3), Find("klickzone"));
    EXPECT_EQ(SymbolOfCode(270, 1), Find("zone"));
    EXPECT_TRUE(IsKeyword(MakeWord("klickzone"), 270));
    EXPECT_TRUE(IsKeyword(MakeWord("ZONE"), 270));
    SetPrimitiveLanguage(EnglishLanguage);
    // Going back to English must empty the spare slot as well, or klickzone would still be
    // understood.
    EXPECT_EQ(SymbolOfCode(270, 3), Nil);
    EXPECT_FALSE(IsKeyword(MakeWord("klickzone"), 270));
}

TEST_F(PrimitiveNamesTest, BannerAndLetter)
{
    EXPECT_EQ(GetNameTableLetter(), 'n');
    // The text is in the code page, where \xFC is ü; the r after it is no hexadecimal digit, so
    // the escape ends there.
    EXPECT_EQ(GetBannerText(), "Kestrando f\xFCr Windows    Version @\r\nWillkommen bei Kestrando!\r\n");
}

TEST_F(PrimitiveNamesTest, NamesSurviveACollection)
{
    SetPrimitiveLanguage(SecondLanguage);
    BigClean();
    VerifyHeap();
    // ToplevelWord, the keyword names and the tree all lead into the heap, so each must still give
    // its text or code after a full collection.
    EXPECT_EQ(getstring(ToplevelWord), "ausstieg");
    EXPECT_EQ(PrimitiveNameOfCode(151, 1), CodePage("vorwärts"));
    EXPECT_EQ(CodeOf("er"), 92);
}

// The keyword symbols are remembered between lookups; a language switch and a rebuilt tree
// give the new answer.
TEST_F(PrimitiveNamesTest, KeywordSymbolsFollowTheLanguageAndTheTree)
{
    EXPECT_EQ(SymbolOfCode(268, 1), Find("true"));
    SetPrimitiveLanguage(SecondLanguage);
    // A symbol remembered from the English lookup would give true here.
    EXPECT_EQ(SymbolOfCode(268, 1), Find("wahr"));
    EXPECT_EQ(SymbolOfCode(268, 0), Find("true"));
    SetPrimitiveLanguage(EnglishLanguage);
    EXPECT_EQ(SymbolOfCode(268, 1), Find("true"));

    const TValue before = SymbolOfCode(267, 0);
    InitWordTree();
    // The new tree is empty, so a remembered symbol of the old one must not be returned.
    EXPECT_EQ(SymbolOfCode(267, 0), Nil);
    RemoveSecondLanguageNames();
    // The name is back under a new symbol. The old value is only compared and not followed, since
    // its tree is gone.
    EXPECT_NE(SymbolOfCode(267, 0), before);
    EXPECT_EQ(SymbolOfCode(267, 0), Find("false"));
}

}  // namespace

}  // namespace kestrando
