/*
 * Checks how values are turned into numbers, points and checked inputs, and which error each
 * refusal leaves behind. Values go in through the value stack or directly. The outcome comes back
 * as a return value plus the globals ErrorCode and ErrorDatum, so the tests clear ErrorCode before
 * a call whose error they examine. The Check functions and PairToNumbers return true on an error,
 * while PopTwoNumbers returns true on success.
 */
#include "interpreter/heap/objects.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/typed_inputs.h"
#include "tests/interpreter/word_heap_fixture.h"

namespace kestrando {

namespace {

class TypedInputsTest : public WordHeapTest { };

TEST_F(TypedInputsTest, IntegersInRange)
{
    // Limits of 0 and 0 mean no range, so -7 passes there. Fractions are dropped: 3.9 gives 3. A
    // value outside a real range reports error 6 with the list of low limit, high limit and value.
    // A number too big for 32 bits is still returned as the nearest limit, with error 27 if there
    // is no range and error 6 if there is one.
    const struct {
        const char* text;
        int32_t lo;
        int32_t hi;
        int32_t n;
        uint16_t error;
        const char* datum;  // the datum's text, or its items for a range list
    } cases[] = {
        {"3.9", 0, 15, 3, 0, ""},
        {"16", 0, 15, 0, 6, "0 15 16"},
        {"abc", 0, 15, 0, 6, "0 15 abc"},
        {"abc", 0, 0, 0, 4098, "abc"},
        {"-7", 0, 0, -7, 0, ""},
        {"1e10", 0, 0, 2147483647, 27, "1e10"},
        {"-1e10", 0, 0, -2147483647 - 1, 27, "-1e10"},
        {"-1e10", -5, 5, -2147483647 - 1, 6, "-5 5 -1e10"},
        {"1e10", 0, 2147483647, 2147483647, 6, "0 2147483647 1e10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // An error left by the previous row would make the next conversion return 0, as the end of
        // this test shows.
        ErrorCode = 0;
        PushValue(MakeWord(c.text));
        EXPECT_EQ(PopIntegerInRange(c.lo, c.hi), c.n);
        EXPECT_EQ(ErrorCode, c.error);
        if (c.error == 0)
            continue;
        std::string datum;
        if (IsList(ErrorDatum)) {
            // Joins the items with single blanks, so the range list of 0, 15 and 16 compares as "0
            // 15 16".
            for (TValue cell = ErrorDatum; cell != Nil; cell = Cell(cell).Rest)
                datum += (datum.empty() ? "" : " ") + getstring(Cell(cell).First);
        } else {
            datum = getstring(ErrorDatum);
        }
        EXPECT_EQ(datum, c.datum);
    }
    ErrorCode = 6;
    LocalRoot five = MakeWord("5");
    EXPECT_EQ(ValueToIntegerInRange(five, 0, 9), 0);  // an error is pending
}

TEST_F(TypedInputsTest, NumbersAndPoints)
{
    TNumberBuffer a;
    TNumberBuffer b;
    PushValue(MakeWord("x"));
    PushValue(MakeWord("y"));
    // y was pushed last, so it is popped and refused first. Both values leave the stack even
    // though the call fails.
    EXPECT_FALSE(PopTwoNumbers(a, b));
    EXPECT_EQ(ErrorCode, 4098);
    EXPECT_EQ(getstring(ErrorDatum), "y");
    EXPECT_EQ(ValueStack, Nil);
    ErrorCode = 0;
    PushValue(MakeWord("$10"));
    PushValue(MakeWord("-.5"));
    EXPECT_TRUE(PopTwoNumbers(a, b));
    EXPECT_EQ(a.Integer(), 16);
    EXPECT_EQ(b.Real(), -0.5L);

    // A point needs exactly two items, else 4354; two items that are not both numbers give 3074.
    const struct {
        const char* items;
        uint16_t error;
    } points[] = {{"1 2", 0}, {"1", 4354}, {"1 2 3", 4354}, {"1 z", 3074}};
    for (const auto& p : points) {
        ErrorCode = 0;
        LocalRoot point = Words(p.items);
        // True means failure here, the reverse of PopTwoNumbers above.
        EXPECT_EQ(PairToNumbers(point, a, b), p.error != 0) << p.items;
        EXPECT_EQ(ErrorCode, p.error) << p.items;
    }
}

TEST_F(TypedInputsTest, Checks)
{
    // The roots keep these values alive while later lines allocate; the table below holds plain
    // TValue copies.
    LocalRoot word = MakeWord("w");
    LocalRoot emptyText = MakeWord("");
    LocalRoot array = MakeAtom(ArrayKind, 0);
    LocalRoot two = Words("a b");
    LocalRoot four = Words("a b c d");
    // The two empty words, the shared one and a freshly made one, must be refused alike. The five
    // and six item checks share the code 5890.
    const struct {
        bool (*check)(TValue);
        TValue v;
        uint16_t error;
    } cases[] = {
        {CheckWord, word, 0},
        {CheckWord, two, 258},
        {CheckWordNotArray, array, 2050},
        {CheckNonEmptyWord, emptyText, 1026},
        {CheckNonEmptyWord, EmptyWord, 1026},
        {CheckNonEmptyWord, two, 2050},
        {CheckList, word, 1538},
        {CheckList, Nil, 0},
        {CheckArray, word, 1794},
        {CheckArray, array, 0},
        {CheckTwoItems, two, 0},
        {CheckTwoItems, four, 4354},
        {CheckFourItems, four, 0},
        {CheckFiveItems, four, 5890},
        {CheckSixItems, two, 5890},
        {CheckNotEmpty, EmptyList, 770},
        {CheckNotEmpty, emptyText, 1026},
        {CheckNotEmpty, array, 6146},
        {CheckNotEmpty, word, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        ErrorCode = 0;
        EXPECT_EQ(cases[i].check(cases[i].v), cases[i].error != 0) << i;
        EXPECT_EQ(ErrorCode, cases[i].error) << i;
    }
    ErrorCode = 0;
    // One input where two to three are allowed is too few, error 7; 200 where at most three are
    // allowed is too many, error 17.
    EXPECT_TRUE(CheckInputCount(1, 2, 3));
    EXPECT_EQ(ErrorCode, 7);
    ErrorCode = 0;
    EXPECT_TRUE(CheckInputCount(200, 0, 3));
    EXPECT_EQ(ErrorCode, 17);
    // The count errors name no datum, whatever an earlier error left behind.
    ErrorCode = 0;
    // Seeded with something other than Nil, so that the check below proves the datum is cleared.
    ErrorDatum = EmptyList;
    EXPECT_TRUE(CheckInputCount(0, 1, 2));
    EXPECT_EQ(ErrorDatum, Nil);
}

TEST_F(TypedInputsTest, ProcedureNames)
{
    // Refused are decimal numbers such as 12 and 1e5, names starting with a quote or colon, the
    // empty name, and names holding a blank or tab.
    for (const char* bad : {"12", "\"x", ":x", "", "a b", "a\tb", "1e5"}) {
        ErrorCode = 0;
        EXPECT_TRUE(CheckProcedureName(bad)) << bad;
        EXPECT_EQ(ErrorCode, 42);
        EXPECT_EQ(getstring(ErrorDatum), bad);
    }
    ErrorCode = 0;
    // $1F and -.5 may be procedure names, although the number conversions accept text of that
    // form.
    for (const char* good : {"1a", "square", "$1F", "-.5"})
        EXPECT_FALSE(CheckProcedureName(good)) << good;
}

}  // namespace

}  // namespace kestrando
