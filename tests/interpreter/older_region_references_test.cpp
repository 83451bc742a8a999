// Lists and definitions long enough to outlast many retired heads, built with
// a collection at every allocation and the heap checked after each one: an
// object that came to refer to a newer one in a younger region would lose it
// at the next young collection.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "primitive_fixture.h"
#include "tests/interpreter/heap_test_support.h"

namespace kestrando {

namespace {

using heap_test::ScopedEnvironment;

// Runs each test on small regions, with the stress collector and the heap check on. Tests end with
// ExpectRetiredRegions, since a list that fitted into one region would prove nothing about
// references between regions.
class OlderRegionReferencesTest : public primitive_test::PrimitiveTest {
protected:
    void SetUp() override
    {
        {
            // Below 250000 bytes every region holds 5000, so heads retire often.
            ScopedEnvironment budget("KESTRANDO_HEAP_BUDGET", "249000");
            // The budget has to be in the environment while the base fixture sets up; the scope
            // ends right after it.
            PrimitiveTest::SetUp();
        }
        // Shows that the budget took effect. A fatal failure in SetUp skips the test body, but
        // TearDown still runs.
        ASSERT_EQ(MaxRegion, 5000);
        // Switched on only after the base set-up, which therefore runs without a collection at
        // every allocation.
        SetCollectorStress(true);
        SetHeapVerify(true);
    }
    void TearDown() override
    {
        // Both switches go off before the base tears down, and so that they do not carry over into
        // other tests.
        SetCollectorStress(false);
        SetHeapVerify(false);
        PrimitiveTest::TearDown();
    }

