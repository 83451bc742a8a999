/*
 * Drives the real main window through its menu, speed bar, layouts and dialogs, and checks how its
 * look follows the run state, where 1 is the prompt and 2 a running line. The first fixture builds
 * the application and the window; the second adds the heap, the interpreter and a graphics window,
 * so that Logo lines can be run. Much of the state is global (Application, RunState, ErrorCode,
 * the hooks, the queued dialog answers), so the order of setup and teardown matters. Dialogs run
 * inside the call that opens them, so their answers are queued beforehand.
 */
#include "console/console_window.h"
#include "editor/memory_window.h"
#include "editor/source_editor.h"
#include "graphics/background.h"
#include "graphics/boxes/box_turtles.h"
#include "graphics/graph_window.h"
#include "graphics/page_size.h"
#include "graphics/turtle_dispatch.h"
#include "graphics/turtle_graphics.h"
#include "interpreter/base/error_state.h"
#include "interpreter/evaluator/evaluator.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/regions.h"
#include "interpreter/heap/roots.h"
#include "interpreter/reader/reader.h"
#include "interpreter/startup/interpreter_startup.h"
#include "interpreter/values/number_format.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/workspace/logo_options.h"
#include "interpreter/workspace/workspace.h"
#include "media/mci_notification.h"
#include "native/profile_strings.h"
#include "platform/graphics_objects.h"
#include "resources/bitmaps.h"
#include "shell/intl_settings.h"
#include "shell/logo_application.h"
#include "shell/main_window.h"
#include "shell/option_setters.h"
#include "shell/speed_bar.h"
#include "shell/startup.h"
#include "tests/shell/shell_test_support.h"
#include "texts/error_texts.h"
#include "windows/exec_dialog.h"
#include "windows/logo_dialog.h"
#include "windows/main_commands.h"

#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace kestrando {

namespace {

// The real main window with its text window and speed bar, without an interpreter.
class MainWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        shell_test::EnsureApplication();
        application = TLogoApplication::Init("main-window-test", "Kestrando", false);
        // Application is a bare pointer to the object this fixture owns, so TearDown clears it
        // before that object is freed.
        Application = application.get();
        window = TMainWindow::Init("Kestrando");
        ASSERT_TRUE(window);
        ConnectConsoleWindow(window->TextWindow());
        window->resize(800, 600);
        window->show();
        FunctionKeys = 1;
        // The tests count on starting at the prompt; the first one expects a filled menu bar right
        // after this.
        SetRunState(1);
    }

    void TearDown() override
    {
        // The console connection goes before the window it points to, and the window before the
        // application. RunState is then written directly, not through SetRunState, as there is no
        // window left to follow it.
        ConnectConsoleWindow(nullptr);
        window.reset();
        Application = nullptr;
        application.reset();
        RunState = 0;
        FunctionKeys = 1;
    }

    // Searches the items directly in each top menu, not in submenus, and gives null when the
    // command is missing. The tests use the result unchecked, so call it only while the menu is
    // there: the running look empties the menu bar.
    QAction* Item(uint16_t command) const
    {
        for (QAction* top : window->MenuBar()->actions())
            if (top->menu())
                for (QAction* item : top->menu()->actions())
                    if (item->data().toInt() == command)
                        return item;
        return nullptr;
    }

    bool ButtonEnabled(uint16_t command) const { return window->SpeedBar()->Button(command)->isEnabled(); }

    // The event goes straight to the text window and is handled before sendEvent returns, so
    // neither focus nor an event loop is needed.
    void Key(Qt::Key key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(window->TextWindow(), &press);
    }

    std::unique_ptr<TLogoApplication> application;
    std::unique_ptr<TMainWindow> window;
};

TEST_F(MainWindowTest, TheMainMenuComesWithTheFirstPrompt)
{
    ASSERT_FALSE(window->MenuBar()->actions().isEmpty());
    EXPECT_TRUE(Item(301)->isChecked());
    EXPECT_FALSE(Item(302)->isChecked());
    // Command 920 goes with a further window being shown: it is off here, and on in the next test
    // once a sizable window is back on the screen.
    EXPECT_FALSE(Item(920)->isEnabled());
    EXPECT_FALSE(ButtonEnabled(500));
    EXPECT_TRUE(ButtonEnabled(213));
}

