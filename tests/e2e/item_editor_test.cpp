#include "e2e_harness.h"

#include <gtest/gtest.h>

namespace kestrando {

namespace {

TSessionResult Session(const std::vector<std::string>& typed, bool answerDialogs = true)
{
    TSessionOptions options;
    options.AnswerDialogs = answerDialogs;
    const TSessionResult result = RunSession(typed, options);
    EXPECT_FALSE(result.TimedOut);
    EXPECT_EQ(result.ExitCode, 0);
    return result;
}

void ExpectLines(const std::vector<std::string>& typed, const std::vector<std::string>& expected)
{
    const TSessionResult result = Session(typed);
    EXPECT_TRUE(ContainsInOrder(result.Lines(), expected)) << result.Transcript;
}

}  // namespace

TEST(ItemEditor, ANewProcedureIsTypedAndAccepted)
{
    ExpectLines({"edit \"tri", "@@text repeat 3 [fd 40 rt 120]", "@@key F12", "po \"tri", "tri show heading"},
                {"to tri", " repeat 3 [fd 40 rt 120]", "end", "? tri show heading", "0"});
}

TEST(ItemEditor, EditInAProcedureWaitsForTheEditor)
{
    ExpectLines({"define \"twice [[] [edit \":n] [print :n * 2]]", "make \"n 4", "twice", "@@key Ctrl+End",
                 "@@key Shift+Ctrl+Home", "@@text 21", "@@key F12", "print \"done"},
                {"? twice", "42", "? print \"done", "done"});
}

TEST(ItemEditor, AWrappedListReadsBackWhole)
{
    ExpectLines({"make \"v []", "repeat 30 [make \"v lput repcount :v]", "edit \":v", "@@key F12", "show count :v"},
                {"? show count :v", "30"});
}

TEST(ItemEditor, APropertyListGetsAPairOrIsRefused)
{
    ExpectLines({"pprop \"pet \"legs 4", "edit \"\"pet", "@@key Ctrl+End", "@@key Return", "@@text tail 1", "@@key F12",
                 "show plist \"pet"},
                {"? show plist \"pet", "[legs 4 tail 1]"});
    const TSessionResult refused =
        Session({"pprop \"pet \"legs 4", "edit \"\"pet", "@@key Ctrl+End", "@@key Return", "@@text ears", "@@key F12",
                 "@@key Escape", "@@press 7", "show plist \"pet"});
    EXPECT_TRUE(ContainsInOrder(refused.Lines(), {"? show plist \"pet", "[legs 4]"})) << refused.Transcript;
    EXPECT_NE(refused.Transcript.find("Not enough inputs to pprop"), std::string::npos) << refused.Transcript;
}

TEST(ItemEditor, ANewPropertyListStartsEmpty)
{
    ExpectLines({"edit \"\"newp", "@@text a 1 b 2", "@@key F12", "show plist \"newp"},
                {"? show plist \"newp", "[a 1 b 2]"});
}

TEST(ItemEditor, ATextWithoutToIsRefusedAndTheEditorStays)
{
    const TSessionResult result =
        Session({"define \"keep [[] [print 8]]", "edit \"keep", "@@key Ctrl+Home", "@@key Shift+Ctrl+End",
                 "@@text print 9", "@@key F12", "@@press 7", "@@key Escape", "keep"});
    EXPECT_TRUE(ContainsInOrder(
        result.Lines(), {"[dialog Procedure not stored] The text does not begin with a TO line", "? keep", "8"}))
        << result.Transcript;
}

TEST(ItemEditor, EscapeOnAnUnchangedTextAsksNothing)
{
    const TSessionResult result = Session({"define \"same [[] [print 5]]", "edit \"same", "@@key Escape", "same"});
    EXPECT_TRUE(ContainsInOrder(result.Lines(), {"? same", "5"})) << result.Transcript;
    EXPECT_EQ(result.Transcript.find("[dialog "), std::string::npos) << result.Transcript;
}

TEST(ItemEditor, ValuesThatCannotBeEditedAreRefused)
{
    ExpectLines({"make \"w \"x", "repeat 8 [make \"w word :w :w]", "define \"long (list [] (list \"print :w))",
                 "edit \"long", "print \"after"},
                {"? edit \"long", "Error: long cannot be edited", "? print \"after", "after"});
}

}  // namespace kestrando
