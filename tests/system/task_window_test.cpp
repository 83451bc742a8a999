// Task windows over real task files, offscreen.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QListWidget>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

#include "graphics/images/image_files.h"
#include "graphics/images/image_values.h"
#include "interpreter/io/folders.h"
#include "native/os_paths.h"
#include "platform/graphics_objects.h"
#include "platform/raster_target.h"
#include "system/system_window_primitives.h"
#include "system/task_chooser.h"
#include "system/task_window.h"
#include "tests/interpreter/interpreter_fixture.h"
#include "tests/support/test_application.h"
#include "windows/main_commands.h"

namespace kestrando {

namespace {

// Gives a test its own temporary folder as ProblemFolder, so the files it writes, opens and lists
// cannot clash with those of another test.
class TaskWindowTest : public interpreter_test::InterpreterTest {
protected:
    // The application object must exist before a widget is made. The folder is checked before its
    // path becomes ProblemFolder, since a fatal assertion ends the set-up there.
    void SetUp() override
    {
        test_support::EnsureTestApplication();
        InterpreterTest::SetUp();
        InstallSystemWindowPrimitives();
        ASSERT_TRUE(folder.isValid());
        ProblemFolder = NameFromOsPath(folder.path().toStdString());
    }

    void TearDown() override
    {
        // Windows close while the interpreter state still exists. Outside an event loop,
        // processEvents leaves deleteLater requests pending, so they are delivered explicitly
        // before the base class tears down.
        CloseAllTaskWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        InterpreterTest::TearDown();
    }

    std::string Write(const std::string& name, const std::string& text)
    {
        // Binary mode keeps the line ends exactly as given. The unnamed stream closes at the end
        // of the statement, so the file is complete before its name is returned.
        std::ofstream(folder.filePath(QString::fromStdString(name)).toStdString(), std::ios::binary) << text;
        return ProblemFolder + "\\" + name;
    }

    TTaskWindow* Open(const std::string& name, const std::string& text)
    {
        TTaskWindow* window = TTaskWindow::Init(nullptr, Write(name, text));
        // A fatal assertion is not possible in a function that returns a value, so callers assert
        // on the result before using it.
        EXPECT_NE(window, nullptr);
        if (window) {
            window->show();
            QCoreApplication::processEvents();
        }
        return window;
    }

    static std::vector<std::string> Texts(const TTaskWindow& window)
    {
        std::vector<std::string> texts;
        for (const TTaskLine& line : window.DisplayLines())
            texts.push_back(line.Text);
        return texts;
    }

