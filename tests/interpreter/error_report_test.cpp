/*
 * Checks how a pending error becomes a line on standard output, a dialog, or the list returned by
 * error. ReportError takes the code from its argument or, when that is 0, from ErrorCode, expands
 * a message template with the failing primitive, datum and procedure, and then clears the error
 * state. The fixture records output with its colours and, where a test installs the hook, the
 * dialogs. Targets set for one report must not affect the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "evaluator_fixture.h"
#include "interpreter/errors/error_templates.h"
#include "interpreter/evaluator/error_report.h"
#include "interpreter/workspace/logo_options.h"
#include "texts/error_texts.h"

namespace kestrando {

namespace evaluator_test {
namespace {

// The standard output: the text and the window attribute it was written in,
// passed on to the text window.
struct RecordingSink final : TTextSink {
    std::string text;
    std::vector<uint8_t> attributes;
    void Write(std::string_view s) override
    {
        text += s;
        // The attribute is sampled during the write because the report puts the old one back
        // before it returns.
        attributes.push_back(ConsoleGetTextAttr());
        ConsoleWrite(s);
    }
};

// Holds copies of the texts, since the views passed to the hook need not outlive the call.
struct ShownDialog {
    uint8_t target;
    void* owner;
    std::string title, message, detail;
    uint16_t topic;
};
std::vector<ShownDialog> Dialogs;

int RecordDialog(uint8_t target, void* owner, std::string_view title, std::string_view message, std::string_view detail)
{
    // FailedPrimitive carries the help topic while the dialog is open and is 0 again once the
    // report ends, so it has to be read here.
    Dialogs.push_back({target, owner, std::string(title), std::string(message), std::string(detail), FailedPrimitive});
    return 2;
}

class ErrorReportTest : public EvaluatorTest {
protected:
    void SetUp() override
    {
        EvaluatorTest::SetUp();
        console.attr = 0xF0;
        StandardOutputText = &sink;
        Dialogs.clear();
    }
    void TearDown() override
    {
        // The sink is a member of the fixture, so standard output must stop pointing to it before
        // it is destroyed.
        StandardOutputText = savedOutput;
        EvaluatorTest::TearDown();
    }

    // Parsing yields a list of the items in the text, so "[1 2]" arrives as the first element of
    // an outer list.
    TValue Parsed(std::string_view text) { return Cell(ParseBuffer(text)).First; }

    // The expansion of a template under the state set before.
    std::string Expanded(std::string_view text)
    {
        BeginPrintCapture();
        ExpandErrorTemplate(text);
        return EndPrintCapture();
    }

    RecordingSink sink;
    // Initialised during construction, before SetUp redirects the output.
    TTextSink* savedOutput = StandardOutputText;
};

TEST_F(ErrorReportTest, LineReportWritesOneLineInTheErrorColourAndRestoresTheAttribute)
{
    console.attr = 0x1F;
    ErrorReportPending = 1;
    const uint16_t code = Run("print item 5 [a b]");
    ASSERT_EQ(code, 3842);
    ReportError(code, KindFromState, 0);

    EXPECT_EQ(sink.text, "Error: item does not like a b as input\r\n");
    // Without this check the loop below would pass even if nothing had been written.
    ASSERT_FALSE(sink.attributes.empty());
    for (uint8_t a : sink.attributes)
        EXPECT_EQ(a, 0x1E);
    // Exactly two changes are expected: to the error colour and back.
    EXPECT_EQ(console.attributesSet, (std::vector<uint8_t>{0x1E, 0x1F}));
    EXPECT_EQ(console.attr, 0x1F);
    EXPECT_EQ(console.typeAheadCleared, 1);

    EXPECT_EQ(ErrorReportPending, 0);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(LastErrorCode, 0);
    EXPECT_EQ(FailedPrimitive, 0);
    EXPECT_TRUE(IsEmptyList(ErrorDatum));
    EXPECT_TRUE(IsEmptyList(ErrorProcedure));
    // Reporting consumes the error, so asking for it afterwards gives an empty list.
    EXPECT_EQ(Output("print empty? error"), "true\n");
}

TEST_F(ErrorReportTest, ErrorInsideAProcedureNamesItAndItsLine)
{
    Output("define \"f [[] [print 1] [print item 5 [a b]]]");
    const uint16_t code = Run("f");
    sink.text.clear();
    ReportError(code, KindFromState, 0);
    EXPECT_EQ(sink.text, "Error in f, line 2: item does not like a b as input\r\n");
}

TEST_F(ErrorReportTest, ErrorColourKeepsTheBackground)
{
    const struct {
        uint8_t attribute, error;
    } cases[] = {
        {0x1F, 0x1E},                              // white on blue: yellow
        {0x1E, 0x1F},                              // yellow on blue: white
        {0x10, 0x1F}, {0xF1, 0xFC},                // blue on white: light red
        {0xF0, 0xF1},                              // black on white: blue
        {0x07, 0x01}, {0x01, 0x0C}, {0xC1, 0xC0},  // blue on light red: black
        {0xC7, 0xC1},
    };
    // The high hexadecimal digit, the background, is the same before and after; a foreground that
    // already equals the usual error colour gets another one, as with 0x1E turning into 0x1F.
    for (const auto& c : cases)
        EXPECT_EQ(ErrorAttribute(c.attribute), c.error) << int(c.attribute);
}

TEST_F(ErrorReportTest, PlaceholdersOfTheTemplates)
{
    // #h prints a list without its outer brackets and #H with them; #a, #b and #c pick the first
    // three items. An unknown letter or a bare # becomes three question marks, and doubling the
    // sign does not escape it.
    ErrorCode = 1794;
    ErrorDatum = Parsed("[1 [2 3] x]");
    SetErrorMessage("fd");
    ErrorProcedure = MakeWord("square");
    ErrorLine = 7;
    const struct {
        const char* text;
        const char* expanded;
    } cases[] = {
        {"#h", "1 [2 3] x"},
        {"#H", "[1 [2 3] x]"},
        {"#a|#b|#c", "1|[2 3]|x"},
        {"#p in #P, line #L: #N", "fd in square, line 7: 1794"},
        {"#x and #", "??? and ???"},
        {"## #", "??? ???"},
        {"no placeholder", "no placeholder"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Expanded(c.text), c.expanded) << c.text;

    // Items beyond the end of the list expand to nothing.
    ErrorDatum = Parsed("[1 2]");
    EXPECT_EQ(Expanded("#a|#b|#c"), "1|2|");
    // A word has no items to pick, so the three item placeholders stay empty.
    ErrorDatum = MakeWord("abc");
    EXPECT_EQ(Expanded("#h #H #a|#b|#c"), "abc abc ||");
    ErrorProcedure = EmptyList;
    EXPECT_EQ(Expanded("[#P]"), "[]");
    // The limit on printed length must not leak into later printing.
    EXPECT_EQ(PrintBudget, 0);
}

TEST_F(ErrorReportTest, LongDatumIsCutExceptForMediaErrors)
{
    // Forty characters exceed the limit of 32, so eight are dropped and dots follow. With
    // MediaErrorCode the same datum appears whole.
    const std::string forty = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    ErrorDatum = MakeWord(forty);
    ErrorCode = 3;
    EXPECT_EQ(Expanded("#h has no value"), forty.substr(0, 32) + " ... has no value");
    EXPECT_EQ(Expanded("[#H]"), "[" + forty.substr(0, 32) + " ...]");
    ErrorCode = MediaErrorCode;
    EXPECT_EQ(Expanded("The device reports: #h"), "The device reports: " + forty);

    // A long name takes its own budget, not that of the text after it.
    ErrorCode = 3;
    // This name is 32 characters long and would use up a shared budget, leaving no room for the
    // datum that follows.
    SetErrorMessage("a_procedure_name_of_thirty_chars");
    EXPECT_EQ(Expanded("#p needs true or false, not #H"),
              "a_procedure_name_of_thirty_chars needs true or false, not " + forty.substr(0, 32) + " ...");
}

TEST_F(ErrorReportTest, ErrorAsListAfterACaughtFirstOfTheEmptyList)
{
    Output("catch \"error [print first []] make \"e error make \"again error");
    EXPECT_EQ(Output("show count :e show item 1 :e show item 2 :e show item 3 :e show item 4 :e"),
              "6\n2\n[first does not like as input]\n[]\n0\n");
    EXPECT_EQ(Output("show item 5 :e show item 6 :e show :again"), "first\n[]\n[]\n");

    // The items of a list datum stand in the message for "#h".
    Output("catch \"error [print item 5 [a b]] make \"e error");
    EXPECT_EQ(Output("show item 2 :e show item 6 :e"), "[item does not like a b as input]\n[a b]\n");
}

TEST_F(ErrorReportTest, StopInsideAProcedureIsTheStopDialogWithHelpTopic555)
{
    ErrorDialogs = 1;
    ErrorReportHooks.ShowErrorDialog = RecordDialog;
    ErrorCode = StopErrorCode;
    ErrorProcedure = MakeWord("square");
    ErrorLine = 2;
    FailedPrimitive = 151;
    // The stop dialog replaces the topic passed in, 151, with its own.
    ReportError(0, KindFromState, 151);

    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].title, "");
    EXPECT_EQ(Dialogs[0].message, "Stopped in square, line 2");
    EXPECT_EQ(Dialogs[0].detail, "");
    EXPECT_EQ(Dialogs[0].topic, 555);
    EXPECT_EQ(Dialogs[0].target, TargetDefault);
    EXPECT_EQ(FailedPrimitive, 0);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_TRUE(sink.text.empty());
}

TEST_F(ErrorReportTest, DialogReportTitleDetailAndHelpTopic)
{
    ErrorDialogs = 1;
    ErrorReportHooks.ShowErrorDialog = RecordDialog;
    ErrorCode = 4098;
    ErrorDatum = MakeWord("abc");
    SetErrorMessage("sum");
    // A topic passed in is used as it is. With 0, as in the second report, it is worked out from
    // the error code: 530 + 14 = 544.
    ReportError(0, KindFromState, 136);
    ErrorCode = 14;
    SetErrorMessage("quotient");
    ReportError(0, KindFromState, 0);

    ASSERT_EQ(Dialogs.size(), 2u);
    EXPECT_EQ(Dialogs[0].title, "Error");
    EXPECT_EQ(Dialogs[0].message, "sum does not like abc as input");
    EXPECT_EQ(Dialogs[0].detail, "A number is needed here.");
    EXPECT_EQ(Dialogs[0].topic, 136);
    EXPECT_EQ(Dialogs[1].message, "quotient cannot divide by zero");
    EXPECT_EQ(Dialogs[1].detail, "");
    EXPECT_EQ(Dialogs[1].topic, 530 + 14);
}

TEST_F(ErrorReportTest, UserErrorsAndExtensionMessages)
{
    ErrorDialogs = 1;
    ErrorReportHooks.ShowErrorDialog = RecordDialog;
    ErrorCode = UserErrorCode;
    // The outer brackets are dropped from the message and the inner ones kept. The stored message
    // is Nil afterwards, so it is not reported twice.
    UserErrorMessage = Parsed("[the bridge [is] out]");
    ReportError(0, KindErrorAtTopLevel, 0);
    ErrorCode = 41;
    // Code 41 takes its text from this variable instead of a template.
    ExtensionErrorText = "The module is tired";
    ReportError(0, KindErrorAtTopLevel, 0);

    ASSERT_EQ(Dialogs.size(), 2u);
    EXPECT_EQ(Dialogs[0].message, "the bridge [is] out");
    EXPECT_EQ(Dialogs[0].detail, "");
    EXPECT_EQ(Dialogs[0].topic, 0);
    EXPECT_EQ(UserErrorMessage, Nil);
    EXPECT_EQ(Dialogs[1].message, "The module is tired");
}

TEST_F(ErrorReportTest, ReportTargetsLastOneReport)
{
    ErrorReportHooks.ShowErrorDialog = RecordDialog;
    int owner = 0;
    ErrorCode = 14;
    // ErrorDialogs is not switched on here; a report aimed at a window shows a dialog all the
    // same.
    ReportErrorInMainWindow(0, KindFromState, 0);
    ErrorCode = 14;
    // With no hook to say that the memory window is visible, the report falls back to the main
    // window.
    ReportErrorInMemoryWindow(0, 6, 0);
    ErrorReportHooks.MemoryWindowVisible = [] { return true; };
    ErrorCode = 14;
    ReportErrorInMemoryWindow(0, 6, 0);
    ReportErrorInWindow(&owner, 14, 6, 0);
    ReportErrorToTarget(TargetOwner, &owner, 14, 8, 0);
    ASSERT_EQ(Dialogs.size(), 5u);
    EXPECT_EQ(Dialogs[0].target, TargetMainWindow);
    EXPECT_EQ(Dialogs[1].target, TargetMainWindow);
    EXPECT_EQ(Dialogs[2].target, TargetMemoryWindow);
    EXPECT_EQ(Dialogs[3].target, TargetOwner);
    EXPECT_EQ(Dialogs[3].owner, &owner);
    EXPECT_EQ(Dialogs[4].title, "Procedure not stored");
    EXPECT_EQ(ReportTarget, TargetDefault);

    // Error dialogs off and no target: the line.
    ReportError(14, KindFromState, 0);
    EXPECT_EQ(Dialogs.size(), 5u);
    EXPECT_FALSE(sink.text.empty());

    // Nothing pending: nothing shown, and the target does not carry over.
    sink.text.clear();
    // ErrorCode is 0 after the previous report, so nothing is shown, but the target still has to
    // be reset. Otherwise the next report would open a dialog instead of writing a line.
    ReportErrorInMainWindow(0, KindFromState, 0);
    SetErrorMessage("quotient");
    ReportError(14, KindFromState, 0);
    EXPECT_EQ(Dialogs.size(), 5u);
    EXPECT_EQ(sink.text, "Error: quotient cannot divide by zero\r\n");
}

TEST_F(ErrorReportTest, WithoutTheDialogTheReportIsALine)
{
    // Dialogs are wanted but no hook is installed, so the message must still come out as text.
    ErrorDialogs = 1;
    ErrorCode = 14;
    SetErrorMessage("quotient");
    ReportErrorInMainWindow(0, KindFromState, 0);
    EXPECT_EQ(sink.text, "Error: quotient cannot divide by zero\r\n");
}

TEST_F(ErrorReportTest, AnExtensionModuleTakesTheReportOver)
{
    static int offered = 0;
    offered = 0;
    ErrorReportHooks.ExtensionsSayError = [](uint8_t, uint8_t target, void*, uint16_t code, uint8_t kind, uint16_t) {
        ++offered;
        // The module is offered the raw arguments: code is still 0 here although ErrorCode holds
        // 14.
        return target == TargetMainWindow && code == 0 && kind == 0;
    };
    ErrorReportPending = 1;
    ErrorCode = 14;
    FailedPrimitive = 33;
    ReportErrorInMainWindow(0, KindFromState, 0);
    EXPECT_EQ(offered, 1);
    EXPECT_TRUE(sink.text.empty());
    // Once a module accepts, the error itself stays pending, while the target, the failed
    // primitive and the type-ahead are cleared as after an ordinary report.
    EXPECT_EQ(ErrorCode, 14);
    EXPECT_EQ(ErrorReportPending, 1);
    EXPECT_EQ(FailedPrimitive, 0);
    EXPECT_EQ(ReportTarget, TargetDefault);
    EXPECT_EQ(console.typeAheadCleared, 1);
}

TEST_F(ErrorReportTest, AReportEndsTheSourceBeingLoadedAndShowsTheTextWindow)
{
    static int shown = 0;
    // Static storage survives a repeated run of the test, so the counter starts again here.
    shown = 0;
    ErrorReportHooks.EnsureTextWindowShown = [] { ++shown; };
    // Pretends that a source is being read; an error must mark it as finished so that no further
    // lines are taken from it.
    LoadingSource = true;
    SourceAtEnd = false;
    ReportError(14, KindFromState, 0);
    EXPECT_TRUE(SourceAtEnd);
    EXPECT_EQ(shown, 1);
    // These are globals, so the test puts them back by hand.
    LoadingSource = false;
    SourceAtEnd = false;
}

TEST_F(ErrorReportTest, SetErrorDialogsChecksTheMenuItem)
{
    static std::vector<bool> checks;
    checks.clear();
    // The first call runs without a hook and must cope with that; it leaves no entry, so two
    // checks are expected from three calls.
    SetErrorDialogs(1);
    ErrorReportHooks.CheckErrorDialogsItem = [](bool on) { checks.push_back(on); };
    SetErrorDialogs(1);
    EXPECT_EQ(ErrorDialogs, 1);
    SetErrorDialogs(0);
    EXPECT_EQ(ErrorDialogs, 0);
    EXPECT_EQ(checks, (std::vector<bool>{true, false}));
}

TEST_F(ErrorReportTest, TheDefinitionReaderReportsAtOnce)
{
    // The interpreter's own setup has to connect this hook. It takes no arguments, so the reader
    // leaves its code in ErrorCode before calling it.
    ASSERT_NE(ReportDefinitionError, nullptr);
    ErrorCode = 44;
    ReportDefinitionError();
    EXPECT_EQ(sink.text, "Error: A closing bracket without an opening one\r\n");
    EXPECT_EQ(ErrorCode, 0);
}

}  // namespace
}  // namespace evaluator_test

}  // namespace kestrando