TEST_F(MainWindowTest, ALongLineShowsTheRunningLookUntilThePrompt)
{
    TLogoTopWindow sizable(window.get());
    sizable.resize(200, 100);
    sizable.show();
    const int menuHeight = window->MenuBar()->height();

    // State 2 only makes the running look pending. A line that ends before it comes drops it
    // again, so short lines do not make the menu and windows flicker.
    SetRunState(2);
    EXPECT_TRUE(window->RunningLookPending());
    SetRunState(1);
    EXPECT_FALSE(window->RunningLookPending());
    EXPECT_FALSE(window->MenuBar()->actions().isEmpty());
    EXPECT_TRUE(sizable.isVisible());

    SetRunState(2);
    // Brings the look on at once instead of waiting for it. The menu bar loses its items but keeps
    // its height, so the windows below do not move.
    window->ShowRunningLook();
    EXPECT_TRUE(window->MenuBar()->actions().isEmpty());
    EXPECT_EQ(window->MenuBar()->height(), menuHeight);
    EXPECT_TRUE(ButtonEnabled(500));
    EXPECT_FALSE(ButtonEnabled(213));
    EXPECT_FALSE(sizable.isVisible());
    // The mark tells the windows hidden by the running look from those that were hidden already.
    // Back at the prompt the window is shown again and the mark is removed, which makes the
    // property invalid.
    EXPECT_EQ(sizable.property("LogoClosed").toInt(), 1);

    SetRunState(1);
    EXPECT_FALSE(window->MenuBar()->actions().isEmpty());
    EXPECT_FALSE(ButtonEnabled(500));
    EXPECT_TRUE(ButtonEnabled(213));
    EXPECT_TRUE(sizable.isVisible());
    EXPECT_FALSE(sizable.property("LogoClosed").isValid());
    EXPECT_TRUE(Item(920)->isEnabled());
}

TEST_F(MainWindowTest, LayoutsAndTheSpeedBar)
{
    const int top = window->MenuBar()->height();
    window->LayoutTextScreen();
    EXPECT_TRUE(Item(303)->isChecked());
    EXPECT_FALSE(Item(301)->isChecked());
    // The text window fills what the menu and the 40 pixel speed bar leave. With a menu 20 high it
    // starts at 60 and is 540 high; without the bar it starts at 20 and is 580 high.
    EXPECT_EQ(window->TextWindow()->geometry(), QRect(0, top + 40, 800, 600 - top - 40));

    window->ShowSpeedBar(false);
    EXPECT_EQ(SpeedBarHeight, 0);
    EXPECT_TRUE(window->SpeedBar()->isHidden());
    // Only the first 14 characters are compared, without the mnemonic mark, so anything after the
    // words does not matter.
    EXPECT_EQ(Item(306)->text().remove('&').left(14), "Show speed bar");
    EXPECT_EQ(window->TextWindow()->geometry(), QRect(0, top, 800, 600 - top));

    window->ShowSpeedBar(true);
    EXPECT_EQ(SpeedBarHeight, 40);
    EXPECT_EQ(window->SpeedBar()->geometry().topLeft(), QPoint(-1, top - 1));
    QTest::mouseClick(window->SpeedBar()->Button(301), Qt::LeftButton);
    EXPECT_TRUE(Item(301)->isChecked());
    EXPECT_EQ(window->Layout(), TLayout::Split);
    // QRect::bottom() is top + height - 1, so a window reaching the lower edge of 600 pixels gives
    // 599.
    EXPECT_EQ(window->TextWindow()->geometry().bottom(), 599);
}

TEST_F(MainWindowTest, AProjectIconAndBackToTheProgramsIcon)
{
    const QIcon original = window->windowIcon();
    QPixmap red(16, 16);
    red.fill(Qt::red);
    window->SetMainWindowIcon(QIcon(red));
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_NE(window->windowIcon().cacheKey(), original.cacheKey());
    // A null icon brings back the program's icon. Equal cache keys show that it is the same icon
    // and not one that merely looks alike.
    window->SetMainWindowIcon(QIcon());
    EXPECT_EQ(window->windowIcon().cacheKey(), original.cacheKey());
}

uint16_t LastRegisteredCommand = 0;

TEST_F(MainWindowTest, ARegisteredCommandComesBeforeTheNotice)
{
    // Without the seam the notice would be a real dialog waiting for a user.
    shell_test::TAutoDialogSeam seam;
    RegisterMainCommand(998, [](uint16_t command) { LastRegisteredCommand = command; });
    window->Command(998);
    EXPECT_EQ(LastRegisteredCommand, 998);
    // A null handler takes the registration back, so the same command now ends in the notice.
    RegisterMainCommand(998, nullptr);
    window->Command(998);
    EXPECT_TRUE(seam.Transcript().startsWith("[dialog Kestrando] This command is not available"));
}

