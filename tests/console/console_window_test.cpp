/*
 * Tests the text window from both sides: what is written to it and what the user does to it.
 * Output goes through WriteChars into a grid of cells, each with a character, an attribute and a
 * highlight mark, and is then checked in the grid, in the paint events or pixel by pixel. Input
 * arrives as Qt events or direct calls, becomes 16-bit words in a queue and is read back with
 * ReadKey. Cursor positions count from 1, while the row and cell queries count from 0.
 */
#include "console_fixture.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWindow>

#include "platform/code_page.h"
#include "platform/logo_colours.h"

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace kestrando {

namespace {

using ConsoleWindowTest = ConsoleFixture;

// What Qt paints of a widget, paint by paint.
struct TPaintRecorder : QObject {
    std::vector<QRect> Paints;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            Paints.push_back(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
};

TEST_F(ConsoleWindowTest, WritingMovesTheCursorLikeATerminal)
{
    struct Case {
        std::string text;
        int x;
        int y;
        std::string row0;
        std::string row1;
    };
    // A line feed alone keeps the column, so "ab\ncd" puts c in column 3 of the second row and
    // ends in column 5. Backspace stops at column 1 and erases as it goes: without erasing,
    // "\bab\b\bc" would leave "cb". Characters 1 and 7 take no cell.
    const Case cases[] = {
        {"abc", 4, 1, "abc", ""},       {"abc\rX", 2, 1, "Xbc", ""},  {"ab\ncd", 5, 2, "ab", "  cd"},
        {"ab\r\ncd", 3, 2, "ab", "cd"}, {"\bab\b\bc", 2, 1, "c", ""}, {"a\x01\x07z", 3, 1, "az", ""},
    };
    for (const auto& c : cases) {
        window->ClrScr();
        window->WriteChars(c.text);
        EXPECT_EQ(window->WhereX(), c.x) << c.text;
        EXPECT_EQ(window->WhereY(), c.y) << c.text;
        EXPECT_EQ(window->RowText(0), c.row0) << c.text;
        EXPECT_EQ(window->RowText(1), c.row1) << c.text;
    }
}

TEST_F(ConsoleWindowTest, FillingTheLastColumnWrapsBeforeTheNextCharacter)
{
    const int columns = window->Columns();
    window->WriteChars(std::string(columns, 'x'));
    // The cursor wraps as soon as the last cell is filled, not when the next character comes, so
    // callers see column 1 of row 2 straight away.
    EXPECT_EQ(window->WhereX(), 1);
    EXPECT_EQ(window->WhereY(), 2);
    window->WriteChars("y");
    EXPECT_EQ(window->RowText(1), "y");
}

TEST_F(ConsoleWindowTest, WritingOnTheLastRowScrollsTheGrid)
{
    const int rows = window->Rows();
    window->WriteChars("top\r\n");
    // The last line gets no line end, as that would scroll the grid already and lose "top" before
    // the check below.
    for (int i = 1; i < rows; ++i)
        window->WriteChars("line" + std::to_string(i) + (i + 1 < rows ? "\r\n" : ""));
    EXPECT_EQ(window->RowText(0), "top");
    window->SetTextAttr(0x1E);
    window->WriteChars("\r\nlast");
    EXPECT_EQ(window->WhereY(), rows);
    EXPECT_EQ(window->RowText(0), "line1");
    EXPECT_EQ(window->RowText(rows - 1), "last");
    EXPECT_EQ(window->CellAttr(10, rows - 1), 0x1E) << "the new row takes the current attribute";
    // Scrolling moves the attributes along with their text; the rows that were already there keep
    // the one they had before SetTextAttr.
    EXPECT_EQ(window->CellAttr(10, 0), 0xF0);
    // The grid has more rows than the six the window is tall enough to show, so the view has to
    // move down for the last row to be seen.
    EXPECT_GT(window->OriginRow(), 0) << "the view follows the cursor";
}

TEST_F(ConsoleWindowTest, CellsKeepTheAttributeTheyWereWrittenIn)
{
    window->WriteChars("a");
    window->SetTextAttr(0x4F);
    window->WriteChars("b");
    window->HighlightOn();
    window->WriteChars("c");
    window->HighlightOff();
    EXPECT_EQ(window->CellAttr(0, 0), 0xF0);
    EXPECT_EQ(window->CellAttr(1, 0), 0x4F);
    // Highlighting is a mark of its own beside the attribute, so 0x4F stays readable while the
    // cell is drawn in other colours.
    EXPECT_EQ(window->CellAttr(2, 0), 0x4F) << "highlighting keeps the attribute";
    EXPECT_FALSE(window->CellHighlighted(1, 0));
    EXPECT_TRUE(window->CellHighlighted(2, 0));
    window->WriteChars("\b");
    EXPECT_EQ(window->CellAttr(2, 0), 0x4F) << "backspace keeps the attribute";
    window->SetTextAttr(0x2A);
    window->ClrScr();
    // Clearing fills the grid with the current attribute, not the one the cells had, and takes the
    // highlight marks away as well.
    EXPECT_EQ(window->CellAttr(0, 0), 0x2A);
    EXPECT_EQ(window->RowText(0), "");
    EXPECT_EQ(window->WhereX(), 1);
    EXPECT_FALSE(window->CellHighlighted(2, 0));
}

TEST_F(ConsoleWindowTest, WhatChangedIsPaintedAtTheNextPumpInOneRepaint)
{
    // The text window inside a main window, as the program has it.
    QWidget frame;
    QFont font(QStringLiteral("monospace"));
    font.setPixelSize(12);
    TConsoleWindow* text = new TConsoleWindow(&frame, QStringLiteral("Text"), 6, font);
    frame.resize(text->Columns() * text->CharWidth(), 6 * text->LineHeight());
    text->resize(frame.size());
    frame.show();
    QCoreApplication::processEvents();
    // Qt paints what it was asked when the top-level window gets its update request.
    auto paintAsked = [&frame] {
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(frame.windowHandle(), &request);
    };
    // Gets the painting caused by showing the window out of the way before the recorder is
    // installed, so that it counts just what the test itself causes.
    QCoreApplication::sendPostedEvents();
    paintAsked();
    TPaintRecorder recorder;
    text->installEventFilter(&recorder);
    // Cells count from 0 here, and the extra pixel puts the point inside the cell rather than on
    // its edge.
    const auto cell = [text](int x, int y) { return QPoint(x * text->CharWidth() + 1, y * text->LineHeight() + 1); };

    text->WriteChars("ab");
    text->GotoXY(5, 3);
    text->WriteChars("c");
    text->ShowCursor();
    paintAsked();
    EXPECT_TRUE(recorder.Paints.empty()) << "nothing asked before the pump";
    QCoreApplication::sendPostedEvents();
    paintAsked();
    ASSERT_EQ(recorder.Paints.size(), 1u);
    // GotoXY(5, 3) is cell (4, 2), where "c" lands, and the caret then stands in cell (5, 2). All
    // of it must be inside one rectangle, although there were several calls.
    for (const QPoint changed : {cell(0, 0), cell(1, 0), cell(4, 2), cell(5, 2)})
        EXPECT_TRUE(recorder.Paints[0].contains(changed)) << changed.x() << "," << changed.y();

    // A caret moved elsewhere paints the cell it left and the cell it reached, not the window.
    recorder.Paints.clear();
    text->GotoXY(2, 1);
    QCoreApplication::sendPostedEvents();
    paintAsked();
    ASSERT_EQ(recorder.Paints.size(), 1u);
    EXPECT_TRUE(recorder.Paints[0].contains(cell(5, 2)));
    EXPECT_TRUE(recorder.Paints[0].contains(cell(1, 0)));
    // The rectangle round the old and the new caret cell reaches from column 1 to 5 and from row 0
    // to 2, so cell (7, 4) is outside unless the whole window was repainted.
    EXPECT_FALSE(recorder.Paints[0].contains(cell(7, 4)));

    // Nothing changed, nothing painted.
    recorder.Paints.clear();
    QCoreApplication::sendPostedEvents();
    paintAsked();
    EXPECT_TRUE(recorder.Paints.empty());
    text->removeEventFilter(&recorder);
}

// Draws the same cells a second time in the plainest way, one fill and one drawText for a cell,
// and compares the two pictures exactly. Whatever shortcut the window takes when painting must
// therefore give the same pixels, also for slanted, bold and underlined faces.
TEST(ConsoleText, CharactersLookAsDrawnOneByOneWithDrawText)
{
    TestApplication();
    auto colour = [](uint8_t n) {
        const TColourValue rgb = LogoColour(n);
        return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
    };
    // The program's own font, then faces of other sizes and styles.
    struct TFace {
        int size;
        bool bold, italic, underline;
    };
    for (const std::optional<TFace>& face :
         {std::optional<TFace>{}, std::optional<TFace>{{13, false, false, false}},
          std::optional<TFace>{{20, true, true, false}}, std::optional<TFace>{{13, false, false, true}}}) {
        QFont font(QStringLiteral("monospace"));
        if (face) {
            font.setPixelSize(face->size);
            font.setBold(face->bold);
            font.setItalic(face->italic);
            font.setUnderline(face->underline);
        }
        std::unique_ptr<TConsoleWindow> made =
            face ? std::make_unique<TConsoleWindow>(nullptr, QStringLiteral("Text"), 10, font)
                 : std::make_unique<TConsoleWindow>(nullptr, QStringLiteral("Text"), 10);
        TConsoleWindow& window = *made;
        // Without a face the window picks its own font, and the expected picture must be drawn in
        // that same one.
        if (!face)
            font = window.font();
        window.resize(60 * window.CharWidth(), 10 * window.LineHeight());
        window.show();
        QCoreApplication::processEvents();
        // Every character in a few colours, some highlighted.
        for (int c = 32; c < 256; ++c) {
            // As 7 is odd, the 224 characters get 224 different attributes. The high four bits are
            // the background and the low four the text: character 32 gives 224, or 0xE0, which is
            // colour 0 on colour 14.
            window.SetTextAttr(uint8_t((c * 7) & 0xFF));
            c % 5 == 0 ? window.HighlightOn() : window.HighlightOff();
            const char ch = char(c);
            window.WriteChars(std::string_view(&ch, 1));
        }
        // Both pictures have the same pixel format, so that comparing them compares colours and
        // not ways of storing them.
        const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);

        QImage expected(shown.size(), QImage::Format_RGB32);
        QPainter painter(&expected);
        QFont drawn = font;
        // Smoothed edges would blend text and background colours, so the window is expected to
        // draw without them.
        drawn.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(drawn);
        const QColor highlightBack = window.palette().color(QPalette::Highlight);
        const QColor highlightText = window.palette().color(QPalette::HighlightedText);
        painter.fillRect(expected.rect(), colour(window.GetTextAttr() >> 4));
        const int ascent = QFontMetrics(drawn).ascent();
        for (int y = 0; y * window.LineHeight() < expected.height(); ++y) {
            for (int x = 0; x * window.CharWidth() < expected.width(); ++x) {
                const uint8_t attr = window.CellAttr(x, y);
                QColor back = colour(attr >> 4), text = colour(attr & 15);
                if (window.CellHighlighted(x, y)) {
                    // If the highlight colour is already the cell's background, the two highlight
                    // colours change places, or the highlighted cell would look like its
                    // neighbours. The text colour must be chosen first, because the next line
                    // overwrites the background both choices depend on.
                    text = highlightBack == back ? back : highlightText;
                    back = highlightBack == back ? highlightText : highlightBack;
                }
                const QRect cell(x * window.CharWidth(), y * window.LineHeight(), window.CharWidth(),
                                 window.LineHeight());
                painter.fillRect(cell, back);
                const auto byte = uint8_t(window.CellChar(x, y));
                // A blank gets its background and no drawText, so in the underlined face there is
                // no line beneath it.
                if (byte != ' ') {
                    painter.setPen(text);
                    // drawText takes the baseline, not the top of the cell, hence the ascent. The
                    // byte is turned into Unicode first, since the grid stores code page
                    // characters.
                    painter.drawText(cell.left(), cell.top() + ascent, QString(QChar(CodePageToUnicode(byte))));
                }
            }
        }
        // The painter has to let go of the image before it is compared.
        painter.end();
        EXPECT_EQ(shown, expected) << (face ? face->size : 0);
    }
}

TEST_F(ConsoleWindowTest, GotoXYClampsToTheGrid)
{
    const int columns = window->Columns();
    const int rows = window->Rows();
    // Pairs of the position asked for and the position reached. The coordinates are clamped
    // separately: (-5, 2) becomes (1, 2) and keeps its row.
    const std::pair<int, int> cases[][2] = {
        {{3, 4}, {3, 4}},
        {{0, 0}, {1, 1}},
        {{-5, 2}, {1, 2}},
        {{columns + 9, rows + 9}, {columns, rows}},
    };
    for (const auto& c : cases) {
        window->GotoXY(c[0].first, c[0].second);
        EXPECT_EQ(window->WhereX(), c[1].first);
        EXPECT_EQ(window->WhereY(), c[1].second);
    }
}

TEST_F(ConsoleWindowTest, TheQueueHoldsAtMostSixtyFourWords)
{
    for (int i = 0; i < 63; ++i)
        ASSERT_TRUE(window->QueueEvent(1, 'a'));
    // Left needs two words, 0 and 75, and with 63 waiting there is room for one. The group is
    // refused whole with a beep, because half of it would be read as something else.
    EXPECT_FALSE(window->QueueKey(Qt::Key_Left, false, false)) << "a key group does not fit";
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(window->QueuedWords(), 63);
    // The refused group took no room, so a single word still fits and makes 64. The next one is
    // dropped with the second beep.
    window->QueueChar('b');
    EXPECT_EQ(window->QueuedWords(), 64);
    window->QueueChar('c');
    EXPECT_EQ(window->QueuedWords(), 64);
    EXPECT_EQ(beeps, 2);
}

TEST_F(ConsoleWindowTest, TypedTextIsUnboundedAndReadBeforeTheQueue)
{
    window->QueueChar('q');
    std::string text(200, 'x');
    text += '\r';
    window->TypeText(text);
    std::vector<uint16_t> words = DrainWords();
    // 200 letters and the carriage return come from the typed text, far over the queue's 64 words,
    // and then the one queued character, although that was there first.
    ASSERT_EQ(words.size(), 202u);
    EXPECT_EQ(words.front(), 'x');
    EXPECT_EQ(words[200], 13) << "the final carriage return survives";
    EXPECT_EQ(words.back(), 'q');
}

TEST_F(ConsoleWindowTest, MouseGroupsStayWholeAndKeyReadersCanDropTheirRest)
{
    window->QueueEvent(3, 0, 129, 0x0203);
    window->QueueChar('k');
    EXPECT_EQ(window->ReadKey(), 0);
    window->TypeText("t");
    EXPECT_EQ(window->ReadKey(), 129) << "a group is read whole before typed text";
    // After 0 and 129 the cell word 0x0203 is still waiting. A reader that wants keys alone drops
    // it here, or it would take it for a character.
    window->DropMouseRest();
    EXPECT_EQ(window->ReadKey(), 't');
    EXPECT_EQ(window->ReadKey(), 'k');

    window->QueueKey(Qt::Key_Up, false, false);
    window->QueueChar('z');
    EXPECT_EQ(window->ReadKey(), 0);
    window->DropMouseRest();
    EXPECT_EQ(window->ReadKey(), 72) << "a key group is not a mouse group";
    EXPECT_EQ(window->ReadKey(), 'z');
}

TEST_F(ConsoleWindowTest, APendingErrorEndsAWaitWithACarriageReturn)
{
    ErrorCode = 25;
    // Nothing is queued and nobody types, so without the pending error this call would wait for
    // ever.
    EXPECT_EQ(window->ReadKey(), 13);
    window->QueueChar('a');
    EXPECT_EQ(window->ReadKey(), 'a') << "a waiting word is still returned";
}

TEST_F(ConsoleWindowTest, KeyPressesBecomeEventWords)
{
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        int fkeys;
        std::vector<uint16_t> words;
    };
    const auto shift = Qt::ShiftModifier;
    const auto ctrl = Qt::ControlModifier;
    // Plain characters are one word; other keys are a 0 and then a code. Shift adds 256, so
    // Shift+Left is 75 + 256 = 331. Ctrl has codes of its own, such as 115 for Ctrl+Left, and
    // Ctrl+Home has none and queues nothing. Shift+Delete builds on 130, not on the 83 of Delete
    // alone. The number before the words is the function key setting: F1 gives words with 0 and
    // nothing with 1.
    const Case cases[] = {
        {"a", Qt::Key_A, Qt::NoModifier, "a", 1, {'a'}},
        {"A", Qt::Key_A, shift, "A", 1, {'A' + 256}},
        {"a without text", Qt::Key_A, Qt::NoModifier, "", 1, {'a'}},
        {"euro", Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x20AC)), 1, {0x80}},
        {"Ctrl+A", Qt::Key_A, ctrl, "", 1, {1}},
        {"Ctrl+T", Qt::Key_T, ctrl, "\x14", 1, {20}},
        {"Ctrl+Z", Qt::Key_Z, ctrl, "", 1, {26}},
        {"Enter", Qt::Key_Return, Qt::NoModifier, "\r", 1, {13}},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", 1, {8}},
        {"Esc", Qt::Key_Escape, Qt::NoModifier, "", 1, {27}},
        {"Left", Qt::Key_Left, Qt::NoModifier, "", 1, {0, 75}},
        {"Shift+Left", Qt::Key_Left, shift, "", 1, {0, 75 + 256}},
        {"Ctrl+Left", Qt::Key_Left, ctrl, "", 1, {0, 115}},
        {"Ctrl+Shift+Right", Qt::Key_Right, ctrl | shift, "", 1, {0, 116 + 256}},
        {"Ctrl+Home", Qt::Key_Home, ctrl, "", 1, {}},
        {"Shift+Insert", Qt::Key_Insert, shift, "", 1, {0, 76 + 256}},
        {"Ctrl+Insert", Qt::Key_Insert, ctrl, "", 1, {0, 131}},
        {"Ctrl+Shift+Insert", Qt::Key_Insert, ctrl | shift, "", 1, {0, 76 + 256}},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, "", 1, {0, 83}},
        {"Shift+Delete", Qt::Key_Delete, shift, "", 1, {0, 130 + 256}},
        {"F1 with fkeys 1", Qt::Key_F1, Qt::NoModifier, "", 1, {}},
        {"F1 with fkeys 0", Qt::Key_F1, Qt::NoModifier, "", 0, {0, 59}},
        {"F11 with fkeys 0", Qt::Key_F11, Qt::NoModifier, "", 0, {0, 69}},
        {"Ctrl+F1", Qt::Key_F1, ctrl, "", 1, {0, 30}},
        {"Shift+F2", Qt::Key_F2, shift, "", 0, {}},
        {"F12 with fkeys 12", Qt::Key_F12, Qt::NoModifier, "", 12, {0, 70}},
        {"F12 with fkeys 1", Qt::Key_F12, Qt::NoModifier, "", 1, {}},
    };
    for (const auto& c : cases) {
        functionKeys = c.fkeys;
        PostKey(c.key, c.modifiers, c.text);
        EXPECT_EQ(DrainWords(), c.words) << c.name;
    }
    EXPECT_EQ(ErrorCode, 0) << "F12 at the prompt does nothing";
}

