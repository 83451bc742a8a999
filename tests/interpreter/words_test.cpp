/*
 * Checks how words are read, compared and cut, whatever form they are stored in: plain text, a
 * prefix with an inner word, a number atom or a symbol. Values are built first and held in roots,
 * then read back through getstring, the length and character functions and the comparisons. Two
 * globals change results, IgnoreCase for the order and DecimalSeparator for number text. The
 * fixture restores only the first, so a test that changes the second must set it back.
 */
#include <array>

#include "interpreter/heap/objects.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/number_format.h"
#include "tests/interpreter/word_heap_fixture.h"

namespace kestrando {

namespace {

class WordsTest : public WordHeapTest { };

TEST_F(WordsTest, EveryStoredFormReadsAsItsText)
{
    LocalRoot abc = MakeWord("abc");
    // The length counts the prefix: one quote and three letters make 4.
    LocalRoot quoted = MakePrefixedWord('"', 4, abc);
    LocalRoot real = NumberToAtom(RealNumber(2.5L));
    LocalRoot symbol = MakeSymbol();
    Symbol(symbol).Name = abc;
    // A prefix of 0 stands for none, so the length is that of the inner word.
    LocalRoot inner = MakePrefixedWord(0, 3, abc);
    const struct {
        TValue value;
        const char* text;
        uint16_t length;
    } cases[] = {
        {abc, "abc", 3},   {quoted, "\"abc", 4}, {real, "2.5", 3}, {symbol, "abc", 3},
        {inner, "abc", 3}, {EmptyWord, "", 0},   {Nil, "", 0},     {EmptyList, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(getstring(c.value), c.text);
        EXPECT_EQ(WordLength(c.value), c.length);
        // For an empty text this reads its closing zero, so FirstChar must return 0 for empty
        // words, Nil and the empty list.
        EXPECT_EQ(FirstChar(c.value), static_cast<uint8_t>(c.text[0]));
    }
    // Compares handles, not texts: dropping the prefix gives back the same inner word instead of a
    // copy.
    EXPECT_EQ(WordButFirst(quoted), static_cast<TValue>(abc));
}

TEST_F(WordsTest, NumberTextFollowsTheDecimalSeparator)
{
    LocalRoot real = NumberToAtom(RealNumber(2.5L));
    DecimalSeparator = ',';
    // The atom was made before the separator changed, so its text is formed when it is read.
    EXPECT_EQ(getstring(real), "2,5");
    DecimalSeparator = '.';
}

TEST_F(WordsTest, LongWordsAreCutOnlyForStrings)
{
    const std::string text(300, 'x');
    LocalRoot a = MakeWord(text);
    LocalRoot b = MakeWord(text + "y");
    EXPECT_EQ(getstring(a).size(), 255u);
    // Both texts agree in their first 255 characters, which is all this comparison sees.
    // CompareWords goes on to the end and finds the extra y.
    EXPECT_EQ(CompareWordTexts(a, b), 0);
    EXPECT_EQ(CompareWords(a, b), -1);
}

TEST_F(WordsTest, CaseRule)
{
    LocalRoot upper = MakeWord("Abc");
    LocalRoot lower = MakeWord("aBC");
    LocalRoot caron = MakeWord("\x8A\xC0");
    LocalRoot caronSmall = MakeWord("\x9A\xE0");
    EXPECT_EQ(CompareWords(upper, lower), 0);
    EXPECT_EQ(CompareWords(caron, caronSmall), 0);
    // The exact comparison ignores the case rule: A is 41 hex and a is 61, so the capital sorts
    // first.
    EXPECT_EQ(CompareWordsExact(upper, lower), -1);
    IgnoreCase = 0;
    EXPECT_EQ(CompareWords(upper, lower), -1);
    EXPECT_EQ(CompareWords(caron, caronSmall), -1);
    EXPECT_EQ(FoldCase('a'), 'a');
    IgnoreCase = 1;
    EXPECT_EQ(FoldCase(0xFF), 0x9F);
}

TEST_F(WordsTest, OrderOfTexts)
{
    // E9 folds to C9 and must count as above Z, 5A; reading the bytes as signed would turn that
    // order round.
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"ab", "abc", -1}, {"", "a", -1}, {"b", "a", 1}, {"fd", "FD", 0}, {"\xE9", "z", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        LocalRoot a = MakeWord(c.a);
        LocalRoot b = MakeWord(c.b);
        // The five comparisons take different kinds of arguments but must agree on the same texts.
        EXPECT_EQ(CompareWords(a, b), c.order);
        EXPECT_EQ(CompareWordTexts(a, b), c.order);
        EXPECT_EQ(CompareWordToString(a, c.b), c.order);
        EXPECT_EQ(CompareStringToWord(c.a, b), c.order);
        EXPECT_EQ(CompareBuffers(c.a, c.b), c.order);
    }
    LocalRoot twelve = LongintToAtom(12);
    EXPECT_EQ(CompareWordToString(twelve, "12"), 0);
}

TEST_F(WordsTest, SubWordPieces)
{
    LocalRoot colon = MakeWord(":xy");
    // The start counts from 0. With the last argument true, a piece that begins with the colon
    // becomes a prefixed word, not a plain one.
    LocalRoot piece = SubWord(colon, 0, 3, true);
    ASSERT_EQ(TagOf(piece), TTag::PrefixedWord);
    EXPECT_EQ(PrefixedWord(piece).Prefix, ':');
    EXPECT_EQ(+PrefixedWord(piece).PrintedLength, 3);
    EXPECT_EQ(getstring(PrefixedWord(piece).Word), "xy");
    // Only two characters follow the start, so the count of 5 is cut.
    EXPECT_EQ(getstring(SubWord(colon, 1, 5, false)), "xy");
    // A start equal to the length, 3, is still valid and gives the empty word; only start 4 below
    // is an error.
    EXPECT_EQ(SubWord(colon, 3, 1, false), EmptyWord);
    EXPECT_EQ(SubWord(colon, 0, 0, false), EmptyWord);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(SubWord(colon, 4, 1, false), Nil);
    EXPECT_EQ(ErrorCode, 3586);
    EXPECT_EQ(ErrorDatum, static_cast<TValue>(colon));
    ErrorCode = 0;

    LocalRoot number = LongintToAtom(-1234);
    // A number is cut as its text, so the minus sign counts as a character.
    EXPECT_EQ(getstring(WordHead(number, 3)), "-12");
    EXPECT_EQ(getstring(WordButFirst(number)), "1234");
    LocalRoot prefixOnly = SubWord(colon, 0, 1, true);
    // With nothing after the colon the inner word is Nil, and the value still reads as its prefix.
    EXPECT_EQ(TValue{PrefixedWord(prefixOnly).Word}, Nil);
    EXPECT_EQ(getstring(prefixOnly), ":");
}

TEST_F(WordsTest, CopyWordChars)
{
    LocalRoot word = MakeWord("abcdef");
    std::array<char, 3> buffer{};
    // The result is the position after the last character copied: start 2 plus 3 makes 5. A start
    // past the end gives the word length, 6.
    EXPECT_EQ(CopyWordChars(word, 2, buffer), 5);
    // The buffer gets no closing zero, so the length is passed along.
    EXPECT_EQ(std::string(buffer.data(), 3), "cde");
    EXPECT_EQ(CopyWordChars(word, 10, buffer), 6);
}

}  // namespace

}  // namespace kestrando