TEST_F(MainWindowTest, AWindowNeverGrowsBeyondTheScreen)
{
    window->showNormal();
    window->resize(32767, 32767);
    // The limit is the virtual desktop, which can span several screens, not the primary screen
    // alone.
    const QSize screen = QGuiApplication::primaryScreen()->virtualSize();
    EXPECT_LE(window->width(), screen.width());
    EXPECT_LE(window->height(), screen.height());
}

TEST_F(MainWindowTest, F10WhileALineRuns)
{
    SetRunState(2);
    Key(Qt::Key_F10);
    EXPECT_EQ(window->TextWindow()->QueuedWords(), 0);
    // Before this call F10 leaves nothing in the queue. With the run accelerators at 0 it reaches
    // the text window as two words, a 0 first and then 68 for the key.
    window->SetRunAccelerators(0);
    Key(Qt::Key_F10);
    ASSERT_EQ(window->TextWindow()->QueuedWords(), 2);
    EXPECT_EQ(window->TextWindow()->ReadKey(), 0);
    EXPECT_EQ(window->TextWindow()->ReadKey(), 68);
}

// With the graphics window and an interpreter.
class RunningMainWindowTest : public MainWindowTest {
protected:
    // The turtle unit and the error texts come before the main window, the heap before the
    // interpreter, and the graphics window last, as it needs the main window. ErrorCode is cleared
    // at the end so that a test sees only its own errors.
    void SetUp() override
    {
        InitTurtleUnit();
        InitErrorTexts();
        MainWindowTest::SetUp();
        ASSERT_TRUE(InitHeap());
        StartInterpreter();
        graph = CreateGraphWindow(window.get());
        ASSERT_TRUE(graph);
        window->SetGraphWindow(graph);
        StartTurtleGraphics();
        ErrorCode = 0;
    }
    void TearDown() override
    {
        // The budget belongs to an object that outlives the test, and one test lowers it, so it is
        // put back here even when that test stops early.
        GraphicsObjects().SetBudget(TGraphicsObjects::DefaultBudget);
        MainWindowTest::TearDown();
    }
    TGraphWindow* graph = nullptr;
};

TEST_F(RunningMainWindowTest, TheBackgroundShowsBesideASmallPage)
{
    window->LayoutGraphicsScreen();
    ASSERT_EQ(SetPictureSize({100, 100, true, false}), 1);
    // In a window 600 high this is the point (2, 597), at the lower left and well outside the 100
    // by 100 page, so the main window's own background shows there.
    const QPoint corner(2, window->height() - 3);
    window->SetMainBackground(QColor(200, 0, 0), true);
    EXPECT_EQ(window->grab().toImage().pixelColor(corner), QColor(200, 0, 0));
    window->SetMainBackground(QColor(), false);
    EXPECT_NE(window->grab().toImage().pixelColor(corner), QColor(200, 0, 0));
}

TEST_F(RunningMainWindowTest, TheWorldResetResetsTheMainWindow)
{
    const QIcon original = window->windowIcon();
    QPixmap red(16, 16);
    red.fill(Qt::red);
    window->SetMainWindowIcon(QIcon(red));
    window->LayoutGraphicsScreen();
    ASSERT_EQ(SetPictureSize({100, 100, true, false}), 1);
    // Calling a null hook would crash the whole test program, so the test stops here instead.
    ASSERT_NE(MainBackgroundHook, nullptr);
    MainBackgroundHook(Rgb(0, 0, 200));
    const QPoint corner(2, window->height() - 3);
    EXPECT_EQ(window->grab().toImage().pixelColor(corner), QColor(0, 0, 200));
    // Minimized first, so that the maximized state below can only come from the reset.
    window->setWindowState(Qt::WindowMinimized);
    ASSERT_NE(MainWindowResetHook, nullptr);
    MainWindowResetHook();
    EXPECT_EQ(window->Layout(), TLayout::Split);
    EXPECT_EQ(window->windowState(), Qt::WindowMaximized);
    EXPECT_EQ(window->windowIcon().cacheKey(), original.cacheKey());
    // The reset went back to the split layout, where the text window reaches the lower edge and
    // would cover the corner.
    window->LayoutGraphicsScreen();
    EXPECT_NE(window->grab().toImage().pixelColor(corner), QColor(0, 0, 200)) << "the background is off";
}

