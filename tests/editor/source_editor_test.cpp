/*
 * Exercises the source editor widget with synthetic keys, mouse events and grabbed images. It
 * covers what the widget adds to its text model: focus, finding the cell under the mouse,
 * dragging, automatic scrolling, colours and dialogs. Each case gets a new editor of fixed size,
 * fills it by typing or loading, and reads the outcome from the model behind Text(). Mouse points
 * are computed from the editor's own cell rectangles, so the cases do not depend on the exact
 * width of the font.
 */
#include "editor/editor_commands.h"
#include "editor/source_editor.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/regions.h"
#include "interpreter/startup/interpreter_startup.h"
#include "interpreter/workspace/workspace.h"
#include "platform/code_page.h"
#include "tests/editor/editor_test_support.h"
#include "tests/shell/shell_test_support.h"
#include "texts/ui_strings.h"
#include "windows/exec_dialog.h"
#include "windows/message_box.h"

#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kestrando {

namespace {

class SourceEditorTest : public ::testing::Test {
public:
    void SetUp() override
    {
        shell_test::EnsureApplication();
        QFont font(QStringLiteral("monospace"));
        font.setPixelSize(12);
        editor = std::make_unique<TSourceEditor>(nullptr, 0, true, font);
        editor->resize(400, 200);
        editor->show();
        // Focus is asked for only after the window is shown and activated, and the events are
        // processed so that it has arrived before the first key.
        editor->activateWindow();
        editor->setFocus();
        QCoreApplication::processEvents();
    }
    void TearDown() override { editor.reset(); }

    void Load(std::string_view text)
    {
        // The order matters: text is appended first, then finished, and only then can the caret go
        // to its first line.
        editor->AppendText(text);
        editor->FinishText(false);
        editor->GoToInitialLine(false);
    }
    QWidget* View() { return editor->viewport(); }
    // The point inside the cell at a fraction of its width.
    QPoint PointIn(TCell cell, double fraction = 0.5)
    {
        // A fraction below one half falls in the left part of the cell and one above it in the
        // right part, which decides on which side the caret lands.
        const QRect rect = editor->CellRect(cell);
        return QPoint(rect.left() + static_cast<int>(rect.width() * fraction), rect.center().y());
    }
    std::string All() { return editor->Text().WholeText(); }
    void Type(const char* text) { QTest::keyClicks(editor.get(), QString::fromLatin1(text)); }
    // Whether some pixel of the cell has the colour.
    bool CellHasColour(const QImage& image, TCell cell, QRgb colour)
    {
        // A glyph covers only part of its cell, so one matching pixel is enough. The right and
        // bottom of a QRect are inclusive, and the mask drops the alpha byte.
        const QRect rect = editor->CellRect(cell);
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                    return true;
        return false;
    }

