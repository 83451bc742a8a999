/*
 * Drives the memory window through its numbered commands and checks its entry list, editors, item
 * views, dialogs and error handling. A case usually runs source through the reader and evaluator
 * to create items, lets the window refresh, and then reads the window's model, its child views or
 * the calls recorded by hooks. Interpreter state, host functions and hook tables are global and
 * outlive a case, so the fixture empties the workspace first and a case puts back what it
 * replaced. Dialogs run inside a command, which is why their answers have to be queued before it
 * is sent.
 */
#include "console/console_host.h"
#include "editor/item_editor.h"
#include "editor/item_view.h"
#include "editor/memory_window.h"
#include "graphics/images/image_values.h"
#include "interpreter/base/error_state.h"
#include "interpreter/evaluator/error_report.h"
#include "interpreter/evaluator/evaluator.h"
#include "interpreter/heap/regions.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/host/evaluator_hooks.h"
#include "interpreter/reader/reader.h"
#include "interpreter/startup/interpreter_startup.h"
#include "interpreter/values/words.h"
#include "interpreter/workspace/workspace.h"
#include "platform/code_page.h"
#include "platform/gc_wrappers.h"
#include "tests/editor/editor_test_support.h"
#include "tests/shell/shell_test_support.h"
#include "texts/error_texts.h"
#include "texts/ui_strings.h"
#include "windows/exec_dialog.h"

#include <QListView>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrando {

namespace {

// The hook that fills this text is a lambda without captures, so the text needs static storage to
// be reachable from both the hook and the case.
std::string& ReportedText()
{
    static std::string text;
    return text;
}

class MemoryWindowTest : public ::testing::Test {
public:
    void SetUp() override
    {
        shell_test::EnsureApplication();
        ASSERT_TRUE(editor_test::EnsureInterpreter());
        // The interpreter is started once for the whole process. Items left by an earlier case
        // would otherwise turn up among the entries of this one.
        EraseAll(true);
        // The lambda holds this fixture, so TearDown must replace the host functions before the
        // fixture dies.
        ConsoleHost().beep = [this] { ++beeps; };
        ConsoleHost().runState = [] { return 1; };
        InstallItemEditing();
        // A plain copy of the global pointer. TearDown deletes the window through the global,
        // after which this member dangles.
        window = MemoryWindowPtr;
        RefreshMemoryWindow();
    }
    void TearDown() override
    {
        delete MemoryWindowPtr;
        // The sorting case changes this global, so it is set back for the cases that follow.
        IgnoreCase = 1;
        ConsoleHost() = TConsoleHost{};
    }
    void Run(std::string_view line)
    {
        // An error still pending from before would be blamed on this line.
        ErrorCode = 0;
        // The root keeps the parsed list alive while the evaluator runs and allocates.
        LocalRoot list = ParseBuffer(line);
        RunList(list);
        // A failed assertion returns from Run only: the refresh is skipped, but the calling case
        // goes on.
        ASSERT_EQ(ErrorCode, 0) << line;
        RefreshMemoryWindow();
    }
    // Puts the kind character before the name, so one comparison checks both the order and the
    // kinds. A variable m comes out as "2m".
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const TItemRecord& entry : window->Model().Entries())
            names.push_back(std::string(1, entry.Kind) + entry.Name);
        return names;
    }

    TMemoryWindow* window = nullptr;
    int beeps = 0;
};

TEST_F(MemoryWindowTest, EntriesSortByKindAndName)
{
    // With case respected, Z (90) sorts before a (97), so Zeta precedes alpha; with case ignored
    // the two change places. Kind outranks name, and anfang has a kind of its own in front of the
    // other procedures.
    IgnoreCase = 0;
    Run("define \"anfang [[]] define \"Zeta [[]] define \"alpha [[]] make \"m 1 pprop \"k \"a 1");
    EXPECT_EQ(Names(), (std::vector<std::string>{"0anfang", "1Zeta", "1alpha", "2m", "3k"}));
    EraseAll(true);
    RefreshMemoryWindow();
    IgnoreCase = 1;
    Run("define \"Zeta [[]] define \"alpha [[]]");
    EXPECT_EQ(Names(), (std::vector<std::string>{"1alpha", "1Zeta"}));
}

