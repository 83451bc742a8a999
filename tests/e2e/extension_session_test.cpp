/*
 * Runs sessions with example extension modules beside the program and checks what modules may add,
 * such as primitives, a menu item and error texts, and what happens when one is refused.
 * RunWithModules returns the session's result together with the marks the modules wrote, so a test
 * can tell a module that never ran from one that ran and was turned away. Two tests call
 * RunSession directly, as they look at no marks.
 */
#include "e2e_harness.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace kestrando {

namespace {

struct TModuleRun {
    TSessionResult Result;
    std::string Marks;  // what the modules wrote to their marker file
};

TModuleRun RunWithModules(const std::vector<std::string>& typed, std::vector<std::string> modules)
{
    // Separate from the session's own folder, which is deleted when RunSession returns, before the
    // marks are read.
    QTemporaryDir folder;
    const QString marker = folder.filePath("marks.txt");
    TSessionOptions options;
    options.Modules = std::move(modules);
    options.Environment = {{"KESTRANDO_EXAMPLE_MARKER", marker.toStdString()}};
    TModuleRun run{RunSession(typed, options), {}};
    // Without a marker file the marks stay empty.
    QFile file(marker);
    if (file.open(QIODevice::ReadOnly))
        run.Marks = file.readAll().toStdString();
    return run;
}

void ExpectLines(const TModuleRun& run, const std::vector<std::string>& expected)
{
    EXPECT_FALSE(run.Result.TimedOut);
    EXPECT_EQ(run.Result.ExitCode, 0);
    EXPECT_TRUE(ContainsInOrder(run.Result.Lines(), expected)) << run.Result.Transcript;
}

TEST(ExtensionSession, TheExampleModulesPrimitives)
{
    const TModuleRun run = RunWithModules({"print ext.twice 2.5", "print ext.twice 21",
                                           "catch \"oops [ext.run [throw \"oops]] print \"back",
                                           "catch \"error [ext.run [print nosuch]] show first error",
                                           "ext.keep (list \"x 1 [y]) repeat 3 [.cleanmem] show ext.kept", "ext.fail",
                                           "catch \"error [print ext.twice \"x] show last error",
                                           "show chooser \"ext.twice", "setlogo [version 1] print ext.doppelt 4"},
                                          {"example.lgx"});
    ExpectLines(run,
                {"5", "42", "back", "4", "[x 1 [y]]", "Error: example cannot do that", "x", "[ext.twice 21]", "8"});
    EXPECT_EQ(run.Marks, "init example\n");
}

TEST(ExtensionSession, NestingThroughAModuleEndsInAnErrorNotInTheEndOfTheProgram)
{
    // f 5 goes through ext.run five times, for :n from 5 down to 1, and returns. f 50 would need
    // fifty levels and has to end in error 9, after which the session still takes input.
    const TModuleRun run = RunWithModules({"to f :n", "if :n = 0 [stop]", "ext.run [f :n - 1]", "end", "f 5",
                                           "print \"five", "catch \"error [f 50] show first error", "print \"after"},
                                          {"example.lgx"});
    ExpectLines(run, {"five", "9", "after"});
}

TEST(ExtensionSession, AModulesMenuItemRunsItsCommand)
{
    const TModuleRun run = RunWithModules({"@@menu 2003", "print \"after"}, {"example.lgx"});
    // The menu command writes right behind the waiting prompt, hence the "? " before its text.
    ExpectLines(run, {"? hello from the menu", "after"});
}

TEST(ExtensionSession, KeptValuesSurviveEveryCollection)
{
    TSessionOptions options;
    options.Modules = {"example.lgx"};
    options.Environment = {{"KESTRANDO_GC_STRESS", "1"}};
    // The loop goes on allocating after ext.keep, so a list that a collection had freed would
    // hardly still show as [x 1 [y]] on the next line.
    const TSessionResult result =
        RunSession({"ext.keep (list \"x 1 [y]) repeat 3 [.cleanmem] make \"l [] repeat 50 [make \"l fput repcount :l]",
                    "show ext.kept"},
                   options);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_TRUE(ContainsInOrder(result.Lines(), {"[x 1 [y]]"})) << result.Transcript;
}

TEST(ExtensionSession, AModuleWithoutDoitNeverRuns)
{
    const TModuleRun run = RunWithModules({"print primitive? \"bad.one", "print 1"}, {"example_no_doit.lgx"});
    ExpectLines(run, {"false", "1"});
    // There is no init mark, unlike with the refusing module below, which does start.
    EXPECT_EQ(run.Marks, "");
}

TEST(ExtensionSession, ARefusingModuleLeavesNoRoots)
{
    // The three collections run after the module was turned away, so a root it had left behind
    // would be visited by them; the session must still end normally.
    const TModuleRun run =
        RunWithModules({"repeat 3 [.cleanmem]", "print primitive? \"ext.twice", "print 2"}, {"example_refusing.lgx"});
    ExpectLines(run, {"false", "2"});
    EXPECT_EQ(run.Marks, "init example\n");
}

TEST(ExtensionSession, OfTwoModulesWithEqualCodesTheLaterNameServes)
{
    const TModuleRun run = RunWithModules({"ext.fail"}, {"alpha.lgx", "beta.lgx"});
    ExpectLines(run, {"Error: beta cannot do that"});
    // beta starts before alpha, and the error text above shows that beta also answers ext.fail.
    EXPECT_EQ(run.Marks, "init beta\ninit alpha\n");
}

TEST(ExtensionSession, AModuleMayShowErrorsItself)
{
    const TModuleRun run = RunWithModules({"print 1 / 0", "print 3"}, {"example_sayerror.lgx"});
    ExpectLines(run, {"3"});
    // The module takes over the message, which goes to the marker file and not to the transcript.
    EXPECT_EQ(run.Result.Transcript.find("Error"), std::string::npos) << run.Result.Transcript;
    EXPECT_NE(run.Marks.find("error "), std::string::npos) << run.Marks;
}

TEST(ExtensionSession, AModuleMayGiveErrorTexts)
{
    TSessionOptions options;
    options.Modules = {"example_error_texts.lgx"};
    const TSessionResult result = RunSession({"nosuch", "print 1 / 0"}, options);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_TRUE(
        ContainsInOrder(result.Lines(), {"Example: The example knows no nosuch", "Example: / cannot divide by zero"}))
        << result.Transcript;
}

}  // namespace

}  // namespace kestrando