    std::unique_ptr<TSourceEditor> editor;
};

TEST_F(SourceEditorTest, TabStaysInTheEditorAndStopsUnderTheWordsAbove)
{
    editor->Text().AutoIndent = true;
    Type("setpc 4 fd 30");
    QTest::keyClick(editor.get(), Qt::Key_Return);
    // The words above start at columns 6, 8 and 11 and the line ends at 13. Past that end the next
    // stop is a multiple of eight, 16.
    for (const int stop : {6, 8, 11, 13, 16}) {
        QTest::keyClick(editor.get(), Qt::Key_Tab);
        EXPECT_EQ(editor->Text().Caret().Column, stop);
    }
    // Qt normally moves the focus on with Tab, so the editor has to keep the key for itself.
    EXPECT_TRUE(editor->hasFocus());
}

TEST_F(SourceEditorTest, AClickRightOfACellsMiddleLandsAfterIt)
{
    Load("repeat 4 [fd 10]\r\n");
    // The caret goes to the nearer edge of the cell: three quarters into cell 3 gives column 4,
    // one quarter gives column 3.
    QTest::mouseClick(View(), Qt::LeftButton, {}, PointIn({0, 3}, 0.75));
    EXPECT_EQ(editor->Text().Caret(), (TCell{0, 4}));
    QTest::mouseClick(View(), Qt::LeftButton, {}, PointIn({0, 3}, 0.25));
    EXPECT_EQ(editor->Text().Caret(), (TCell{0, 3}));
}

TEST_F(SourceEditorTest, ACtrlDropCopiesTheSelection)
{
    Load("ab cd\r\n");
    // Offsets start at 1 and the end is exclusive, so 1 to 3 selects "ab".
    editor->Text().SetSelection(1, 3);
    // A press inside the selection begins a drag instead of placing the caret. Ctrl is pressed
    // only later, so the release decides between copying and moving.
    QTest::mousePress(View(), Qt::LeftButton, {}, PointIn({0, 0}, 0.25));
    EXPECT_TRUE(editor->Dragging());
    QTest::mouseMove(View(), PointIn({0, 5}, 0.25));
    QTest::keyPress(editor.get(), Qt::Key_Control);
    QTest::mouseRelease(View(), Qt::LeftButton, Qt::ControlModifier, PointIn({0, 5}, 0.25));
    EXPECT_FALSE(editor->Dragging());
    EXPECT_EQ(All(), "ab cdab\r\n");
}

TEST_F(SourceEditorTest, BelowTheWindowTheViewScrollsByTheDistance)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    Load(text);
    QTest::mousePress(View(), Qt::LeftButton, {}, PointIn({0, 0}));
    // Built by hand so that the move carries the held left button and a point 35 pixels below the
    // viewport.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, View()->height() + 35), View()->mapToGlobal(QPointF(10, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(View(), &move);
    // The move itself scrolls three lines and the tick another three, because the distance below
    // the window has not changed.
    EXPECT_EQ(editor->Text().FirstLine(), 3);
    ASSERT_TRUE(editor->AutoScrolling());
    editor->AutoScrollTick();
    EXPECT_EQ(editor->Text().FirstLine(), 6);
    // The caret follows to the line just after the fully visible ones, which extends the selection
    // as the text scrolls.
    EXPECT_EQ(editor->Text().Caret().Line, 6 + editor->Text().VisibleLines);
    QTest::mouseRelease(View(), Qt::LeftButton, {}, QPoint(10, View()->height() + 35));
    EXPECT_FALSE(editor->AutoScrolling());
}

TEST_F(SourceEditorTest, PrimitiveNamesAreTealUntilTheCommandTurnsItOff)
{
    ASSERT_TRUE(editor_test::EnsureInterpreter());
    // The colouring depends on the interpreter knowing the name, so this is checked before any
    // pixel is.
    ASSERT_NE(FindWord("fd"), Nil);
    editor->Text().Highlight = true;
    Load("fd 30\r\n");
    // Takes the caret away from the cells whose pixels are examined.
    editor->Text().KeyDown(TEditKey::End, false, false);
    QImage image = View()->grab().toImage();
    EXPECT_TRUE(CellHasColour(image, {0, 0}, TSourceEditor::PrimitiveColour));
    EXPECT_TRUE(CellHasColour(image, {0, 1}, TSourceEditor::PrimitiveColour));
    EXPECT_FALSE(CellHasColour(image, {0, 3}, TSourceEditor::PrimitiveColour));
    editor->Command(CmToggleHighlight);
    EXPECT_TRUE(editor->CommandChecked(CmToggleHighlight) == false);
    // A grabbed image is a snapshot, so the changed colours need a new one.
    image = View()->grab().toImage();
    EXPECT_FALSE(CellHasColour(image, {0, 0}, TSourceEditor::PrimitiveColour));
}

TEST_F(SourceEditorTest, SearchNoticesAndReplacePrompts)
{
    shell_test::TAutoDialogSeam seam;
    // This fixture does not start the interpreter, so the message texts have to be loaded here.
    InitUiTexts();
    Load("fd 1 fd 2\r\nfd 3\r\nfd 4\r\n");
    editor->Text().Search = {"zz", false, "", false, false, false};
    editor->Command(CmFindNext);
    const QString notice = QStringLiteral("[dialog %1] %2")
                               .arg(CodePageToQString(MessageText(43)),
                                    CodePageToQString(MessageText(42)).replace(QStringLiteral("%s"), "zz"));
    EXPECT_TRUE(seam.Transcript().contains(notice)) << seam.Transcript().toStdString();
    editor->Text().Search = {"fd", false, "bk", true, true, true};
    // One answer for each "fd" in text order. The second is No, so the second "fd" of the first
    // line stays.
    for (const int answer : {IDYES, IDNO, IDYES, IDYES})
        QueueDialogAnswer({TDialogAnswer::Press, answer, {}});
    editor->Command(CmFindNext);
    EXPECT_EQ(All(), "bk 1 fd 2\r\nbk 3\r\nbk 4\r\n");
    // The title of the notice occurs once, from the failed search. A replace run that found
    // something must end without that notice.
    EXPECT_EQ(seam.Transcript().count(CodePageToQString(MessageText(43))), 1);
}

}  // namespace

}  // namespace kestrando
