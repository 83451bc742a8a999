/*
 * Checks the error dialog on its own and then behind the interpreter's error reporting. The first
 * tests build an ErrorDialog, call SetupWindow and inspect its controls or send it a command,
 * without showing it. The AutoErrorDialogs tests show dialogs, which a seam answers and writes to
 * a transcript. The code under test works through globals such as FailedPrimitive,
 * ErrorReportPending and the hook pointers, so the fixture resets the shared ones around each
 * test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <cstdlib>
#include <vector>

#include "console/console_host.h"
#include "interpreter/base/error_state.h"
#include "interpreter/errors/error_context.h"
#include "interpreter/evaluator/error_report.h"
#include "interpreter/heap/regions.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/words.h"
#include "interpreter/workspace/logo_options.h"
#include "shell/error_dialog.h"
#include "shell/error_report_hooks.h"
#include "tests/shell/shell_test_support.h"
#include "texts/error_texts.h"
#include "texts/ui_strings.h"

namespace kestrando {

namespace {

using shell_test::EnsureApplication;

// Filled by RecordHelpTopic, which stands in for the help viewer. It is global because the hook is
// called with nothing but the topic.
std::vector<uint16_t> HelpTopics;
void RecordHelpTopic(uint16_t topic) { HelpTopics.push_back(topic); }

// Returns an empty string if the control is missing or is not a label, so a wrong layout fails a
// comparison instead of crashing.
QString LabelText(const ErrorDialog& dialog, int id)
{
    const auto* label = qobject_cast<const QLabel*>(DialogControl(dialog, id));
    return label ? label->text() : QString();
}

QPushButton* Button(const ErrorDialog& dialog, int id) { return qobject_cast<QPushButton*>(DialogControl(dialog, id)); }

class ErrorDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        InitUiTexts();
        InitErrorTexts();
        // The help button is enabled only while a viewer is installed, so the tests need this hook
        // even when they do not ask for help.
        ShowHelpTopic = RecordHelpTopic;
        HelpTopics.clear();
        FailedPrimitive = 0;
        ErrorReportPending = 0;
    }
    void TearDown() override
    {
        ShowHelpTopic = nullptr;
        FailedPrimitive = 0;
        // The beep hook belongs to a single test and must not stay behind for later ones.
        ConsoleHost().beep = nullptr;
    }
};

TEST_F(ErrorDialogTest, ResourceAndControlsFollowTitleAndDetail)
{
    const struct {
        const char* title;
        const char* detail;
        // The layout follows from which texts are empty: a title with a detail uses ERROR, a title
        // alone ERROR1, and no title at all STOP with its own caption.
        const char* resource;
        const char* caption;
        bool hasDetail;
    } cases[] = {
        {"Error", "A number is needed here.", "ERROR", "Error", true},
        {"Error", "", "ERROR1", "Error", false},
        {"", "", "STOP", "Stop", false},
    };
    // Without a failed primitive the help button would be disabled, and the check below expects it
    // enabled.
    FailedPrimitive = 136;
    for (const auto& c : cases) {
        ErrorDialog dialog(nullptr, c.title, "sum does not like abc as input", c.detail);
        dialog.SetupWindow();
        SCOPED_TRACE(c.resource);
        EXPECT_STREQ(dialog.Resource(), c.resource);
        EXPECT_EQ(dialog.windowTitle(), c.caption);
        EXPECT_EQ(LabelText(dialog, ErrorMessageControl), "sum does not like abc as input");
        EXPECT_EQ(DialogControl(dialog, ErrorDetailControl) != nullptr, c.hasDetail);
        if (c.hasDetail) {
            EXPECT_EQ(LabelText(dialog, ErrorDetailControl), c.detail);
        }

        // The OK button carries IDCANCEL, which is why dialogs answered by OK return that value.
        QPushButton* ok = Button(dialog, IDCANCEL);
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), "OK");
        EXPECT_TRUE(ok->isDefault());
        ASSERT_NE(Button(dialog, ErrorHelpButton), nullptr);
        EXPECT_EQ(Button(dialog, ErrorHelpButton)->text(), "&Help");
        EXPECT_TRUE(Button(dialog, ErrorHelpButton)->isEnabled());
        ASSERT_NE(Button(dialog, ErrorDisabledButton), nullptr);
        EXPECT_FALSE(Button(dialog, ErrorDisabledButton)->isEnabled());
    }
}

TEST_F(ErrorDialogTest, TextsAreConvertedFromTheCodePage)
{
    // These are single-byte characters: E4, F6 and DF become U+00E4, U+00F6 and U+00DF. Read as
    // UTF-8 the bytes would be invalid.
    ErrorDialog dialog(nullptr, "Fehler: \xE4", "gr\xF6\xDF", "");
    dialog.SetupWindow();
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Fehler: \u00E4"));
    EXPECT_EQ(LabelText(dialog, ErrorMessageControl), QString::fromUtf8("gr\u00F6\u00DF"));
}

TEST_F(ErrorDialogTest, SetUpClearsThePendingReport)
{
    ErrorReportPending = 1;
    // A stop dialog clears the flag as soon as it is constructed, whereas one with a title keeps
    // it until SetupWindow.
    ErrorDialog stop(nullptr, "", "Stopped", "");
    EXPECT_EQ(ErrorReportPending, 0);

    ErrorReportPending = 1;
    ErrorDialog error(nullptr, "Error", "x", "");
    EXPECT_EQ(ErrorReportPending, 1);
    error.SetupWindow();
    EXPECT_EQ(ErrorReportPending, 0);
}

TEST_F(ErrorDialogTest, HelpButtonAsksForTheTopicOrBeeps)
{
    // Static, so the lambda can count without a capture. It keeps its value if the test is
    // repeated in one process, hence the reset.
    static int beeps = 0;
    beeps = 0;
    ConsoleHost().beep = [] { ++beeps; };

    FailedPrimitive = 555;
    ErrorDialog stop(nullptr, "", "Stopped", "");
    stop.SetupWindow();
    stop.Command(ErrorHelpButton);
    EXPECT_EQ(stop.result(), ErrorHelpButton);
    EXPECT_EQ(HelpTopics, std::vector<uint16_t>{555});

    FailedPrimitive = 0;
    ErrorDialog error(nullptr, "Error", "x", "");
    error.SetupWindow();
    EXPECT_FALSE(Button(error, ErrorHelpButton)->isEnabled());
    // Command is called directly, as the disabled button could not be clicked. The result is set
    // to 0 first to show that a refused request beeps and leaves it alone.
    error.setResult(0);
    error.Command(ErrorHelpButton);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(error.result(), 0);
    // Still the single topic 555 from the first dialog.
    EXPECT_EQ(HelpTopics.size(), 1u);

    // Without a help viewer the button stays disabled.
    ShowHelpTopic = nullptr;
    // Nonzero, so the missing viewer is the only thing left that can disable the button.
    FailedPrimitive = 136;
    ErrorDialog noHelp(nullptr, "Error", "x", "");
    noHelp.SetupWindow();
    EXPECT_FALSE(Button(noHelp, ErrorHelpButton)->isEnabled());
}

// Counts the children a window is given.
struct ChildWatcher : QObject {
    int added = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Children that leave are not subtracted, so a dialog still counts after it has been
        // destroyed.
        if (event->type() == QEvent::ChildAdded)
            ++added;
        // False lets the event go on to the window.
        return false;
    }
};

// The seam is a member, so it is in place before SetUp runs and lasts for the whole test. It
// answers dialogs with OK, which keeps the tests from waiting for a user.
class AutoErrorDialogs : public ErrorDialogTest {
protected:
    QString Transcript() const { return seam.Transcript(); }
    shell_test::TAutoDialogSeam seam;
};

TEST_F(AutoErrorDialogs, ShownDialogsAreAnsweredByOkAndRecorded)
{
    EXPECT_EQ(ShowErrorDialog(nullptr, "Error", "sum does not like abc as input", "A number is needed here."),
              IDCANCEL);
    EXPECT_EQ(ShowErrorDialog(nullptr, "", "Stopped in square, line 2", ""), IDCANCEL);
    // One line per dialog: the caption in brackets, the message, then the detail if there is one.
    EXPECT_EQ(Transcript(), "[dialog Error] sum does not like abc as input A number is needed here.\n"
                            "[dialog Stop] Stopped in square, line 2\n");
}

TEST_F(AutoErrorDialogs, ReportsReachTheDialogThroughTheInstalledHooks)
{
    // The heap comes first, then words, the empty list and the error state, because the reports
    // below build a word and a message from them.
    ASSERT_TRUE(InitHeap());
    InitWords();
    InitEmptyList();
    InitErrorState();
    InstallErrorReportHooks();
    // Called through a hook pointer, which has to be set by this point.
    OptionHooks.SetErrorDialogs(1);
    EXPECT_EQ(ErrorDialogs, 1);

    // The message is put together from this state: the code selects the wording, SetErrorMessage
    // supplies sum, and the datum supplies abc.
    ErrorCode = 4098;
    ErrorDatum = MakeWord("abc");
    SetErrorMessage("sum");
    ReportError(0, KindFromState, 136);
    ErrorCode = StopErrorCode;
    ReportError(0, KindFromState, 0);

    // An error shown over a window of its own: that window owns the dialog.
    ErrorDialogs = 0;
    // The option has just been switched off, yet the report below still opens a dialog, so reports
    // made in a window do not depend on it.
    QWidget owner;
    ChildWatcher watcher;
    owner.installEventFilter(&watcher);
    ErrorCode = 14;
    SetErrorMessage("quotient");
    // An explicit kind takes the place of KindFromState here, and the caption becomes Procedure
    // not stored instead of Error.
    ReportErrorInWindow(&owner, 0, 8, 0);
    EXPECT_EQ(watcher.added, 1);

    EXPECT_EQ(Transcript(), "[dialog Error] sum does not like abc as input A number is needed here.\n"
                            "[dialog Stop] Stopped\n"
                            "[dialog Procedure not stored] quotient cannot divide by zero\n");
    // Reporting uses up the error, so the state is ready for the next one.
    EXPECT_EQ(ErrorCode, 0);
    // TearDown does not reset these hooks or the option, so the test puts them back itself.
    ErrorReportHooks = TErrorReportHooks{};
    OptionHooks.SetErrorDialogs = nullptr;
    ErrorDialogs = 0;
}

}  // namespace

}  // namespace kestrando
