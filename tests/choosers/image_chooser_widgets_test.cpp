// The image chooser's cells painted from real files, offscreen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <filesystem>

#include "choosers/chooser_request.h"
#include "choosers/image_cells.h"
#include "choosers/image_chooser.h"
#include "choosers/phase_chooser.h"
#include "choosers/phase_set_text.h"
#include "choosers/shape_preview.h"
#include "choosers/turtle_maker.h"
#include "graphics/graph_window.h"
#include "graphics/images/image_primitives.h"
#include "interpreter/heap/objects.h"
#include "interpreter/values/words.h"
#include "interpreter/workspace/workspace.h"
#include "native/file_access.h"
#include "native/os_paths.h"
#include "platform/gc_wrappers.h"
#include "platform/graphics_objects.h"
#include "tests/graphics/turtle_fixture.h"
#include "windows/exec_dialog.h"
#include "windows/main_commands.h"

namespace kestrando {

namespace {

TEST(PhaseSet, RunsOfConsecutivePhases)
{
    // A run is written as its first phase and its length, so 1, 2, 3 gives [1 3]. A single run is
    // not wrapped in an outer list. In the last case 251 is set but not counted, and the run from
    // 249 has length 2.
    const std::pair<std::vector<size_t>, const char*> cases[] = {
        {{}, "[]"},
        {{2}, "[2 1]"},
        {{1, 2, 3, 5}, "[[1 3][5 1]]"},
        {{1, 2, 3, 7, 8}, "[[1 3][7 2]]"},
        {{249, 250, 251}, "[249 2]"},
    };
    for (const auto& [members, text] : cases) {
        TPhaseSet set;
        for (const size_t n : members)
            set.set(n);
        EXPECT_EQ(PhaseSetText(set), text);
    }
}

class ImageChooserWidgets : public turtle_test::TurtleTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, and the image primitives are installed before a test
        // body runs, because the tests build their shapes with Logo commands such as image and
        // saveimage.
        TurtleTest::SetUp();
        InstallImagePrimitives();
        ChooserRunEnabled = true;
        ChooserInsertEnabled = true;
    }

    std::string Name(const char* file) const
    {
        // Turns a path in the temporary folder into the form the Logo commands and choosers take.
        // An empty file name gives the folder itself.
        return NameFromOsPath(std::filesystem::path(folder.filePath(file).toStdString()));
    }

    // Each test gets its own new folder, so the file counts in the choosers depend only on what
    // that test saved.
    QTemporaryDir folder;
};

QImage Render(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_RGB32);
    // A new QImage has undefined contents. Filling it white keeps pixels the widget does not paint
    // from being counted as a colour by chance.
    image.fill(Qt::white);
    widget.render(&image);
    return image;
}