TEST_F(ConsoleWindowTest, StopKeysSetTheStopErrorOnlyWhileRunning)
{
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        int runState;
        uint16_t error;
    };
    const Case cases[] = {
        {"F12 running", Qt::Key_F12, Qt::NoModifier, 2, 25},
        {"F12 at the prompt", Qt::Key_F12, Qt::NoModifier, 1, 0},
        {"Ctrl+Break running", Qt::Key_Pause, Qt::ControlModifier, 2, 25},
        {"Ctrl+Shift+Break running", Qt::Key_Pause, Qt::ControlModifier | Qt::ShiftModifier, 2, 0},
        {"Break without Ctrl", Qt::Key_Pause, Qt::NoModifier, 2, 0},
    };
    for (const auto& c : cases) {
        ErrorCode = 0;
        runState = c.runState;
        PostKey(c.key, c.modifiers);
        // A stop key leaves no word behind, whether it stopped anything or not.
        EXPECT_TRUE(DrainWords().empty()) << c.name;
        EXPECT_EQ(ErrorCode, c.error) << c.name;
    }
    // The first error wins: stopping a program that has just failed must not hide why it failed.
    ErrorCode = 7;
    runState = 2;
    window->Break();
    EXPECT_EQ(ErrorCode, 7) << "a pending error is kept";
}

