/*
 * Checks the file dialog that chooser opens for file?: how its datum sets folder, pattern, caption
 * and types, and which data are refused. The accepted cases run in separate program folders filled
 * from WorkFiles, and WithFolder puts the real path into the expected lines before they are
 * compared. Answers are queued before the chooser call.
 */
#include "e2e_harness.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace kestrando {

namespace {

const std::vector<std::pair<std::string, std::string>> WorkFiles = {{"work/a.txt", "a"}, {"work/B.TXT", "b"},
                                                                    {"work/c.lgo", "c"}, {"work/d.html", "d"},
                                                                    {"work/e", "e"},     {"work/Deep/f.txt", "f"}};

// Changes just A to Z, so the other bytes of a UTF-8 path stay as they are.
std::string Lowered(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// One session in a program folder of its own holding WorkFiles.
struct TChooserCase {
    std::vector<std::string> typed;
    std::vector<std::string> expected;  // "{W}" stands for the folder, "{w}" for it lowered
};

// The search goes on behind the inserted text, so a path that itself held the mark would not make
// the loop endless. With \tmp\X\work, {w}\b.txt becomes \tmp\x\work\b.txt.
std::string WithFolder(std::string line, const std::string& work)
{
    for (const auto& [mark, text] : {std::pair<std::string, std::string>{"{W}", work}, {"{w}", Lowered(work)}})
        for (size_t at = line.find(mark); at != std::string::npos; at = line.find(mark, at + text.size()))
            line.replace(at, mark.size(), text);
    return line;
}

TEST(FileChooser, TheDatumGivesFolderPatternCaptionAndTypes)
{
    const std::string dialog = "[dialog File?] File name: Folder: {W} Files of type:";
    // Escapes come in two layers: the third case aside, a C++ \\\\\\* reaches Logo as \\\* and is
    // read as \*. Patterns ignore case, so *.TXT also finds a.txt, and B.TXT sorts before it
    // because capitals come first. In the fourth case the first type, Texts with txt and html,
    // decides the opening list, not the *.lgo of the path. Pressing 1 after a change of type lists
    // the files anew and keeps the dialog open.
    const TChooserCase cases[] = {
        {{"@@show 1136", "@@set 1120 B.TXT", "show (chooser \"file? \"%work\\\\\\*.TXT)"},
         {dialog, "[list 1120] B.TXT | a.txt", "[control 1136] (*.TXT)", "[file? \"{w}\\b.txt]"}},
        {{"@@show 1136", "@@press 2", "show (chooser \"file? \"%work\\\\\\*.html)"},
         {dialog, "[list 1120] d.html", "[control 1136] (*.html)", "[]"}},
        {{"@@set 1120 e", "show (chooser \"file? \"%work)"},
         {dialog, "[list 1120] B.TXT | a.txt | c.lgo | d.html | e", "[file? \"{w}\\e]"}},
        {{"@@show 1136", "@@set 1136 Logo", "@@press 1", "@@set 1136 Other", "@@press 1", "@@set 1120 d.html",
          "show (chooser \"file? (list \"%work\\\\\\*.lgo \"Pick\\ one \"Texts \"txt\\ html \"Logo \" \"Other))"},
         {"[dialog Pick one] File name: Folder: {W} Files of type:", "[list 1120] B.TXT | a.txt | d.html",
          "[control 1136] Texts", "[dialog stays open]", "[list 1120] c.lgo", "[dialog stays open]",
          "[list 1120] B.TXT | a.txt | c.lgo | d.html | e", "[file? \"{w}\\d.html]"}},
        {{"@@press 2", "show (chooser \"file? [%work\\\\Deep\\\\\\*])", "print \"end"},
         {"[dialog File?] File name: Folder: {W}\\Deep Files of type:", "[list 1120] f.txt", "[]", "end"}},
    };
    for (const TChooserCase& c : cases) {
        QTemporaryDir home;
        TSessionOptions options;
        options.Home = home.path().toStdString();
        options.Files = WorkFiles;
        // The program shows paths with backslashes, so the expected folder needs them too.
        const std::string work = home.filePath("work").replace('/', '\\').toStdString();
        std::vector<std::string> expected;
        for (const std::string& line : c.expected)
            expected.push_back(WithFolder(line, work));
        const TSessionResult result = RunSession(c.typed, options);
        EXPECT_EQ(result.ExitCode, 0);
        EXPECT_TRUE(ContainsInOrder(result.Lines(), expected)) << result.Transcript;
    }
}

TEST(FileChooser, ARefusedDatumOpensNoDialog)
{
    TSessionOptions options;
    options.Files = WorkFiles;
    // Refused are a folder that does not exist, the path of a file, a list in place of the path
    // and a list in place of a type's name.
    const TSessionResult result =
        RunSession({"catch \"error [show (chooser \"file? \"%nowhere\\\\\\*.txt)] show error",
                    "catch \"error [show (chooser \"file? \"%work\\\\a.txt)] show first error",
                    "catch \"error [show (chooser \"file? [[a] b])] show first error",
                    "catch \"error [show (chooser \"file? [%work Title [b]])] show first error", "print \"end"},
                   options);
    EXPECT_TRUE(
        ContainsInOrder(result.Lines(), {"[38 [There is no folder %nowhere\\*.txt][] 0 chooser %nowhere\\*.txt]", "38",
                                         "2", "2", "end"}))
        << result.Transcript;
    EXPECT_EQ(result.Transcript.find("[dialog"), std::string::npos) << result.Transcript;
}

}  // namespace

}  // namespace kestrando