    // Removed with its files when the fixture is destroyed, which is after TearDown has closed the
    // windows.
    QTemporaryDir folder;
};

TEST_F(TaskWindowTest, HeaderGivesTitlePlaceCellsAndFrame)
{
    // The header gives 40 columns, 8 lines, the place 0,0 and the title; with the marks before the
    // numbers it yields a fixed size and a fixed place.
    TTaskWindow* window = Open("shapes.txt", "#!%40,8,0,0 Shapes\r\nA line\r\n");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Shapes");
    EXPECT_EQ(window->objectName(), "TUWindow");
    EXPECT_EQ(window->pos(), QPoint(0, 0));
    EXPECT_EQ(window->VisibleColumns(), 40);
    EXPECT_EQ(window->VisibleLines(), 8);
    EXPECT_TRUE(window->NoSizingFrame());
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_TRUE(window->NotMovable());
    window->move(50, 60);
    // Events run before the check so that a correction made in answer to the move has taken
    // effect.
    QCoreApplication::processEvents();
    EXPECT_EQ(window->pos(), QPoint(0, 0));

    // Two columns are asked for but ten are given, while three lines are kept. Without a title the
    // caption is made from the file name.
    TTaskWindow* narrow = Open("narrow.txt", "#2,3\r\n");
    ASSERT_NE(narrow, nullptr);
    EXPECT_EQ(narrow->VisibleColumns(), 10);
    EXPECT_EQ(narrow->VisibleLines(), 3);
    EXPECT_FALSE(narrow->NotMovable());
    EXPECT_EQ(narrow->windowTitle(), "\u00DAloha narrow.txt");
}

TEST_F(TaskWindowTest, WordsWrapAtTheWindowsWidth)
{
    struct TCase {
        const char* body;
        std::vector<std::string> lines;
    };
    // The counter gives each case a file of its own, as the windows of earlier cases are still
    // open.
    int n = 0;
    // With 12 columns, "red green" takes 9 and adding " blue" would make 14, so the line breaks
    // there. An @ shows as a space but does not break: "big red ball" fills the 12 exactly. A word
    // of 17 letters is cut after 12, leaving 5.
    for (const TCase& c : {TCase{"red green blue yellow", {"red green", "blue yellow"}},
                           TCase{"big@red@ball on the floor", {"big red ball", "on the floor"}},
                           TCase{"abcdefghijklmnopq", {"abcdefghijkl", "mnopq"}}}) {
        TTaskWindow* window = Open("wrap" + std::to_string(++n) + ".txt", std::string("#12,4\r\n") + c.body + "\r\n");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Texts(*window), c.lines) << c.body;
    }
}

TEST_F(TaskWindowTest, ALongTaskScrollsByLines)
{
    std::string text = "#30,8\r\n";
    for (int i = 0; i < 20; ++i)
        text += "abcdefghij\r\n";
    TTaskWindow* window = Open("long.txt", text);
    ASSERT_NE(window, nullptr);
    // The source lines flow together: two ten-letter words and a space take 21 of 30 columns, and
    // a third would need 32. Twenty words make 10 rows, and 10 less the 8 visible leaves 2.
    EXPECT_EQ(window->LargestPosition(), 2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->Page()->verticalScrollBar()->isVisible());
    // End goes to position 2, where rows 2 to 9 fill the window, rather than to the last row.
    QTest::keyClick(window->Page(), Qt::Key_End);
    EXPECT_EQ(window->VerticalPosition(), 2);
    QTest::keyClick(window->Page(), Qt::Key_Up);
    EXPECT_EQ(window->VerticalPosition(), 1);
    QTest::keyClick(window->Page(), Qt::Key_Home);
    EXPECT_EQ(window->VerticalPosition(), 0);

    // Blank lines keep the four words apart, giving at most eight rows, which still fit.
    TTaskWindow* fits = Open("fits.txt", "#30,8\r\n1\r\n\r\n2\r\n\r\n3\r\n\r\n4\r\n\r\n");
    ASSERT_NE(fits, nullptr);
    EXPECT_EQ(fits->LargestPosition(), 0);
    EXPECT_FALSE(fits->Page()->verticalScrollBar()->isVisible());
}

TEST_F(TaskWindowTest, ABitmapLineDrawsTheBitmapOfTheTaskFolder)
{
    QImage star(6, 40, QImage::Format_RGB32);
    star.fill(Qt::red);
    ASSERT_TRUE(star.save(folder.filePath("star.bmp"), "BMP"));
    TTaskWindow* window = Open("star.txt", "#20,10 Star\r\n#star\r\nafter\r\n#missing\r\nend\r\n");
    ASSERT_NE(window, nullptr);
    const std::vector<TTaskLine> lines = window->DisplayLines();
    ASSERT_EQ(lines.size(), 4u);
    // Rounds up, so a partly filled row counts as whole: with a line height of 16, (40 + 15) / 16
    // gives 3 rows.
    const int rows = (40 + window->LineHeight() - 1) / window->LineHeight();
    EXPECT_EQ(lines[0].Rows, rows);
    EXPECT_EQ(lines[1].Row, rows);
    // A missing bitmap does not drop its line: "after" and the #missing line take one row each, so
    // "end" starts two rows further down.
    EXPECT_EQ(lines[3].Row, rows + 2);
    const QImage shown = window->Page()->viewport()->grab().toImage();
    // The sample lies one pixel inside the left margin of half a character, within the 6 by 40
    // bitmap.
    EXPECT_EQ(shown.pixelColor(window->CharacterWidth() / 2 + 1, 5), QColor(Qt::red));
}

TEST_F(TaskWindowTest, APhaseLineDrawsThePhasesWithTheirMasks)
{
    QImage colour = NewColourBitmap(10, 30);
    colour.fill(Qt::red);
    QImage mask = NewMonoBitmap(10, 30);
    // Mask bits of 0 let the picture through and bits of 1 hold it back, so the left five columns
    // show and the right five do not.
    mask.fill(1);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 5; ++x)
            mask.setPixel(x, y, 0);
    {
        // The writer gets no file name as an argument, so the global has to name the target first.
        // The block ends the root and the writer before the window opens.
        ImageFileName = ProblemFolder + "\\shapes.lgw";
        LocalRoot image = MakeOnePhaseImage(
            {GraphicsObjects().CreateBitmap(colour), GraphicsObjects().CreateBitmap(mask), 0, 0, 10, 30});
        TImageFileWriter writer;
        ASSERT_TRUE(writer.WriteImagePhases(image));
        ASSERT_TRUE(writer.Finish(""));
    }
    // With another name in the global, the check at the end shows that drawing phases leaves it as
    // it was.
    ImageFileName = "kept.lgw";
    TTaskWindow* window = Open("phases.txt", "#20,10\r\n$shapes 1, 1\r\nafter\r\n$missing\r\n");
    ASSERT_NE(window, nullptr);
    const std::vector<TTaskLine> lines = window->DisplayLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Rows, (30 + window->LineHeight() - 1) / window->LineHeight());
    // A missing phase file still gives a line of one row, and ErrorCode stays 0.
    EXPECT_EQ(lines[2].Rows, 1);
    const QImage shown = window->Page()->viewport()->grab().toImage();
    const int margin = window->CharacterWidth() / 2;
    EXPECT_EQ(shown.pixelColor(margin + 1, 5), QColor(Qt::red));
    EXPECT_NE(shown.pixelColor(margin + 8, 5), QColor(Qt::red));
    EXPECT_EQ(ImageFileName, "kept.lgw");
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(TaskWindowTest, TheChooserListsTheTasksByTitle)
{
    Write("a.txt", "#!10 First task\r\nbody\r\n");
    Write("b.txt", "Second\r\n");
    Write("c.txt", "");
    Write("D.TXT", "#5\r\n");
    Write("e.lgo", "not a task\r\n");
    std::string pattern = ProblemFolder + "\\*.txt";
    // The string is the search pattern going in and, once CanClose accepts a choice, the chosen
    // path coming out.
    TTaskChooserDialog dialog(nullptr, pattern);
    dialog.SetupWindow();
    QListWidget* list = dialog.List();
    ASSERT_EQ(list->count(), 4);
    // Rows are ordered by shown title with capitals before small letters, so c.txt comes last. A
    // file without a title, even an empty one, is listed under its name.
    EXPECT_EQ(list->item(0)->text(), QString("D.TXT").leftJustified(100));
    EXPECT_EQ(list->item(1)->text(), QString("First task").leftJustified(100));
    EXPECT_EQ(list->item(2)->text(), QString("Second").leftJustified(100));
    EXPECT_EQ(list->item(3)->text(), QString("c.txt").leftJustified(100));
    EXPECT_FALSE(dialog.CanClose());
    EXPECT_EQ(pattern, ProblemFolder + "\\*.txt");
    list->setCurrentRow(2);
    EXPECT_TRUE(dialog.CanClose());
    EXPECT_EQ(pattern, ProblemFolder + "\\b.txt");
}