TEST_F(ConsoleWindowTest, MouseEventsCarryTheirCell)
{
    const int w = window->CharWidth();
    const int h = window->LineHeight();
    auto post = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {}) {
        // Qt reports a move without a button that caused it; the buttons held down are passed
        // separately.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QCoreApplication::postEvent(window.get(), new QMouseEvent(type, QPointF(at), window->mapToGlobal(QPointF(at)),
                                                                  button, buttons, modifiers));
    };
    post(QEvent::MouseButtonPress, {2 * w + 1, 1 * h + 1}, Qt::LeftButton);
    // A mouse group is 0, a code and the cell as row * 256 + column, both from 1. The point lies
    // in the third column of the second row, which gives 2 * 256 + 3 = 515.
    EXPECT_EQ(DrainWords(), (std::vector<uint16_t>{0, 129, 2 * 256 + 3}));
    post(QEvent::MouseMove, {2 * w + 2, 1 * h + 2}, Qt::LeftButton);
    EXPECT_TRUE(DrainWords().empty()) << "a move within the cell queues nothing";
    post(QEvent::MouseMove, {5 * w + 1, 1 * h + 2}, Qt::LeftButton);
    // Dragging to another cell gives the press code plus 256, 129 + 256 = 385, the same amount
    // that Shift adds to a key.
    EXPECT_EQ(DrainWords(), (std::vector<uint16_t>{0, 385, 2 * 256 + 6}));
    post(QEvent::MouseButtonRelease, {5 * w + 1, 1 * h + 2}, Qt::NoButton);
    post(QEvent::MouseButtonPress, {w + 1, 1}, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
    // The release before this press has queued nothing, so the one group here is that of the
    // press.
    EXPECT_EQ(DrainWords(), (std::vector<uint16_t>{0, 389, 256 + 2}));
    post(QEvent::MouseButtonRelease, {w + 1, 1}, Qt::NoButton);
    post(QEvent::MouseButtonDblClick, {w + 1, 1}, Qt::LeftButton);
    post(QEvent::MouseMove, {3 * w + 1, 1}, Qt::LeftButton);
    // After a double click, dragging sends 134 instead of 385, so a reader can tell the two kinds
    // of drag apart.
    EXPECT_EQ(DrainWords(), (std::vector<uint16_t>{0, 132, 256 + 2, 0, 134, 256 + 4}));
}