TEST_F(MemoryWindowTest, AnOpenEditorBeepsForOpenAndGreysBurying)
{
    Run("define \"p [[] [print 1]]");
    ASSERT_TRUE(window->EditItemByName("p", ' ', 0, false));
    ASSERT_FALSE(window->NoItemEditorOpen());
    window->Command(211);
    EXPECT_EQ(beeps, 1);
    QMenuBar* bar = window->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    int greyed = 0;
    for (QAction* top : bar->actions()) {
        if (!top->menu())
            continue;
        // No menu is really opened here, so the signal is sent by hand to bring the state of its
        // items up to date before it is read.
        emit top->menu()->aboutToShow();
        for (QAction* item : top->menu()->actions()) {
            const int id = item->data().toInt();
            if (id >= 908 && id <= 910) {
                EXPECT_FALSE(item->isEnabled()) << id;
                ++greyed;
            }
        }
    }
    // Without this count the loop would also pass if none of the three commands were in a menu.
    EXPECT_EQ(greyed, 3);
    delete window->OpenEditor();
    EXPECT_TRUE(window->NoItemEditorOpen());
}

TEST_F(MemoryWindowTest, ErasingTwoEntriesAsksWithTheTextForAFew)
{
    shell_test::TAutoDialogSeam seam;
    Run("make \"a 1 make \"b 2");
    window->List()->selectAll();
    window->Command(900);
    // The question is two message texts with the number of selected entries between them, here 2.
    // The texts are in the code page and must be converted before they can be compared.
    const QString question = CodePageToQString(std::string(MessageText(18)) + "2" + MessageText(20));
    EXPECT_TRUE(seam.Transcript().contains(question)) << seam.Transcript().toStdString();
}

TEST_F(MemoryWindowTest, ViewsShowTheItemsAndTheSelectionSurvivesARefresh)
{
    Run("make \"greeting \"hello pprop \"k \"a [1 2]");
    window->List()->selectAll();
    // Opens one view for each selected entry, so two selected entries give two views.
    window->Command(904);
    const QList<TItemView*> views = window->findChildren<TItemView*>();
    ASSERT_EQ(views.size(), 2);
    for (const TItemView* view : views) {
        const std::string expected = view->Kind() == TItemKind::Variable ? "hello" : "a [1 2]";
        EXPECT_EQ(view->Lines(), std::vector<std::string>{expected});
    }
    window->SelectEntry(TItemKind::Variable, "greeting");
    // Run refreshes the window after the assignment. The selection has to be found again by kind
    // and name, and the open view has to take up the new value.
    Run("make \"greeting \"bye");
    const auto selected = window->List()->selectionModel()->selectedIndexes();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(window->Model().Entries()[static_cast<std::size_t>(selected.front().row())].Name, "greeting");
    for (const TItemView* view : window->findChildren<TItemView*>()) {
        if (view->Kind() == TItemKind::Variable) {
            EXPECT_EQ(view->Lines(), std::vector<std::string>{"bye"});
        }
    }
}

// A phase of one colour.
TPhaseData FilledPhase(int width, int height, QRgb colour)
{
    QImage pixels(width, height, QImage::Format_RGB32);
    pixels.fill(colour);
    return {GcCreateDIBitmap(pixels), 0, 0, 0, width, height};
}