TEST_F(RunningMainWindowTest, TheProcedureWindowIsShownHiddenAndHiddenForARun)
{
    InstallItemEditing();
    window->Command(304);
    ASSERT_TRUE(MemoryWindowPtr->isVisible());
    EXPECT_EQ(Item(304)->text().remove('&').left(15), "Hide procedures");
    EXPECT_TRUE(Item(920)->isEnabled());
    // A running line disables the procedure window at once but hides it only with the running
    // look. The return to the prompt undoes both.
    SetRunState(2);
    EXPECT_FALSE(MemoryWindowPtr->isEnabled());
    window->ShowRunningLook();
    EXPECT_FALSE(MemoryWindowPtr->isVisible());
    SetRunState(1);
    EXPECT_TRUE(MemoryWindowPtr->isVisible());
    EXPECT_TRUE(MemoryWindowPtr->isEnabled());
    // Command 304 is a toggle, and its menu text names what the next use will do.
    window->Command(304);
    EXPECT_FALSE(MemoryWindowPtr->isVisible());
    EXPECT_EQ(Item(304)->text().remove('&').left(15), "Show procedures");
    EXPECT_FALSE(Item(920)->isEnabled());

    // Closing closes the open item editor first.
    RunList(ParseText("define \"square [[] [fd 10]]"));
    ASSERT_EQ(ErrorCode, 0);
    RefreshMemoryWindow();
    ASSERT_TRUE(MemoryWindowPtr->EditItemByName("square", ' ', 0, false));
    ASSERT_FALSE(MemoryWindowPtr->NoItemEditorOpen());
    // CanClose does more than answer: the item editor that was open before the call is closed
    // after it.
    EXPECT_TRUE(window->CanClose());
    EXPECT_TRUE(MemoryWindowPtr->NoItemEditorOpen());
}

namespace {

// Runs edit ":w, looks while the box editor is open, closes it with F12; true when it opened
// and the edit ended without an error.
bool EditBox(const std::function<void()>& whileOpen)
{
    bool opened = false;
    // RunList returns only after the editor is closed, so the look has to be queued before it. The
    // timer then fires from the event loop that runs while the editor is open.
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* editor = dynamic_cast<TSourceEditor*>(top); editor && editor->isVisible()) {
                // Hidden editors are among the top level widgets too, so only a visible one counts
                // as opened.
                opened = true;
                whileOpen();
                QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
                QCoreApplication::sendEvent(editor, &f12);
            }
    });
    RunList(ParseText("edit \":w"));
    return opened && ErrorCode == 0;
}

}  // namespace

// edit of a shown box runs the box editor inside the line: the running look, which would hide
// the editor, never comes while it is open.
TEST_F(RunningMainWindowTest, TheRunningLookNeverHidesAnOpenBoxEditor)
{
    InstallMainWindowHooks();
    InstallTurtlePrimitives();
    InstallBoxTurtles();
    RunList(ParseText("(maketurtle \"w) tell \"w setboxmode \"true st setbox [pp 3] make \"w \"a"));
    ASSERT_EQ(ErrorCode, 0);
    // The state is set by hand so that the running look is already pending when edit starts, which
    // is the case that could hide the editor.
    SetRunState(2);
    ASSERT_TRUE(window->RunningLookPending());
    // Starts as true, so the test also fails when the look inside the editor never takes place.
    bool pending = true;
    EXPECT_TRUE(EditBox([&] { pending = window->RunningLookPending(); }));
    EXPECT_FALSE(pending);
    SetRunState(1);
}

// A shown memory window is hidden while the box editor is open and shown again after it.
TEST_F(RunningMainWindowTest, TheMemoryWindowMakesWayForTheBoxEditor)
{
    InstallItemEditing();
    InstallMainWindowHooks();
    InstallTurtlePrimitives();
    InstallBoxTurtles();
    RunList(ParseText("(maketurtle \"w) tell \"w setboxmode \"true st setbox [pp 3] make \"w \"a"));
    ASSERT_EQ(ErrorCode, 0);
    // Both starting states are tried: a window that was hidden before must not appear after the
    // edit.
    for (const bool shown : {true, false}) {
        // The command toggles, so it is sent only when the state is not yet the wanted one.
        if (MemoryWindowPtr->isVisible() != shown)
            window->Command(304);
        ASSERT_EQ(MemoryWindowPtr->isVisible(), shown);
        bool shownMeanwhile = true;
        EXPECT_TRUE(EditBox([&] { shownMeanwhile = MemoryWindowPtr->isVisible(); }));
        EXPECT_FALSE(shownMeanwhile);
        EXPECT_EQ(MemoryWindowPtr->isVisible(), shown);
    }
}

