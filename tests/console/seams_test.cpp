/*
 * Checks the console's seams for unattended runs, the KESTRANDO_TRANSCRIPT and KESTRANDO_SCRIPT
 * variables, by the bytes that reach a file, then drives the history dialog by command numbers.
 * The dialog tests share the global HistoryBuffer, so they fill or clear it before they build a
 * dialog, and they call SetupWindow before they send a command. The buffer ends its lines with
 * \r\n; the edit control and the clipboard show \n alone.
 */
#include "console_fixture.h"

#include "console/history.h"
#include "console/history_dialog.h"
#include "console/line_editor.h"
#include "windows/dialog_template.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>

namespace kestrando {

namespace {

std::string ReadAll(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

using SeamsTest = ConsoleFixture;

TEST_F(SeamsTest, TheTranscriptRecordsEveryCharacterWrittenAsUtf8)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("transcript.txt");
    setenv("KESTRANDO_TRANSCRIPT", name.toLocal8Bit().constData(), 1);
    // The window takes single-byte text: \xFC turns into C3 BC and \x80 into the euro sign, E2 82
    // AC. The \r, \b and \x07 leave nothing in the file, so next stays whole.
    window->WriteChars("F\xFCr \x80\r\nnext\b\x07");
    TLineEditor editor;
    window->TypeText("print 1\r");
    editor.ReadLine("? ", false, false);
    unsetenv("KESTRANDO_TRANSCRIPT");
    window->WriteChars("not recorded");
    EXPECT_EQ(ReadAll(name), "F\xC3\xBCr \xE2\x82\xAC\nnext? print 1\n");
}

TEST_F(SeamsTest, AScriptIsTypedLineByLineAndItsEndEndsTheProgram)
{
    // The threadsafe style starts the test program again for the child, which repeats the lines up
    // to EXPECT_EXIT. Fixed file names let both processes meet at the same files.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString script = QDir::temp().filePath("kestrando-console-script.txt");
    const QString transcript = QDir::temp().filePath("kestrando-console-script-out.txt");
    QFile::remove(transcript);
    {
        std::ofstream out(script.toStdString(), std::ios::binary);
        out << "print 1\r\nF\xC3\xBCr\n";
    }
    // The loop has no exit of its own: the ReadLine after the last script line ends the process
    // with 0. That skips the destructor of out, so the flush is what saves the text.
    EXPECT_EXIT(
        {
            setenv("KESTRANDO_SCRIPT", script.toLocal8Bit().constData(), 1);
            std::ofstream out(transcript.toStdString(), std::ios::binary);
            TLineEditor editor;
            for (;;)
                out << '[' << editor.ReadLine("? ", false, false) << ']' << std::flush;
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadAll(transcript), "[print 1][F\xFCr]");
    QFile::remove(script);
    QFile::remove(transcript);
}

class HistoryDialogTest : public ConsoleFixture {
public:
    QPlainTextEdit* Edit(THistoryDialog& dialog) { return qobject_cast<QPlainTextEdit*>(DialogControl(dialog, 100)); }
};

TEST_F(HistoryDialogTest, ShowsEveryTypedLineAndKeepsAnEditClosedWithOk)
{
    HistoryBuffer.clear();
    TLineEditor editor;
    window->TypeText("fd 10\rfd 10\rrt 90\r");
    for (int i = 0; i < 3; ++i)
        editor.ReadLine("? ", false, true);
    THistoryDialog dialog(window.get(), {});
    dialog.SetupWindow();
    ASSERT_NE(Edit(dialog), nullptr);
    EXPECT_EQ(Edit(dialog)->toPlainText(), QStringLiteral("fd 10\nfd 10\nrt 90\n"));
    dialog.Command(2);
    EXPECT_EQ(HistoryBuffer, "fd 10\r\nfd 10\r\nrt 90\r\n") << "Cancel keeps the history";

    THistoryDialog editing(window.get(), {});
    editing.SetupWindow();
    QTextCursor cursor = Edit(editing)->textCursor();
    // Down with the anchor kept selects the first line with its line end, so 102 removes one fd 10
    // and leaves no empty line behind.
    cursor.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor);
    Edit(editing)->setTextCursor(cursor);
    editing.Command(102);
    editing.Command(1);
    EXPECT_EQ(HistoryBuffer, "fd 10\r\nrt 90\r\n");
}

TEST_F(HistoryDialogTest, DeleteEmptiesAndCopyOfNothingBeeps)
{
    HistoryBuffer = "a\r\n";
    bool pasted = false;
    THistoryDialog dialog(window.get(), [&] { pasted = true; });
    dialog.SetupWindow();
    // Without a selection 102 deletes the whole text; 103 then has nothing to copy and must not
    // call the owner.
    dialog.Command(102);
    EXPECT_TRUE(Edit(dialog)->toPlainText().isEmpty());
    dialog.Command(103);
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(pasted);
}

TEST_F(HistoryDialogTest, CopyAndPasteFeedsTheOwner)
{
    HistoryBuffer = "fd 1\r\nrt 2\r\n";
    bool pasted = false;
    THistoryDialog dialog(window.get(), [&] { pasted = true; });
    dialog.SetupWindow();
    dialog.Command(103);
    EXPECT_TRUE(pasted);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("fd 1\nrt 2\n"));
}

}  // namespace

}  // namespace kestrando
