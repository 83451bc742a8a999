/*
 * Checks the yes/no questions, the questions about files, the search dialog and the input box.
 * Dialogs that run for real get their key from a timer, which fires inside their event loop; the
 * file questions are answered from a queue while a TAutoDialogSeam lives. The search dialog is
 * only set up and driven through its methods, without being run.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "interpreter/base/error_state.h"
#include "interpreter/heap/regions.h"
#include "interpreter/startup/interpreter_startup.h"
#include "native/file_access.h"
#include "native/os_paths.h"
#include "shell/input_box_dialog.h"
#include "tests/shell/shell_test_support.h"
#include "windows/exec_dialog.h"
#include "windows/message_box.h"
#include "windows/search_dialog.h"
#include "windows/yes_no_dialogs.h"

namespace kestrando {

namespace {

class SmallDialogs : public ::testing::Test {
protected:
    void SetUp() override { shell_test::EnsureApplication(); }
};

// Runs the dialog for real and presses the key once it is shown.
template <typename Run> int PressWhenShown(Qt::Key key, Run run)
{
    // Queued before run() because that call blocks until the dialog ends. If no modal dialog is
    // active when the timer fires, no key is pressed.
    QTimer::singleShot(0, [key] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            QTest::keyClick(dialog, key);
    });
    return run();
}

TEST_F(SmallDialogs, EscapeInAYesNoQuestionIsNeitherAnswer)
{
    // Even without a Cancel button in the question the result can be IDCANCEL, so a caller must
    // not take everything but IDYES for IDNO.
    EXPECT_EQ(PressWhenShown(Qt::Key_Escape, [] { return AskYesNo(nullptr, "Go on?", "Question"); }), IDCANCEL);
    EXPECT_EQ(PressWhenShown(Qt::Key_Return, [] { return AskYesNoCancel(nullptr, "Go on?", "Question"); }), IDYES);
}

TEST_F(SmallDialogs, QuestionsAboutFilesAskOnlyWhenTheFileExists)
{
    shell_test::TAutoDialogSeam seam;
    ErrorCode = 0;
    EXPECT_FALSE(ConfirmExistingFile(nullptr, "*\\no\\such\\file.bmp"));
    EXPECT_EQ(ErrorCode, 1050);
    ErrorCode = 0;
    // Nothing can be overwritten, so the answer is yes without a dialog, as the empty transcript
    // shows.
    EXPECT_TRUE(ConfirmOverwrite(nullptr, "\\no\\such\\file.bmp"));
    EXPECT_EQ(seam.Transcript(), "");

    const std::string existing = NameFromOsPath(std::string(KESTRANDO_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(FileExists(existing));
    // One answer is enough: only the overwrite question opens a dialog, while ConfirmExistingFile
    // is content once the file is there.
    QueueDialogAnswer({TDialogAnswer::Press, IDNO, {}});
    EXPECT_FALSE(ConfirmOverwrite(nullptr, existing));
    EXPECT_TRUE(ConfirmExistingFile(nullptr, "*" + existing));
    EXPECT_TRUE(seam.Transcript().startsWith("[dialog The file exists] The file "));
}

TEST_F(SmallDialogs, DeleteWithoutSelectionRemovesTheNextCharacter)
{
    TSearchTransfer transfer{"abcd", true, "xy", false, true};
    const auto dialog = CreateSearchDialog(nullptr, ReplaceDialogResource, transfer);
    ASSERT_TRUE(dialog);
    dialog->SetupWindow();
    TSearchEdit* edit = dialog->SearchEdit();
    // With the cursor after the a and nothing selected, the b goes and "acd" is left. The
    // selection of two characters then removes "ac" and leaves "d".
    edit->setCursorPosition(1);
    edit->Command(DeleteCommand);
    EXPECT_EQ(edit->text(), "acd");
    edit->setSelection(0, 2);
    edit->Command(DeleteCommand);
    EXPECT_EQ(edit->text(), "d");
    EXPECT_TRUE(dialog->CanClose());
    // The edited text is in the transfer record once CanClose has accepted it.
    EXPECT_EQ(transfer.SearchText, "d");
    EXPECT_EQ(transfer.ReplaceText, "xy");
    EXPECT_TRUE(transfer.MatchCase && transfer.AskEachTime && !transfer.ReplaceAll);
    EXPECT_FALSE(CreateSearchDialog(nullptr, 1, transfer));
}

TEST_F(SmallDialogs, ACompactInputBoxIsOnlyItsEditLine)
{
    ASSERT_TRUE(InitHeap());
    StartInterpreter();
    std::string buffer = "fd 10";
    TInputBoxLayout layout;
    layout.X = 120;
    layout.Y = 90;
    layout.Width = 280;
    // Height 0 asks for the compact form.
    layout.Height = 0;
    TInputBoxDialog dialog(nullptr, "c", "the message", &buffer, layout);
    dialog.MarkSetUp();
    dialog.SetupWindow();
    QLineEdit* edit = dialog.Edit();
    EXPECT_EQ(dialog.width(), 280);
    // The edit line sticks out by one pixel on every side, which hides its frame: 280 + 2 = 282
    // wide, and the dialog is 2 lower than the line.
    EXPECT_EQ(edit->geometry(), QRect(-1, -1, 282, edit->height()));
    EXPECT_EQ(dialog.height(), edit->height() - 2);
    EXPECT_TRUE(dialog.findChild<QLabel*>("102")->isHidden());
    // The OK button is moved past the right edge, not removed, and Return still ends the dialog
    // with IDOK.
    EXPECT_GE(dialog.findChild<QPushButton*>("1")->x(), 280);
    edit->setText("rt 90");
    const int result = PressWhenShown(Qt::Key_Return, [&] { return ExecDialog(dialog); });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(buffer, "rt 90");
}

}  // namespace

}  // namespace kestrando