TEST_F(RunningMainWindowTest, AScrollablePageTallerThanItsAreaGetsAVerticalBar)
{
    shell_test::TAutoDialogSeam seam;
    // Control 104 takes the height of the page, as the check of PictureHeight shows; 2048 is far
    // more than the window can show, so the vertical bar is needed.
    for (const auto& [control, text] : {std::pair{102, "8"}, {104, "2048"}, {106, "1"}})
        QueueDialogAnswer({TDialogAnswer::Set, control, text});
    QueueDialogAnswer({TDialogAnswer::Press, IDOK, {}});
    window->Command(401);
    EXPECT_EQ(graph->PictureHeight(), 2048);
    // isVisibleTo asks about the bar relative to the graphics window, so the answer does not
    // depend on the windows above it being shown.
    EXPECT_TRUE(graph->VerticalBar()->isVisibleTo(graph));
}

TEST_F(RunningMainWindowTest, ARefusedPageIsReportedAndTheDialogRunsAgain)
{
    shell_test::TAutoDialogSeam seam;
    // Leaves room for only 1024 more than is in use, while a page of 2000 by 2000 has 4,000,000
    // pixels.
    GraphicsObjects().SetBudget(GraphicsObjects().Used() + 1024);
    for (const auto& [control, text] : {std::pair{102, "2000"}, {104, "2000"}})
        QueueDialogAnswer({TDialogAnswer::Set, control, text});
    // OK offers the page. After the refusal has been reported the Screen dialog comes back and
    // must be cancelled, or Command would not return.
    QueueDialogAnswer({TDialogAnswer::Press, IDOK, {}});
    QueueDialogAnswer({TDialogAnswer::Press, IDCANCEL, {}});
    QueueDialogAnswer({TDialogAnswer::Press, IDCANCEL, {}});
    window->Command(401);
    const QStringList lines = seam.Transcript().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << seam.Transcript().toStdString();
    EXPECT_TRUE(lines[0].startsWith("[dialog Screen]"));
    EXPECT_TRUE(lines[1].contains("? cannot be carried out")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("[dialog Screen]"));
    // The report uses the error up, so it does not stop a Logo line later.
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(RunningMainWindowTest, AnErrorOfTheNotificationListIsReportedAndTheLineGoesOn)
{
    ErrorCode = 0;
    // The first instruction works and the second fails, as an empty list has no first. That n is 5
    // shows that the list ran up to the error; afterwards the error is cleared and the list is
    // empty, so it is not run twice.
    McINotifyList = ParseText("make \"n 5 print first []");
    RunMcINotifyList();
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(ValueToIntegerInRange(Symbol(FindWord("n")).Value, 0, 10), 5);
    EXPECT_TRUE(IsEmptyList(McINotifyList));
}

TEST_F(RunningMainWindowTest, TheDecimalSeparatorFollowsTheRegionalSettings)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("win.ini");
    // Opening with WriteOnly empties the file, so each call leaves just one setting. The lambda
    // returns nothing because ASSERT_TRUE needs a void function.
    const auto write = [&path](const char* text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("[intl]\nsDecimal=,\n");
    setenv("KESTRANDO_INTL", path.toLocal8Bit().constData(), 1);
    DecimalSeparator = '.';
    DecimalSeparatorSet = 0;
    // A change in another section is ignored, so the point stays; the section name intl counts in
    // upper or lower case.
    IntlSettingsChanged("windows");
    EXPECT_EQ(DecimalSeparator, '.');
    IntlSettingsChanged("INTL");
    EXPECT_EQ(DecimalSeparator, ',');
    write("[intl]\nsDecimal=+\n");
    IntlSettingsChanged("");
    EXPECT_EQ(DecimalSeparator, ',');
    // With this flag at 1 the separator no longer follows the regional settings.
    DecimalSeparatorSet = 1;
    DecimalSeparator = '.';
    write("[intl]\nsDecimal=;\n");
    IntlSettingsChanged("intl");
    EXPECT_EQ(DecimalSeparator, '.');
    // The environment and the profile are shared by the whole process, so later tests must not go
    // on with the values of this temporary file.
    unsetenv("KESTRANDO_INTL");
    ReloadProfile();
    DecimalSeparatorSet = 0;
}

TEST(MainWindowPictures, WithoutTheStopButtonsDisabledPictureThereIsNoMainWindow)
{
    shell_test::EnsureApplication();
    RemoveBitmapResource("STOP_ICON_D");
    EXPECT_FALSE(TMainWindow::Init("Kestrando"));
    // Restored before the second Init, which shows that the missing picture alone made the first
    // one return null, and leaves the resource in place for other tests.
    RestoreBitmapResource("STOP_ICON_D");
    EXPECT_TRUE(TMainWindow::Init("Kestrando"));
}

}  // namespace

}  // namespace kestrando