TEST_F(ConsoleWindowTest, ClicksBeyondTheGridClampToTheLastCell)
{
    window->resize((window->Columns() + 20) * window->CharWidth(), (window->Rows() + 5) * window->LineHeight());
    QCoreApplication::processEvents();
    const QPointF at(window->width() - 1, window->height() - 1);
    QCoreApplication::postEvent(window.get(), new QMouseEvent(QEvent::MouseButtonPress, at, window->mapToGlobal(at),
                                                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    const std::vector<uint16_t> words = DrainWords();
    ASSERT_EQ(words.size(), 3u);
    // The point is up to 20 columns and 5 rows outside the grid, but the word must name a cell
    // that exists. The column is in the low byte and the row in the high one.
    EXPECT_EQ(words[2] & 0xFF, window->Columns());
    EXPECT_EQ(words[2] >> 8, window->Rows());
}

// A mouse word has one byte for the column and one for the row, so a larger grid would have cells
// it cannot name. The one-pixel font makes the cells tiny to push the grid towards that limit.
TEST(ConsoleGrid, IsCappedAtTwoHundredFiftyFiveCells)
{
    TestApplication();
    QFont tiny(QStringLiteral("monospace"));
    tiny.setPixelSize(1);
    TConsoleWindow window(nullptr, QStringLiteral("Text"), 6, tiny);
    EXPECT_LE(window.Columns(), 255);
    EXPECT_LE(window.Rows(), 255);
    EXPECT_GE(window.Columns(), 1);
}

}  // namespace

}  // namespace kestrando
