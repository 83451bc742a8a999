/*
 * Checks which turtles a command reaches: telling by name or list, visiting them with each,
 * telling temporarily with ask, and what erasing or recreating a turtle does to that choice. Three
 * turtles named a, b and c join the starting turtle, named 0, and the tests mostly run Logo lines
 * and read back who is told. Name lookup is also called directly, since it leaves its place in
 * shared variables. Drawing order is the order of TurtleList, and the last turtle in it is the top
 * one.
 */
#include "turtle_fixture.h"

#include "interpreter/values/words.h"

namespace kestrando {

namespace turtle_test {
namespace {

class Telling : public TurtleTest {
protected:
    void SetUp() override
    {
        TurtleTest::SetUp();
        Make("a");
        Make("b");
        Make("c");
    }
};

TEST_F(Telling, NamesAndListsTellInDrawingOrder)
{
    // The empty list inside the input is skipped, and the answer follows drawing order, not the
    // order of the names given.
    EXPECT_EQ(Output("tell [a [] b] show who"), "[a b]\n");
    EXPECT_EQ(Output("tell [c a] show who"), "[a c]\n");
    EXPECT_EQ(Output("tell \"B show who"), "b\n");
    EXPECT_EQ(Output("(tell \"c [a]) show who"), "[a c]\n");
}

TEST_F(Telling, NoToldTurtleMovesNothingAndQueriesFail)
{
    Run("tell []");
    EXPECT_EQ(Output("show who"), "[]\n");
    surface.lines.clear();
    // Commands succeed quietly with nobody told, while queries have no turtle to answer for and
    // give error 32.
    EXPECT_EQ(Run("fd 10 rt 90 pu"), 0);
    EXPECT_TRUE(surface.lines.empty());
    EXPECT_EQ(Run("show pos"), 32);
    EXPECT_EQ(Run("show heading"), 32);
}

TEST_F(Telling, AnUnknownNameKeepsTheTurtlesMarkedBeforeIt)
{
    // Names are marked one after another, so a is already told when zz fails, and b is never
    // reached.
    EXPECT_EQ(Run("tell [a zz b]"), 31);
    EXPECT_EQ(getstring(ErrorDatum), "zz");
    EXPECT_EQ(Output("show who"), "a\n");
}

TEST_F(Telling, EachVisitsTheToldTurtlesAloneInDrawingOrder)
{
    Run("tell [c a b]");
    EXPECT_EQ(Output("each [show who]"), "a\nb\nc\n");
    EXPECT_EQ(TellMask, 1u);
    EXPECT_EQ(Output("show who"), "[a b c]\n");
    // Telling inside each is refused with 272, and the mask must be back at the outer level even
    // after that error.
    EXPECT_EQ(Run("each [tell \"a]"), 272);
    EXPECT_EQ(TellMask, 1u);
}

TEST_F(Telling, AskTellsAtADeeperLevelAndGivesTheOuterBack)
{
    Run("tell \"a");
    EXPECT_EQ(Output("ask [b c] [show who fd 10]"), "[b c]\n");
    EXPECT_EQ(Output("show who"), "a\n");
    // The unknown name fails after ask was entered, so the outer level has to be restored on this
    // path too.
    EXPECT_EQ(Run("ask [nobody] [fd 10]"), 31);
    EXPECT_EQ(TellMask, 1u);
    EXPECT_EQ(Output("show who"), "a\n");
}

TEST_F(Telling, ErasedTurtlesLeaveTheListAndTheToldChain)
{
    Run("tell [a b c]");
    EXPECT_EQ(Run("eraseturtle [a c]"), 0);
    EXPECT_EQ(Output("show who"), "b\n");
    EXPECT_EQ(Run("eraseturtle \"a"), 31);
    // Turtle 0 was not among the told ones; erasing it with b empties the whole list.
    Run("(eraseturtle \"0 \"b)");
    EXPECT_EQ(TurtleList, Nil);
    EXPECT_EQ(Output("show who"), "[]\n");
    EXPECT_EQ(Run("fd 10"), 0);
    EXPECT_EQ(Run("show heading"), 32);
}

TEST_F(Telling, NamesAreCutAndFoundWithoutCase)
{
    LocalRoot t = Make("abcdefghijklmnopqrst");
    EXPECT_EQ(TurtleName(t), "abcdefghijklmnop");
    // The name is cut to 16 characters on creation. FindTurtle compares its argument uncut and
    // misses, while FindTurtleByName finds the turtle from the same long word.
    EXPECT_EQ(FindTurtle("abcdefghijklmnopqrst"), Nil);
    EXPECT_EQ(FindTurtle("ABCDEFGHIJKLMNOP"), TValue(t));
    LocalRoot word = MakeWord("abcdefghijklmnopqrst");
    TValue found;
    EXPECT_TRUE(FindTurtleByName(word, found));
    EXPECT_EQ(found, TValue(t));
}

TEST_F(Telling, NamesMatchAsWordsCompareUnderTheCaseRule)
{
    LocalRoot accented = Make("\xE9t\xE9");
    LocalRoot sign = Make("\xF7");
    struct TCase {
        const char* name;
        uint8_t ignoreCase;
        TValue expected;
    };
    // 0xD7 and 0xF7 differ by 0x20 just as the accented pair 0xC9 and 0xE9 does, but they are
    // signs, not letters, so they must not match. The last case is a mere prefix of a name.
    const TCase cases[] = {
        {"\xC9T\xC9", 1, accented}, {"\xE9t\xE9", 1, accented}, {"\xC9T\xC9", 0, Nil}, {"\xE9t\xE9", 0, accented},
        {"\xD7", 1, Nil},           {"\xF7", 1, sign},          {"B", 0, Nil},         {"B", 1, FindTurtle("b")},
        {"\xE9t", 1, Nil},
    };
    const uint8_t rule = IgnoreCase;
    for (const TCase& c : cases) {
        IgnoreCase = c.ignoreCase;
        EXPECT_EQ(FindTurtle(c.name), c.expected) << c.name << " " << int(c.ignoreCase);
    }
    // The case rule is global and would carry over into later tests.
    IgnoreCase = rule;
}

TEST_F(Telling, LookupGivesThePlaceReached)
{
    TValue found;
    ASSERT_TRUE(LookupTurtle("B", found));
    EXPECT_EQ(found, FindTurtle("b"));
    EXPECT_EQ(LookupPredecessor, FindTurtle("a"));
    // A miss leaves the last turtle as predecessor and a position one past the end.
    EXPECT_FALSE(LookupTurtle("d", found));
    EXPECT_EQ(found, Nil);
    EXPECT_EQ(LookupPredecessor, FindTurtle("c"));
    EXPECT_EQ(LookupPosition, TurtleCount() + 1);
}

TEST_F(Telling, CreatingAnExistingNameResetsItAtTheTop)
{
    Run("tell \"a setpc 4 rt 30 fd 20 pu");
    // The name matches the existing a, which keeps its spelling, pen colour and told state. It
    // gets the new place and heading, its pen goes down again, and it moves to the end of the
    // list.
    const TValue a = CreateTurtle("A", 5, 6, 7, true, true, false, false, "");
    EXPECT_EQ(TurtleName(a), "a");
    TValue last = Nil;
    for (TValue t = TurtleList; t != Nil; t = Turtle(t).Next)
        last = t;
    EXPECT_EQ(last, a);
    EXPECT_EQ(X(a), 5);
    EXPECT_EQ(Y(a), 6);
    EXPECT_EQ(H(a), 7);
    EXPECT_EQ(Turtle(a).PenState, 1);
    EXPECT_EQ(Turtle(a).PenColour, 4);
    EXPECT_EQ(Output("show who"), "a\n");
}

TEST_F(Telling, ClearScreenSendsTurtlesHomeAndKeepsPensUp)
{
    // Only b is told when cs runs, yet a goes home as well. The eraser of b turns back into a
    // lowered pen, while the raised pen of a stays up.
    Run("tell [a b] rt 45 fd 20 tell \"a pu tell \"b pe cs");
    for (TValue t = TurtleList; t != Nil; t = Turtle(t).Next) {
        EXPECT_EQ(X(t), 0);
        EXPECT_EQ(H(t), 0);
    }
    EXPECT_EQ(Turtle(FindTurtle("a")).PenState, 0);
    EXPECT_EQ(Turtle(FindTurtle("b")).PenState, 1);
    EXPECT_GE(surface.cleans, 1);
}

TEST_F(Telling, PenSettersReachEveryToldTurtle)
{
    // The query answers with one colour, although both told turtles were set. Width 0 is raised to
    // 1.
    EXPECT_EQ(Output("tell [a b] setpc 4 show pencolour setpw 0"), "4\n");
    EXPECT_EQ(Turtle(FindTurtle("b")).FillColour, 4);
    EXPECT_EQ(Turtle(FindTurtle("b")).PenWidth, 1);
    // Items after the third are ignored, but fewer than three are an error.
    EXPECT_EQ(Output("setpc [10 20 30 40] show pencolour"), "[10 20 30]\n");
    EXPECT_EQ(Run("setpc [10 20]"), 5634);
    EXPECT_EQ(Run("setpc 16"), 6);
}

TEST_F(Telling, FailuresRecordTheFirstPrimitiveAndLeaveNoUpdateOpen)
{
    EXPECT_EQ(Run("fd \"abc"), 4098);
    EXPECT_EQ(FailedPrimitive, 151);
    EXPECT_EQ(X(First()), 0);
    EXPECT_EQ(Y(First()), 0);
    // An update left open by the failed move would keep the scene marked busy.
    EXPECT_FALSE(SceneBusy);
}

}  // namespace
}  // namespace turtle_test

}  // namespace kestrando