TEST_F(MemoryWindowTest, TheViewOfAnImageShowsItsPhasesSideBySide)
{
    {
        // The block ends the builder and the local root before the window is refreshed; from then
        // on the variable alone holds the image.
        TImageBuilder builder;
        builder.Add(FilledPhase(10, 8, qRgb(255, 0, 0)));
        builder.Add(FilledPhase(6, 12, qRgb(0, 0, 255)));
        LocalRoot image = builder.Finish();
        SetVariable(image, "pic");
    }
    RefreshMemoryWindow();
    window->SelectEntry(TItemKind::Variable, "pic");
    window->Command(904);
    const QList<TItemView*> views = window->findChildren<TItemView*>();
    ASSERT_EQ(views.size(), 1);
    const QImage& phases = views.front()->Phases();
    // The widths 10 and 6 plus a gap of 2 make 18, and the taller phase gives the height 12. The
    // second phase therefore starts at column 12.
    ASSERT_EQ(phases.size(), QSize(18, 12));
    EXPECT_EQ(phases.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(phases.pixel(9, 7) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(phases.pixel(12, 11) & 0xFFFFFF, 0x0000FFu);
    // Column 10 lies in the gap, and row 9 lies below the first phase, which is only 8 high.
    // Neither may carry a phase's colour.
    EXPECT_NE(phases.pixel(10, 0) & 0xFFFFFF, 0x0000FFu);
    EXPECT_NE(phases.pixel(0, 9) & 0xFFFFFF, 0xFF0000u);
    EXPECT_TRUE(views.front()->Lines().empty());
    const QImage shown = views.front()->grab().toImage();
    EXPECT_GE(shown.height(), 12);
    // Column 12 of the phases appears one pixel further right in the widget. The row is counted
    // from the bottom because the height is only known to be at least 12.
    EXPECT_EQ(shown.pixel(1 + 12, shown.height() - 3) & 0xFFFFFF, 0x0000FFu);
    Run("make \"pic \"word");
    // The same view object is asked again, so a view must survive the change from an image to a
    // word and switch from phases to lines.
    EXPECT_TRUE(views.front()->Phases().isNull());
    EXPECT_EQ(views.front()->Lines(), std::vector<std::string>{"word"});
}

TEST_F(MemoryWindowTest, CommandsOfTheExtensionModulesGoThroughTheirHook)
{
    static std::vector<std::pair<uint16_t, QWidget*>> sent;
    sent.clear();
    MemoryWindowExtensionCommand = [](uint16_t command, QWidget* receiver) {
        sent.emplace_back(command, receiver);
        return true;
    };
    // 1999 and 2010 lie just outside the range, so only 2000 and 2009 may reach the hook, with the
    // window as receiver.
    for (const int command : {1999, 2000, 2009, 2010})
        window->Command(command);
    MemoryWindowExtensionCommand = nullptr;
    // With no hook installed, a command of the range still counts as handled.
    EXPECT_TRUE(window->Command(2005));
    const std::vector<std::pair<uint16_t, QWidget*>> expected = {{2000, window}, {2009, window}};
    EXPECT_EQ(sent, expected);
}

TEST_F(MemoryWindowTest, RefusalsOfTheEditor)
{
    // The word doubles eight times, from 1 character to 256, so the single body line of the
    // procedure is too long for the editor.
    Run("make \"w \"x repeat 8 [make \"w word :w :w] define \"long (list [] (list \"print :w))");
    EXPECT_FALSE(window->EditItemByName("long", ' ', 0, false));
    EXPECT_EQ(ErrorCode, 541);
    ErrorCode = 0;
    EXPECT_TRUE(window->NoItemEditorOpen());
}

TEST_F(MemoryWindowTest, ANewVariableOfAValuedNameIsRefused)
{
    shell_test::TAutoDialogSeam seam;
    ErrorReportHooks.ShowErrorDialog = [](uint8_t, void*, std::string_view, std::string_view message,
                                          std::string_view detail) {
        ReportedText() = std::string(message) + " " + std::string(detail);
        return 1;
    };
    Run("make \"m 1");
    // The dialog runs inside the command, so its answer must already be waiting: the name m goes
    // into field 101.
    QueueDialogAnswer({TDialogAnswer::Set, 101, QStringLiteral("m")});
    window->Command(902);
    EXPECT_NE(ReportedText().find("already has a value"), std::string::npos) << ReportedText();
    // TearDown does not restore these hooks, so the case has to.
    ErrorReportHooks = TErrorReportHooks{};
}

// Errors of the picture link are left to a procedure only while it waits for its edit.
TEST_F(MemoryWindowTest, ALinkErrorIsLeftOnlyForAProcedureThatWaits)
{
    static int reports;
    reports = 0;
    ErrorReportHooks.ShowErrorDialog = [](uint8_t, void*, std::string_view, std::string_view, std::string_view) {
        ++reports;
        return 1;
    };
    // Raises the link error, lets the window deal with it and returns what is left: 0 means it was
    // reported and cleared, 1029 that it was left for the procedure.
    const auto linkError = [this] {
        ErrorCode = 1029;
        ErrorDatum = Nil;
        window->ReportEditorError();
        return ErrorCode;
    };
    // What counts is the call depth at the moment the flag is set. Here it is set at the top level
    // and the depth rises afterwards, so the error is still reported.
    ItemEditorHooks.SetReadBackError(1);
    CallDepth = 1;
    EXPECT_EQ(linkError(), 0) << "after an edit at the top level, a later procedure gets no error";
    EXPECT_EQ(reports, 1);
    // Now the flag is set at depth 1, so the error stays pending and the report count does not
    // move.
    ItemEditorHooks.SetReadBackError(1);
    EXPECT_EQ(linkError(), 1029) << "a procedure that waits for its edit gets the error";
    EXPECT_EQ(reports, 1);
    ItemEditorHooks.SetReadBackError(0);
    EXPECT_EQ(linkError(), 0);
    EXPECT_EQ(reports, 2);
    CallDepth = 0;
    ErrorReportHooks = TErrorReportHooks{};
}

TEST_F(MemoryWindowTest, EditItemByNameKeepsAPendingError)
{
    Run("define \"p [[] [print 1]]");
    // Opening an editor must hand back the error that was pending before it, here 7, rather than
    // clear or replace it.
    ErrorCode = 7;
    ErrorDatum = Nil;
    EXPECT_TRUE(window->EditItemByName("p", ' ', 0, false));
    EXPECT_EQ(ErrorCode, 7);
    ErrorCode = 0;
    delete window->OpenEditor();
}

}  // namespace

}  // namespace kestrando