    void ExpectRetiredRegions()
    {
        // A region behind the first means that at least one head has retired.
        EXPECT_NE(Region(ObjectRegions).Next, Nil);
        VerifyHeap();
    }
};

TEST_F(OlderRegionReferencesTest, SentenceCopiesLongLists)
{
    Output("make \"l [a b]");
    // Two items doubled nine times make 2 * 512 = 1024, half of them a.
    Output("repeat 9 [make \"l se :l :l]");
    EXPECT_EQ(Output("print count :l"), "1024\n");
    Output("make \"l (se [x] :l [y z])");
    EXPECT_EQ(Output("print count :l"), "1027\n");
    // With x in front, the 1024 old items are items 2 to 1025, so item 1025 is the last b.
    EXPECT_EQ(Output("print (list first :l item 2 :l item 1025 :l last :l)"), "x a b z\n");
    Output("make \"s 0 foreach \"w :l [if :w = \"a [make \"s :s + 1]]");
    EXPECT_EQ(Output("print :s"), "512\n");
    ExpectRetiredRegions();
}

TEST_F(OlderRegionReferencesTest, ListCopiesOfLongLists)
{
    using heap_test::IntegerList;
    using heap_test::IntegersOf;
    // The lists hold 0 to 1499, then 1500 and 1501. Every allocation may move or free objects, so
    // each result goes into a root before the next call.
    LocalRoot source = IntegerList(0, 1500);
    LocalRoot tail = IntegerList(1500, 2);
    LocalRoot appended = AppendCopy(source, tail);
    LocalRoot firstItems = CopyFirstItems(1000, source);
    LocalRoot allButLast = CopyAllButLast(source);
    // SentencePrimitive takes its inputs from the value stack, pushed in order; its argument is
    // their count.
    PushValue(source);
    PushValue(tail);
    LocalRoot joined = SentencePrimitive(2);
    std::vector<int32_t> expected(1502);
    for (int32_t n = 0; n < 1502; ++n)
        expected[n] = n;
    EXPECT_EQ(IntegersOf(appended), expected);
    EXPECT_EQ(IntegersOf(joined), expected);
    // The expected numbers only shrink from here, so the longest results are compared first: 1502,
    // then 1499, then 1000 items.
    expected.resize(1499);
    EXPECT_EQ(IntegersOf(allButLast), expected);
    expected.resize(1000);
    EXPECT_EQ(IntegersOf(firstItems), expected);
    ExpectRetiredRegions();
}

TEST_F(OlderRegionReferencesTest, LongDefinitionFromSourceLines)
{
    std::string title = "count.up";
    for (int n = 1; n <= 60; ++n)
        title += " :input" + std::to_string(n);
    console.lines.clear();
    for (int n = 1; n <= 300; ++n)
        console.lines.push_back("make \"n :n + :input" + std::to_string(n % 60 + 1));
    console.lines.push_back("end");
    LocalRoot line = ParseBuffer(title);
    DefineFromSource(line, 1);
    ASSERT_EQ(ErrorCode, 0);
    // Every input is 1, so the 300 lines count n up to 300.
    std::string call = "make \"n 0 (count.up";
    for (int n = 1; n <= 60; ++n)
        call += " 1";
    Output(call + ")");
    EXPECT_EQ(Output("print :n"), "300\n");
    // The title line counts as well: 300 + 1.
    EXPECT_EQ(Output("print count text \"count.up"), "301\n");
    EXPECT_EQ(Output("print count first text \"count.up"), "60\n");
    EXPECT_EQ(Output("print last first text \"count.up"), "input60\n");
    EXPECT_EQ(Output("print last text \"count.up"), "make \"n :n + :input1\n");
    ExpectRetiredRegions();
}

TEST_F(OlderRegionReferencesTest, LongLineReadsIntoAList)
{
    std::string items;
    // A list follows every hundredth word, which makes 1200 + 12 items. Item 101 is the first
    // list, and w1200 has 11 lists before it, so it is item 1211.
    for (int n = 1; n <= 1200; ++n)
        items += " w" + std::to_string(n) + (n % 100 == 0 ? " [x y]" : "");
    Output("make \"l [" + items + "]");
    EXPECT_EQ(Output("print count :l"), "1212\n");
    EXPECT_EQ(Output("print (list first :l item 100 :l item 102 :l)"), "w1 w100 w101\n");
    EXPECT_EQ(Output("print item 101 :l"), "x y\n");
    EXPECT_EQ(Output("print item 1211 :l"), "w1200\n");
    ExpectRetiredRegions();
}

TEST_F(OlderRegionReferencesTest, GenerateALongList)
{
    Output("make \"g generate 1500 [:% + 1] 1");
    EXPECT_EQ(Output("print (list count :g first :g item 750 :g last :g)"), "1500 1 750 1500\n");
    ExpectRetiredRegions();
}

TEST_F(OlderRegionReferencesTest, ForeachOverALongWord)
{
    std::string word(200, 'a');
    word += "bc";
    Output("make \"s 0 make \"t [] foreach \"c \"" + word + " [make \"s :s + 1 make \"t fput :c :t]");
    EXPECT_EQ(Output("print :s"), "202\n");
    // fput adds at the front, so the last letter of the word comes first.
    EXPECT_EQ(Output("print (list first :t item 2 :t last :t)"), "c b a\n");
    ExpectRetiredRegions();
}

TEST_F(OlderRegionReferencesTest, ReorderedCopiesOfALongList)
{
    // The items lie in many regions; the copies' cells take items of other regions than the
    // ones they were made with.
    Output("make \"l [] repeat 1500 [make \"l fput repcount :l]");
    // fput left the list running from 1500 down to 1; reversed, item 750 is 750.
    Output("make \"r reverse :l");
    Output("make \"s shuffle :l");
    EXPECT_EQ(Output("print (list count :r first :r item 750 :r last :r)"), "1500 1 750 1500\n");
    // The order after shuffle is not known, so count and sum stand in for it: 1500 * 1501 / 2 =
    // 1125750.
    Output("make \"t 0 foreach \"w :s [make \"t :t + :w]");
    EXPECT_EQ(Output("print (list count :s :t)"), "1500 1125750\n");
    ExpectRetiredRegions();
}

}  // namespace

}  // namespace kestrando