// Pixels of the colour in the rectangle.
int CountColour(const QImage& image, const QRect& rect, QRgb colour)
{
    int n = 0;
    // QRect's bottom and right are inclusive, hence the <= in both loops. The rectangle is not
    // clipped, so it must lie inside the image. The top byte is masked off because it carries no
    // colour in this format.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

TEST_F(ImageChooserWidgets, AFileThatIsNoImageGivesAnEmptyCell)
{
    SetVariable(MakeWord(Name("owl.lgw")), "n");
    ASSERT_EQ(Run("saveimage (list :n \"Big) (image 4 \"RCO [128 32] \"NEW)"), 0);
    {
        // The inner block ends the file pointer's life before the chooser looks at the folder,
        // since stdio may hold the text in its buffer until the file is closed.
        TFilePointer file = OpenFileForWriting(Name("bad.lgw"), false);
        std::fputs("no image here", file.get());
    }
    TImageFileChooser chooser(nullptr, Name(""), 173, false, 703);
    chooser.SetupWindow();
    auto* files = chooser.findChild<QListWidget*>("1120");
    ASSERT_NE(files, nullptr);
    ASSERT_EQ(files->count(), 2);
    // Three cells of width leave room for both files to be laid out and painted.
    files->resize(3 * ImageCellWidth, files->height());
    const QImage image = Render(*files);
    // visualItemRect answers in viewport coordinates, while the rendered image starts at the
    // list's own corner. Adding the viewport's position makes the two agree.
    const QRect bad = files->visualItemRect(files->item(0)).translated(files->viewport()->pos());
    const QRect owl = files->visualItemRect(files->item(1)).translated(files->viewport()->pos());
    ASSERT_EQ(owl.width(), ImageCellWidth);
    // The colour is sampled at the middle of the preview area instead of being written as a
    // constant, so the test does not depend on the palette. The last check makes sure that it is
    // not the white background.
    const QRgb red = Render(*files).pixel(owl.left() + ImageCellWidth / 2, owl.top() + 2 + 32);
    // 128 x 32 is shown at 64 x 16, centred in the top 64 pixels of the cell.
    const QRect preview(owl.left() + 3, owl.top() + 2 + 24, 64, 16);
    EXPECT_EQ(CountColour(image, preview, red), 64 * 16);
    // The same count over almost the whole area above the label shows that no preview pixel lies
    // outside the expected 64 x 16 rectangle.
    EXPECT_EQ(CountColour(image, owl.adjusted(1, 1, -2, -40), red), 64 * 16);
    EXPECT_EQ(CountColour(image, bad.adjusted(1, 1, -2, -40), red), 0);
    EXPECT_NE(red & 0xFFFFFF, 0xFFFFFFu);
}

// The label band of a cell as DrawCellLabel paints it with that text.
QImage LabelBand(const QWidget& list, const QRect& cell, const QString& text)
{
    QImage image(cell.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawCellLabel(painter, QRect(QPoint(0, 0), cell.size()), list.font(), list.palette(), {text, false, false, false});
    painter.end();
    // The band starts one row above the cell's bottom edge and leaves out the last column. The
    // caller cuts its piece from the rendered list at the same place: QRect's bottom is top +
    // height - 1, so bottom - band equals top + height - band - 1.
    const int band = CellLabelHeight(list.font());
    return image.copy(0, cell.height() - band - 1, cell.width() - 1, band);
}

TEST_F(ImageChooserWidgets, AFilesCommentIsItsLabel)
{
    SetVariable(MakeWord(Name("owl.lgw")), "n");
    ASSERT_EQ(Run("saveimage (list :n \"BIG) (image 4 \"RCO [10 10] \"NEW)"), 0);
    TImageFileChooser chooser(nullptr, Name(""), 173, false, 703);
    chooser.SetupWindow();
    auto* files = chooser.findChild<QListWidget*>("1120");
    ASSERT_EQ(files->count(), 1);
    // LabelBand paints with all three flags off, so the cell must be neither selected nor current,
    // or the two images could differ by their highlighting alone.
    files->clearSelection();
    files->setCurrentItem(nullptr);
    files->resize(3 * ImageCellWidth, files->height());
    const QRect cell = files->visualItemRect(files->item(0)).translated(files->viewport()->pos());
    const QImage band = LabelBand(*files, cell, "big");
    const QImage shown = Render(*files).copy(cell.left(), cell.bottom() - band.height(), band.width(), band.height());
    // The comment BIG appears in lower case. The two comparisons after this one rule out the
    // file's name and an empty band, so the match cannot come from a label that was not drawn.
    EXPECT_EQ(shown, band);
    EXPECT_NE(shown, LabelBand(*files, cell, "owl"));
    EXPECT_NE(band, LabelBand(*files, cell, ""));
}

TEST_F(ImageChooserWidgets, PhaseCellsShowEachPhase)
{
    SetVariable(MakeWord(Name("two.lgw")), "n");
    ASSERT_EQ(Run("saveimage :n (word (image 4 \"RCO [20 10] \"NEW) (image 2 \"RCO [10 90] \"NEW))"), 0);
    TImageFileChooser chooser(nullptr, Name(""), 173, false, 703);
    chooser.SetupWindow();
    chooser.findChild<QCheckBox*>("122")->setChecked(true);
    auto* phases = chooser.findChild<QListWidget*>("110");
    ASSERT_EQ(phases->count(), 2);
    phases->resize(200, phases->height());
    const QImage image = Render(*phases);
    const QRect first = phases->visualItemRect(phases->item(0)).translated(phases->viewport()->pos());
    const QRect second = phases->visualItemRect(phases->item(1)).translated(phases->viewport()->pos());
    // The column is as wide as the widest phase; a phase is cut to 64 pixels high.
    EXPECT_EQ(first.width(), 20);
    // Each phase is sampled at its own top left corner, which works because a phase is drawn from
    // there and not centred in its cell.
    const QRgb one = image.pixel(first.left(), first.top());
    const QRgb two = image.pixel(second.left(), second.top());
    EXPECT_NE(one, two);
    EXPECT_EQ(CountColour(image, QRect(first.topLeft(), QSize(20, 10)), one), 200);
    // The second phase is 90 pixels high. Searching 70 rows and finding only 10 * 64 pixels proves
    // that it was cut at 64 and not merely that the search ended there.
    EXPECT_EQ(CountColour(image, QRect(second.topLeft(), QSize(10, 70)), two), 10 * 64);
}

TEST_F(ImageChooserWidgets, ThePhaseChooserStartsAtTheTurtlesPhase)
{
    ASSERT_EQ(Run("make \"s (word (image 4 \"RCO [5 5] \"NEW) (image 2 \"RCO [5 5] \"NEW) (image 1 \"RCO [9 9] "
                  "\"NEW))"),
              0);
    std::string text;
    // Phases are numbered from 1 and rows from 0, so phase 3 is row 2. The chooser holds no result
    // until CanClose, which writes the chosen number into text.
    TPhaseChooser chooser(nullptr, text, Symbol(FindWord("s")).Value, 3);
    chooser.SetupWindow();
    auto* list = chooser.findChild<QListWidget*>("110");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentRow(), 2);
    list->resize(4 * ImageCellWidth, list->height());
    const QImage image = Render(*list);
    const QRect third = list->visualItemRect(list->item(2)).translated(list->viewport()->pos());
    EXPECT_EQ(third.width(), ImageCellWidth);
    const QRgb centre = image.pixel(third.left() + ImageCellWidth / 2, third.top() + 2 + 32);
    // The 9 x 9 phase covers 81 pixels, so a small shape is shown at its own size and not enlarged
    // to fill the cell.
    EXPECT_EQ(CountColour(image, third.adjusted(0, 0, 0, -30), centre), 81);
    EXPECT_TRUE(chooser.CanClose());
    EXPECT_EQ(text, "3");
}

TEST_F(ImageChooserWidgets, TheMakersPreviewShrinksOrCutsTheShape)
{
    ASSERT_EQ(Run("make \"s (image 4 \"RCO [128 32] \"NEW)"), 0);
    const TValue shape = Symbol(FindWord("s")).Value;
    // With false the shape is scaled to fit: 128 x 32 becomes 64 x 16, and (70 - 16) / 2 puts its
    // top at 27. With true it keeps its scale and loses what exceeds 64 pixels, leaving 64 x 32
    // with its top at (70 - 32) / 2 = 19.
    const QImage shrunk = ShapePreviewImage(QSize(70, 70), "", shape, false);
    const QRgb colour = shrunk.pixel(35, 35);
    EXPECT_EQ(CountColour(shrunk, QRect(3, 27, 64, 16), colour), 64 * 16);
    EXPECT_EQ(CountColour(shrunk, QRect(0, 0, 70, 70), colour), 64 * 16);
    const QImage cut = ShapePreviewImage(QSize(70, 70), "", shape, true);
    EXPECT_EQ(CountColour(cut, QRect(3, 19, 64, 32), colour), 64 * 32);
    EXPECT_EQ(CountColour(cut, QRect(0, 0, 70, 70), colour), 64 * 32);
    const QImage nothing = ShapePreviewImage(QSize(70, 70), ":nobody", Nil, false);
    // Without a shape the preview is white inside a black frame one pixel wide.
    EXPECT_EQ(CountColour(nothing, QRect(1, 1, 68, 68), qRgb(255, 255, 255)), 68 * 68);
    EXPECT_EQ(CountColour(nothing, QRect(0, 0, 70, 70), qRgb(0, 0, 0)), 70 * 70 - 68 * 68);
}

TEST_F(ImageChooserWidgets, TheNewTurtleCommandMakesATurtleAtThePopupPoint)
{
    // In this mode a dialog takes its input from queued answers instead of a user, so the answers
    // must be queued before the command that opens the dialog.
    setenv("KESTRANDO_DIALOGS", "auto", 1);
    RegisterMakeTurtleCommand();
    ASSERT_NE(RegisteredMainCommand(350), nullptr);
    // Screen y grows downwards and turtle y upwards, so 20 above the origin is subtracted here and
    // comes back as +20 in pos.
    PopupMenuPoint = {PageOrigin.X + 30, PageOrigin.Y - 20};
    QueueDialogAnswer({TDialogAnswer::Set, 200, "ant"});
    QueueDialogAnswer({TDialogAnswer::Set, 204, "0"});
    QueueDialogAnswer({TDialogAnswer::Press, 107, {}});
    RegisteredMainCommand(350)(350);
    EXPECT_EQ(Show("ask \"ant [pos]"), "[30 20]");
    EXPECT_EQ(Show("ask \"ant [pen]"), "penup");
    const unsigned turtles = TurtleCount();

    QueueDialogAnswer({TDialogAnswer::Set, 200, "bee"});
    // Button 2 cancels: the name typed just before creates nothing, and the turtle count stays the
    // same.
    QueueDialogAnswer({TDialogAnswer::Press, 2, {}});
    RegisteredMainCommand(350)(350);
    EXPECT_EQ(TurtleCount(), turtles);
    EXPECT_EQ(FindTurtle("bee"), Nil);

    // Over a turtle the dialog holds that turtle's values.
    ASSERT_EQ(Run("ask \"ant [setxy 10 10 seth 90]"), 0);
    // If no turtle were found at this point, the command below would run as for an empty spot, and
    // the checks would say nothing about editing.
    ASSERT_NE(TurtleAtPoint(PageOrigin.X + 10, PageOrigin.Y - 10), Nil);
    PopupMenuPoint = {PageOrigin.X + 10, PageOrigin.Y - 10};
    // Only control 202 is changed. That x stays 10 and the heading 90 shows that the other fields
    // were filled from the turtle and written back unchanged.
    QueueDialogAnswer({TDialogAnswer::Set, 202, "-4"});
    QueueDialogAnswer({TDialogAnswer::Press, 107, {}});
    RegisteredMainCommand(350)(350);
    EXPECT_EQ(Show("ask \"ant [pos]"), "[10 -4]");
    EXPECT_EQ(Show("ask \"ant [heading]"), "90");
    EXPECT_EQ(TurtleCount(), turtles);
    unsetenv("KESTRANDO_DIALOGS");
}

// The lines a double click on the shown maker writes, with the run button enabled or not.
std::string DoubleClickOnTheMaker(bool run, const QTemporaryDir& folder)
{
    const QString transcript = folder.filePath("transcript.txt");
    // The helper is called twice with the same file name, so lines left by an earlier call must go
    // first.
    QFile::remove(transcript);
    setenv("KESTRANDO_TRANSCRIPT", transcript.toLocal8Bit().constData(), 1);
    // MakeTurtleCommand blocks in the dialog's own event loop. The timer is queued beforehand and
    // fires inside that loop, when the dialog is the active modal widget. sendEvent delivers the
    // double click at once, so it has been handled before button 2 closes the dialog.
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        const QPointF at(2, 2);
        QMouseEvent click(QEvent::MouseButtonDblClick, at, dialog->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(dialog, &click);
        dialog->findChild<QPushButton*>("2")->click();
    });
    ChooserRunEnabled = run;
    std::string text = "ant";
    EXPECT_EQ(MakeTurtleCommand(nullptr, text), 2);
    unsetenv("KESTRANDO_TRANSCRIPT");
    QFile file(transcript);
    // A transcript that was not written cannot be opened and gives an empty string, the same
    // result as one without lines.
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

TEST_F(ImageChooserWidgets, ADoubleClickOnTheMakerRunsNothing)
{
    // With the run button disabled the double click only beeps; with it enabled nothing is written
    // at all.
    EXPECT_EQ(DoubleClickOnTheMaker(false, folder), "[beep]\n");
    EXPECT_EQ(DoubleClickOnTheMaker(true, folder), "");
}

}  // namespace

}  // namespace kestrando