TEST_F(TaskWindowTest, CascadePutsTheWindowsOnTheCascadePlaces)
{
    TTaskWindow* first = Open("one.txt", "#!%20,5,0,0 One\r\n");
    TTaskWindow* second = Open("two.txt", "#20,5,0,0 Two\r\n");
    ASSERT_TRUE(first && second);
    // 305 is the number of the Cascade tasks item in the main menu.
    const TMainCommandHandler cascade = RegisteredMainCommand(305);
    ASSERT_NE(cascade, nullptr);
    cascade(305);
    QCoreApplication::processEvents();
    EXPECT_NE(first->pos(), QPoint(0, 0));
    EXPECT_NE(second->pos(), first->pos());
    // Cascading moves even a window that refuses other moves, and the new place becomes the one it
    // holds to: the shift by 5,5 is undone.
    const QPoint place = first->pos();
    first->move(place + QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_EQ(first->pos(), place);
}

TEST_F(TaskWindowTest, MinimisingCloses)
{
    TTaskWindow* window = Open("t.txt", "Title\r\n");
    ASSERT_NE(window, nullptr);
    // The name is copied first because the window may be gone once the events have run.
    const std::string name = window->FileName();
    window->showMinimized();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(FindTaskWindow(name), nullptr);
}

TEST_F(TaskWindowTest, LoadAndCloseProblem)
{
    const std::string name = Write("t1.txt", "#40,10 One\r\nbody\r\n");
    EXPECT_EQ(Run("loadproblem \"t1"), 0);
    TTaskWindow* first = FindTaskWindow(name);
    ASSERT_NE(first, nullptr);
    // The name is matched without regard to case, so the open window is kept.
    EXPECT_EQ(Run("loadproblem \"T1"), 0);
    EXPECT_EQ(FindTaskWindow(name), first);
    // The list gives left, top, columns, lines and the not-movable flag, in place of the header's
    // 40,10.
    EXPECT_EQ(Run("(loadproblem \"t1 [10 20 30 5 1])"), 0);
    TTaskWindow* again = FindTaskWindow(name);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->pos(), QPoint(10, 20));
    EXPECT_EQ(again->VisibleColumns(), 30);
    EXPECT_EQ(again->VisibleLines(), 5);
    EXPECT_TRUE(again->NotMovable());
    EXPECT_FALSE(again->NoSizingFrame());

    // 1050 is 4 * 256 + 26: error group 26, variant 4, a file that cannot be opened or read. An
    // overlong name ends in the same error.
    EXPECT_EQ(Run("loadproblem \"nosuch"), 1050);
    EXPECT_EQ(DatumText(), "nosuch");
    EXPECT_EQ(Run("loadproblem \"" + std::string(300, 'x')), 1050);
    // 5890 is 23 * 256 + 2: group 2, variant 23, whose detail asks for a list of five items.
    EXPECT_EQ(Run("(loadproblem \"t1 [1 2 3])"), 5890);
    Write("t2.txt", "Two\r\n");
    EXPECT_EQ(Run("loadproblem \"t2"), 0);
    EXPECT_EQ(Run("closeproblem \"t1"), 0);
    EXPECT_EQ(FindTaskWindow(name), nullptr);
    EXPECT_NE(FindTaskWindow(ProblemFolder + "\\t2.txt"), nullptr);
    // An empty list closes the task windows still open, here t2.
    EXPECT_EQ(Run("closeproblem []"), 0);
    EXPECT_EQ(FindTaskWindow(ProblemFolder + "\\t2.txt"), nullptr);
}

}  // namespace

}  // namespace kestrando
