/*
 * Checks how sentences, lists and copies are built from cells, which cells they share with their
 * inputs, and how values are compared and classified. Inputs reach SentencePrimitive and
 * ListPrimitive through the value stack, with their count as the argument. Results are mostly
 * compared as the bracketed text that Text makes, while sharing is checked by comparing handles.
 * Inputs used again later sit in LocalRoots, since building the next value may allocate.
 */
#include "interpreter/heap/objects.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/value_predicates.h"
#include "tests/interpreter/word_heap_fixture.h"

namespace kestrando {

namespace {

class ListBuildingTest : public WordHeapTest {
protected:
    // Calls itself once per nesting level, so it suits shallow lists only; the 20000-deep ones
    // below are compared with EqualValues instead.
    static std::string Text(TValue v)
    {
        if (IsWord(v))
            return getstring(v);
        std::string s = "[";
        // An empty list may be a value other than Nil, and walking it as a cell would print an
        // item. Turning it into Nil first makes both forms print as [].
        for (TValue cell = IsEmptyList(v) ? Nil : v; cell != Nil; cell = Cell(cell).Rest) {
            // More than the opening bracket means an item is already there, so a space goes before
            // the next one.
            if (s.size() > 1)
                s += ' ';
            s += Text(Cell(cell).First);
        }
        return s + "]";
    }

