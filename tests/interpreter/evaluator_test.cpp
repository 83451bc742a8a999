/*
 * Feeds lines of the interpreted language to the evaluator and compares the printed text, the
 * returned error code and the datum a failure leaves behind. Tables of lines cover syntax, loops,
 * choices and workspace commands; the other tests first define procedures with one call and use
 * them in later ones. Definitions and variables carry over from line to line inside a test, so the
 * order of the calls and of some table rows matters. The last tests look at action table cells
 * directly and at the fatal error exit, which runs in a child process.
 */
#include <gtest/gtest.h>

#include "evaluator_fixture.h"
#include "interpreter/base/fatal_error_messages.h"
#include "interpreter/base/fatal_errors.h"
#include "interpreter/reader/token_classes.h"
#include "interpreter/vocabulary/action_tables.h"

namespace kestrando {

namespace evaluator_test {
namespace {

struct OutputCase {
    const char* line;
    const char* printed;
};

TEST_F(EvaluatorTest, PrecedenceOfOperatorsSignsAndParentheses)
{
    // Minus groups to the left, so 10 - 2 - 3 is 8 - 3 = 5 and not 10 - (-1) = 11. A leading sign
    // takes just the 3 in - 3 + 5, which gives 2 where negating the sum would give -8. Infix binds
    // tighter than a prefix input: sum 1 2 + 3 adds 1 and 5. Parentheses let sum take three
    // inputs.
    const OutputCase cases[] = {
        {"print 2 + 3 * 4", "14\n"},
        {"print 10 - 2 - 3", "5\n"},
        {"print - 3 + 5", "2\n"},
        {"print 4 - 3", "1\n"},
        {"print - 3", "-3\n"},
        {"print 3 < 4", "true\n"},
        {"print 2 * (3 + 4)", "14\n"},
        {"print (sum 1 2 3)", "6\n"},
        {"print sum 1 2 + 3", "6\n"},
        {"print 1 print 2", "1\n2\n"},
        {"print [a [b] c] ; a comment", "a [b] c\n"},
    };
    for (const OutputCase& c : cases)
        EXPECT_EQ(Output(c.line), c.printed) << c.line;
}

// One line with the code it must return, 0 when it runs through, and the text it prints before it
// stops. Some tables compare just the code and leave printed empty.
struct ErrorCase {
    const char* line;
    uint16_t error;
    const char* printed;
};

TEST_F(EvaluatorTest, SyntaxAndCountErrors)
{
    // Output made before the error stays: print sum 1 2 3 prints 3 and then fails on the unused 3.
    // In print (3 4) the parenthesis is still open when the second value arrives, so nothing is
    // printed and the code is 22. In print (3) 4 the parenthesis has closed, so 3 is printed and
    // the 4 left over gives error 1.
    const ErrorCase cases[] = {
        {"print sum 1 2 3", 1, "3\n"},  {"print 3 4", 1, "3\n"}, {"3 +", 7, ""},          {"* 3", 13, ""},
        {"print 3)", 8, "3\n"},         {"print (3", 12, ""},    {"print (3 4)", 22, ""}, {"print (3) 4", 1, "3\n"},
        {"print :nosuch 1", 3, ""},     {"nosuch", 4, ""},       {"make \"x", 7, ""},     {"true", 4, ""},
        {"output 1", 16, ""},           {"stop", 16, ""},        {"throw \"y", 21, ""},   {"iftrue [print 1]", 20, ""},
        {"print if \"true [1]", 7, ""}, {"repcount", 1808, ""},
    };
    for (const ErrorCase& c : cases) {
        // Starting with an empty console makes Printed cover this line alone, including what it
        // wrote before failing.
        console.written.clear();
        EXPECT_EQ(Run(c.line), c.error) << c.line;
        EXPECT_EQ(Printed(), c.printed) << c.line;
    }
}

TEST_F(EvaluatorTest, LeftoverValueIsTheDatumOfError1)
{
    // The sum uses up 1 and 2, so the datum is the third number. For error 3 the datum is the
    // variable's name without its colon.
    EXPECT_EQ(Run("print sum 1 2 3"), 1);
    EXPECT_EQ(DatumText(), "3");
    EXPECT_EQ(Run("print :nosuch"), 3);
    EXPECT_EQ(DatumText(), "nosuch");
}

TEST_F(EvaluatorTest, ProceduresBindInputsDynamically)
{
    // A name is looked up when it is read, so a procedure is called on a later line.
    Output("define \"sq [[x] [output :x * :x]]");
    EXPECT_EQ(Output("print sq 5"), "25\n");
    // show.x has no input named x, so it reads the binding of its caller: 3 while p runs. Once p
    // has returned, x is 7 again.
    Output("make \"x 7 define \"show.x [[] [print :x]] define \"p [[x] [show.x]]");
    EXPECT_EQ(Output("p 3 print :x"), "3\n7\n");
    // The number in the input list is how many values gather takes without parentheses. Inside
    // parentheses it takes what is there, three or none, and none prints as a blank line.
    Output("define \"gather [[items [2]] [print :items]]");
    EXPECT_EQ(Output("gather 1 2 (gather 1 2 3) (gather)"), "1 2\n1 2 3\n\n");
    EXPECT_EQ(Run("define \"late [[] []] late"), 4);
}

TEST_F(EvaluatorTest, ProcedureWithoutOutputUsedAsInputIsError15)
{
    Output("define \"p [[] [make \"a 1]]");
    // The message names the procedure that gave no value, the datum names the one that wanted it.
    // After a catch the same datum is item 5 of the list from error.
    EXPECT_EQ(Run("print p"), 15);
    EXPECT_EQ(ErrorMessage, "p");
    EXPECT_EQ(DatumText(), "print");
    EXPECT_EQ(Output("catch \"error [print p] make \"e error print item 5 :e"), "p\n");
}

TEST_F(EvaluatorTest, TailCallsRunInConstantFrames)
{
    // The recursive call is the last thing the procedure does, so its frame can be given up before
    // the call.
    Output("define \"loop [[n] [if :n = 0 [print \"done]] [if :n > 0 [loop :n - 1]]]");
    EXPECT_EQ(Output("loop 3"), "done\n");
    // The depth of the short run is the baseline. If each call kept a frame, the run from 2000
    // would print at a greater depth.
    const size_t shallow = PrintFrameDepth;
    EXPECT_EQ(Output("loop 2000"), "done\n");
    EXPECT_EQ(PrintFrameDepth, shallow);
}

TEST_F(EvaluatorTest, DeepNonTailRecursionNeedsNoMachineStack)
{
    // The addition still waits when down calls itself, so this is no tail call: 2000 pending
    // additions of 1 end on the 0 from the innermost call and make 2000.
    Output("define \"down [[n] [if :n = 0 [output 0]] [output 1 + down :n - 1]]");
    EXPECT_EQ(Output("print down 2000"), "2000\n");
}

TEST_F(EvaluatorTest, LoopsAsTheirExamples)
{
    // Counts are cut to whole numbers, so 2.9 runs twice, and a step of 0 runs once. After a for
    // loop the variable keeps its last value, 5 for [1 5], but an empty body leaves it at the
    // start value 1. With two ranges the first coordinate changes fastest. After foreach over a
    // word the variable is empty.
    const OutputCase cases[] = {
        {"repeat 2.9 [print repcount]", "1\n2\n"},
        {"repeat 0 [print 1] repeat -2 [print 2]", ""},
        {"for \"i [3 1] [print :i]", "3\n2\n1\n"},
        {"for \"i [1 5 0] [print :i]", "1\n"},
        {"for \"i [1 5] [make \"z :i] print :i", "5\n"},
        {"for \"i [1 3] [] print :i", "1\n"},
        {"for \"i [1 7 3] [print :i]", "1\n4\n7\n"},
        {"for \"p [[1 1] [2 2]] [print :p]", "1 1\n2 1\n1 2\n2 2\n"},
        {"foreach \"c \"abc [print :c] print empty? :c", "a\nb\nc\ntrue\n"},
        {"foreach \"c [x [y] z] [show :c]", "x\n[y]\nz\n"},
        {"make \"n 0 while [:n < 3] [make \"n :n + 1 print repcount]", "1\n2\n3\n"},
    };
    for (const OutputCase& c : cases) {
        console.written.clear();
        // The returned code is dropped; the printed text alone decides these cases.
        Run(c.line);
        EXPECT_EQ(Printed(), c.printed) << c.line;
    }
}

TEST_F(EvaluatorTest, ChoicesAsTheirExamples)
{
    // Several values may share one list, so 2 and 3 both lead to few. A last list with no value
    // before it is the default, and without one an unmatched value prints nothing. Both if and run
    // can hand a value to print.
    const OutputCase cases[] = {
        {"case 2 [1 [print \"one] 2 3 [print \"few] [print \"other]]", "few\n"},
        {"case 9 [1 [print \"one] [print \"other]]", "other\n"},
        {"case 9 [1 [print \"one]]", ""},
        {"print if \"true [1] [2]", "1\n"},
        {"if \"false [print 1]", ""},
        {"test 3 < 4 iftrue [print \"yes] iffalse [print \"no]", "yes\n"},
        {"test 5 < 4 iftrue [print \"yes] iffalse [print \"no]", "no\n"},
        {"print run [2 + 3]", "5\n"},
    };
    for (const OutputCase& c : cases)
        EXPECT_EQ(Output(c.line), c.printed) << c.line;
}

TEST_F(EvaluatorTest, TestFlagBelongsToTheProcedure)
{
    // inner sets its own flag to false, and outer must still see its true afterwards.
    Output("define \"inner [[] [test \"false]] define \"outer [[] [test \"true] [inner] [iftrue [print \"kept]]]");
    EXPECT_EQ(Output("outer"), "kept\n");
    Output("define \"fresh [[] [iftrue [print 1]]]");
    // A flag set at top level does not reach into a procedure either: fresh gets error 20, as
    // iftrue does with no test at all.
    EXPECT_EQ(Run("test \"true fresh"), 20);
}

TEST_F(EvaluatorTest, CatchAndThrow)
{
    // The throw skips the rest of the list, and the line goes on after the catch. With toplevel
    // the rest of the whole line is dropped.
    EXPECT_EQ(Output("catch \"x [throw \"x print \"no] print \"after"), "after\n");
    EXPECT_EQ(Output("throw \"toplevel print \"never"), "");
    EXPECT_EQ(Output("catch \"error [print first []] print \"on"), "on\n");
    EXPECT_EQ(Output("print catch \"x [3]"), "3\n");
    // A catch passes on the value of its list, but one that was left by a throw has no value, so
    // print fails with error 15.
    EXPECT_EQ(Run("print catch \"x [throw \"x]"), 15);
}

TEST_F(EvaluatorTest, ThrowWithoutCatchKeepsTheProcedureVariables)
{
    // The unmatched throw is itself an error and is caught inside r. Handling it must not undo the
    // bindings of r, which is still running, so v is still 5.
    Output("define \"r [[v] [catch \"error [throw \"nosuch]] [print :v]]");
    EXPECT_EQ(Output("r 5"), "5\n");
}

TEST_F(EvaluatorTest, UnwindingToACatchLowersTheCallDepth)
{
    // p is left by the throw and not by reaching its end, and q is then called from the same line.
    Output("define \"p [[] [throw \"x]] define \"q [[] [print \"ok]]");
    EXPECT_EQ(Output("catch \"x [p] q"), "ok\n");
}

TEST_F(EvaluatorTest, ErrorsInsideProceduresRestoreTheirVariables)
{
    // bad binds v to 2 over the outer 1 and then fails. The outer value must come back both when
    // the error ends the line and when a catch takes it.
    Output("make \"v 1 define \"bad [[v] [print :nosuch]]");
    EXPECT_EQ(Run("bad 2"), 3);
    EXPECT_EQ(Output("print :v"), "1\n");
    EXPECT_EQ(Output("catch \"error [bad 3] print :v"), "1\n");
}

TEST_F(EvaluatorTest, ErrorOutputsSixItemsOnceAfterACaughtError)
{
    Output("define \"f [[] [print \"x] [print :nosuch]]");
    // The first call of error hands out the list and clears it, so the second gets an empty one.
    EXPECT_EQ(Output("catch \"error [f] make \"e error make \"again error"), "x\n");
    EXPECT_EQ(Output("print count :e print item 1 :e print item 3 :e print item 4 :e print item 6 :e"),
              "6\n3\nf\n2\nnosuch\n");
    EXPECT_EQ(Output("print empty? :again"), "true\n");
}

TEST_F(EvaluatorTest, LocalAndLet)
{
    // The make after local changes the local a, so t prints 2 and the outer a stays 1.
    Output("make \"a 1 define \"t [[] [local \"a make \"a 2 print :a]]");
    EXPECT_EQ(Output("t print :a"), "2\n1\n");
    // The list form of let pairs names with values, 3 + 4 = 7, and the quoted form does the same
    // with separate inputs, 5 + 6 = 11. Both sets of names end with u, so a is 1 again and b is
    // gone.
    Output("define \"u [[] [(let [a 3 b 4]) print :a + :b] [(let \"c 5 \"d 6) print :c + :d]]");
    EXPECT_EQ(Output("u print :a print name? \"b"), "7\n11\n1\nfalse\n");
    // A name without a value to pair it with is refused. The last check shows that local, like
    // output, needs a running procedure.
    Output("define \"odd [[] [(let [a 1 b])]]");
    EXPECT_EQ(Run("odd"), 3074);
    EXPECT_EQ(Run("local \"a"), 16);
}

TEST_F(EvaluatorTest, FloatingPointFaultsComeBackAsError28)
{
    // The same fault is raised twice because the first must leave floating point able to report
    // the next, and ordinary arithmetic must work after both.
    EXPECT_EQ(Run("print exp 100000"), 28);
    EXPECT_EQ(Run("print exp 100000"), 28);
    EXPECT_EQ(Output("print exp 1"), "2.72\n");
    // Here the fault comes with 50 additions still waiting, which have to be unwound before the
    // next line can run.
    Output("define \"deep [[n] [if :n = 0 [output exp 100000]] [output 1 + deep :n - 1]]");
    EXPECT_EQ(Run("print deep 50"), 28);
    EXPECT_EQ(Output("print 1 + 1"), "2\n");
}

TEST_F(EvaluatorTest, ToLinesDefineAProcedureAndEcho)
{
    // The title is passed in directly; the body lines up to end are read from the console.
    console.lines = {"output :x * :x", "end"};
    EchoDefinitions = 1;
    console.written.clear();
    // Held in a root because defining can allocate, and a collection may move the parsed list.
    LocalRoot title = ParseBuffer("sq :x");
    DefineFromSource(title, 1);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_NE(console.written.find("sq"), std::string::npos);
    EXPECT_EQ(Output("print sq 4"), "16\n");
    LocalRoot again = ParseBuffer("sq :y");
    DefineFromSource(again, 1);
    // A second definition of the name is refused and the first stays in force: sq 3 still gives 9.
    EXPECT_EQ(ErrorCode, 24);
    // Called directly, DefineFromSource leaves its code behind, so it is cleared before the next
    // line runs.
    ErrorCode = 0;
    EXPECT_EQ(Output("print sq 3"), "9\n");
}

TEST_F(EvaluatorTest, TitleLineInputsAndCommentsAndGathering)
{
    console.lines = {"print :a + :b", "end"};
    LocalRoot title = ParseBuffer("foo :a :b ;comment c");
    DefineFromSource(title, 1);
    EXPECT_EQ(ErrorCode, 0);
    // The comment after the inputs is dropped and the colons are gone, so the stored input list is
    // [a b].
    EXPECT_EQ(Output("print equal? text \"foo [[a b] [print :a + :b]]"), "true\n");
    console.lines = {"print :rest", "end"};
    LocalRoot gathering = ParseBuffer("bar :rest [2]");
    DefineFromSource(gathering, 1);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(Output("bar 1 2 (bar 1 2 3)"), "1 2\n1 2 3\n");
}

TEST_F(EvaluatorTest, DefineAndTextRoundTrip)
{
    Output("define \"p [[a] [print :a]]");
    EXPECT_EQ(Output("print equal? text \"p [[a] [print :a]] p 3"), "true\n3\n");
    EXPECT_EQ(Output("show text \"print"), "[]\n");
    // The first four rows are refused for a primitive's name, a number as name, a body without an
    // input list and an empty body. The last two belong together: self is defined without error
    // and fails when it tries to redefine itself while running.
    const ErrorCase cases[] = {
        {"define \"print [[] []]", 11, ""},
        {"define \"12 [[] []]", 42, ""},
        {"define \"q [a]", 3074, ""},
        {"define \"q []", 770, ""},
        {"define \"self [[] [define \"self [[] []]]]", 0, ""},
        {"self", 2077, ""},
    };
    for (const ErrorCase& c : cases)
        EXPECT_EQ(Run(c.line), c.error) << c.line;
}

TEST_F(EvaluatorTest, WorkspaceVariablesAndErasing)
{
    // The rows share x, so their order counts: 6 becomes 7 by inc, 17 by adding 10 and 16 by dec.
    const OutputCase cases[] = {
        {"make \"x 5 print thing \"x", "5\n"},
        {"name 6 \"x print :x", "6\n"},
        {"inc \"x print :x (inc \"x 10) print :x dec \"x print :x", "7\n17\n16\n"},
        {"define \"p [[] []] make \"v 1 erase [p :v] print defined? \"p print name? \"v", "false\nfalse\n"},
        {"print primitive? \"print", "true\n"},
    };
    for (const OutputCase& c : cases)
        EXPECT_EQ(Output(c.line), c.printed) << c.line;
    // The last two rows also depend on their order: e must exist before it can fail by erasing
    // itself while it runs.
    const ErrorCase errors[] = {
        {"inc \"nothing", 3, ""},     {"make \"w \"abc inc \"w", 4098, ""},   {"erase \"print", 811, ""},
        {"erase \"nothing", 555, ""}, {"define \"e [[] [erase \"e]]", 0, ""}, {"e", 299, ""},
    };
    for (const ErrorCase& c : errors)
        EXPECT_EQ(Run(c.line), c.error) << c.line;
}

TEST_F(EvaluatorTest, BuryingHidesFromListings)
{
    Output("define \"p [[] []] define \"q [[] []] bury \"p");
    EXPECT_EQ(Output("show procs show buried"), "[q]\n[p]\n");
    // With setbury false the listing shows p although it is still buried. In the next line hiding
    // is on again, and p is listed because it was unburied.
    EXPECT_EQ(Output("setbury \"false show procs"), "[p q]\n");
    EXPECT_EQ(Output("setbury \"true unbury \"p show procs"), "[p q]\n");
}

TEST_F(EvaluatorTest, ActionTablesAsData)
{
    // Spot checks of the transcribed cells that whole lines above rely on.
    EXPECT_EQ(ItemActionTable[1][1], 1);
    EXPECT_EQ(ItemActionTable[15][3], 2);
    EXPECT_EQ(ItemActionTable[6][14], 6);
    EXPECT_EQ(FrameActionTable[9][2], 0);
    EXPECT_EQ(FrameActionTable[8][2], 1);
    EXPECT_EQ(FrameActionTable[6][13], 5);
    EXPECT_EQ(TokenClassOf(400), ClassPrefix);
    EXPECT_EQ(TokenClassOf(324), ClassPrefixComparing);
}

TEST(InternalErrorDeathTest, ShowsText62WithTheCodeAndExits99)
{
    InitUiTexts();
    InstallInternalErrorText();
    // The exit happens in the child process of the death test, which sees the texts installed
    // above. The last argument is matched against its error output.
    EXPECT_EXIT(InternalError(25), testing::ExitedWithCode(99), "25");
    EXPECT_NE(InternalErrorText(6).find('6'), std::string::npos);
    // 65535 is the largest code that fits 16 bits and has the most digits, so shorter codes add no
    // length.
    EXPECT_LE(InternalErrorText(65535).size(), 31u);
}

}  // namespace
}  // namespace evaluator_test

}  // namespace kestrando