    // A list nested depth deep around the word x: [[[...[x]...]]].
    static TValue Nested(unsigned depth)
    {
        // The word is wrapped once here and depth - 1 times in the loop, so Nested(3) gives
        // [[[x]]]. A depth of 0 gives [x], the same as 1.
        LocalRoot v = MakeWord("x");
        v = Cons(0, v, Nil);
        for (unsigned i = 1; i < depth; ++i)
            v = Cons(0, v, Nil);
        return v;
    }
};

TEST_F(ListBuildingTest, SentenceAndList)
{
    LocalRoot last = Words("d");
    LocalRoot bc = Words("b c");
    // The inputs are pushed from left to right: a word, a list, an empty list and a word. Words
    // become items, a list gives up its items, and the empty list adds nothing.
    PushValue(MakeWord("a"));
    PushValue(bc);
    PushValue(EmptyList);
    PushValue(Cell(last).First);
    LocalRoot s = SentencePrimitive(4);
    EXPECT_EQ(Text(s), "[a b c d]");
    EXPECT_NE(TValue{Cell(s).Rest}, static_cast<TValue>(bc));  // copied

    // Here bc comes last and nothing has to be linked after it, so its cells can serve as the
    // tail. In the case above d follows it, and linking d onto bc itself would have changed the
    // caller's list.
    PushValue(MakeWord("a"));
    PushValue(bc);
    s = SentencePrimitive(2);
    EXPECT_EQ(TValue{Cell(s).Rest}, static_cast<TValue>(bc));  // the last input is shared
    EXPECT_EQ(SentencePrimitive(0), EmptyList);
    EXPECT_EQ(ListPrimitive(0), EmptyList);

    PushValue(MakeWord("a"));
    PushValue(bc);
    PushValue(EmptyList);
    // Unlike a sentence, a list keeps each input as one item, so [b c] and [] stay nested.
    EXPECT_EQ(Text(ListPrimitive(3)), "[a [b c] []]");
    // Nil shows that the calls took all their inputs off the stack, nine pushes in this test.
    EXPECT_EQ(ValueStack, Nil);
}

TEST_F(ListBuildingTest, Copies)
{
    LocalRoot abc = Words("a b c");
    LocalRoot tail = Words("d");
    EXPECT_EQ(Text(AppendCopy(abc, tail)), "[a b c d]");
    EXPECT_EQ(Text(CopyAllButLast(abc)), "[a b]");
    EXPECT_EQ(Text(CopyFirstItems(2, abc)), "[a b]");
    // Asking for more items than there are stops at the end of the list.
    EXPECT_EQ(Text(CopyFirstItems(9, abc)), "[a b c]");
    EXPECT_EQ(Text(ReversedCopy(abc)), "[c b a]");
    // A list of one item is its own reverse, and the same handle comes back instead of a new cell.
    EXPECT_EQ(ReversedCopy(tail), static_cast<TValue>(tail));
    // An empty first list answers Nil here and not the tail.
    EXPECT_EQ(AppendCopy(EmptyList, tail), Nil);
    EXPECT_EQ(CopyAllButLast(MakeWord("ab")), Nil);
    EXPECT_EQ(Text(MakePair(IntegerNumber(3), RealNumber(0.5L))), "[3 0.5]");
}

TEST_F(ListBuildingTest, Equality)
{
    LocalRoot twelve = MakeWord("12");
    LocalRoot real = NumberToAtom(RealNumber(12));
    LocalRoot exponent = MakeWord("1.2e1");
    // Words that read as numbers are equal by value, not by spelling: "12", the real 12 and
    // "1.2e1" all match.
    EXPECT_TRUE(EqualWords(twelve, real));
    EXPECT_TRUE(EqualWords(exponent, twelve));
    LocalRoot abc = MakeWord("abc");
    LocalRoot upper = MakeWord("ABC");
    EXPECT_TRUE(EqualWords(abc, upper));
    IgnoreCase = 0;
    EXPECT_FALSE(EqualWords(abc, upper));
    // Set back at once, because the list comparison below needs a and A to be equal.
    IgnoreCase = 1;
    LocalRoot emptyArray = MakeAtom(ArrayKind, 0);
    EXPECT_FALSE(EqualWords(EmptyWord, emptyArray));

    LocalRoot a = Words("a b");
    LocalRoot wordA = MakeWord("a");
    LocalRoot nested = Pair(wordA, a);  // [a [a b]]
    LocalRoot ab = Words("a b");
    LocalRoot capitalA = MakeWord("A");
    LocalRoot again = Pair(capitalA, ab);
    EXPECT_TRUE(EqualValues(nested, again));
    LocalRoot threeItems = Words("a b c");
    EXPECT_FALSE(EqualValues(a, threeItems));
    EXPECT_TRUE(EqualValues(Nil, EmptyList));
    EXPECT_FALSE(EqualValues(EmptyList, a));
    // This list holds EmptyList as its item, the other one a separate cell whose item is Nil. Such
    // a cell counts as an empty list too, so both are [[]] although the inner handles differ.
    LocalRoot withEmpty = Cons(0, EmptyList, Nil);
    LocalRoot otherEmpty = Cons(0, Nil, Nil);
    otherEmpty = Cons(0, otherEmpty, Nil);
    EXPECT_TRUE(EqualValues(withEmpty, otherEmpty));
    LocalRoot x = Words("x");
    x = Cons(0, x, Nil);
    // [[]] and [[x]] both have one item, so the difference shows only inside it.
    EXPECT_FALSE(EqualValues(withEmpty, x));
}

TEST_F(ListBuildingTest, DeeplyNestedListsDoNotUseTheMachineStack)
{
    constexpr unsigned kDepth = 20000;
    LocalRoot a = Nested(kDepth);
    LocalRoot b = Nested(kDepth);
    EXPECT_TRUE(EqualValues(a, b));
    // One level less differs only at the very bottom, where one side has x and the other [x], so
    // the comparison has to go all the way down.
    LocalRoot c = Nested(kDepth - 1);
    EXPECT_FALSE(EqualValues(a, c));
    EXPECT_FALSE(ContainsArrayOrImage(a));
    LocalRoot copy = AppendCopy(a, Nil);
    // Compared with b, which was built apart from a, so that equality cannot come from shared
    // cells.
    EXPECT_TRUE(EqualValues(copy, b));
}

TEST_F(ListBuildingTest, Predicates)
{
    LocalRoot emptyArray = MakeAtom(ArrayKind, 0);
    LocalRoot array = MakeAtom(ArrayKind + 2, 8);
    // Array items are numbered from 1, and the 8 bytes hold the two that the table expects.
    SetArrayItem(array, 1, EmptyWord);
    SetArrayItem(array, 2, EmptyWord);
    LocalRoot flat = Words("a 1 b");
    LocalRoot inner = Cons(0, array, Nil);
    LocalRoot wordA = MakeWord("a");
    // Gives [a [array]]. The array lies one level down, so ContainsArrayOrImage has to look into
    // inner lists to find it.
    LocalRoot withArray = Pair(wordA, inner);
    LocalRoot emptyText = MakeWord("");
    LocalRoot integer = LongintToAtom(-12);
    // The table stores plain handles; the LocalRoots above are what keep these objects alive while
    // the rows run. The integer -12 counts 3 items because its sign is one.
    const struct {
        TValue v;
        TValueClass cls;
        bool list;
        bool word;
        bool flat;
        bool arrays;
        uint32_t items;
    } cases[] = {
        {Nil, EmptyListClass, true, false, true, false, 0},
        {EmptyList, EmptyListClass, true, false, true, false, 0},
        {flat, ListClass, true, false, true, false, 3},
        {withArray, ListClass, true, false, false, true, 2},
        {EmptyWord, EmptyWordClass, false, true, false, false, 0},
        {emptyText, EmptyWordClass, false, true, false, false, 0},
        {integer, WordClass, false, true, false, false, 3},
        {emptyArray, EmptyArrayClass, false, true, false, true, 0},
        {array, ArrayClass, false, true, false, true, 2},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(ValueClass(c.v), c.cls);
        EXPECT_EQ(IsList(c.v), c.list);
        EXPECT_EQ(IsWord(c.v), c.word);
        EXPECT_EQ(IsFlatList(c.v), c.flat);
        EXPECT_EQ(ContainsArrayOrImage(c.v), c.arrays);
        EXPECT_EQ(ItemCount(c.v), c.items);
        // The empty classes have even numbers and the others odd ones, so the parity gives the
        // expected answer.
        EXPECT_EQ(IsEmpty(c.v), c.cls % 2 == 0);
    }
    EXPECT_TRUE(IsNumberPair(Words("1 2.5")));
    // The two functions differ on purpose-built input: IsNumberPair turns "$2" down, while
    // ReadNumberPair below accepts it and reads 2.
    EXPECT_FALSE(IsNumberPair(Words("1 $2")));
    TNumberBuffer x;
    TNumberBuffer y;
    EXPECT_TRUE(ReadNumberPair(Words("1 $2"), x, y));
    EXPECT_EQ(y.Integer(), 2);
    EXPECT_FALSE(ReadNumberPair(Words("1 2 3"), x, y));
}

}  // namespace

}  // namespace kestrando
