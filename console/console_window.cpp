/*
 * Shows a grid of character cells, sized to fill the screen, through a window that may display
 * just a part of it, and acts as the interpreter's blocking keyboard. WriteChars puts text into
 * the cell arrays at the cursor and asks for repaints; paintEvent draws from those arrays. Key and
 * mouse handlers queue groups of words, and ReadKey hands them out one word at a time. While
 * ReadKey waits it pumps messages, so the handlers run inside that call and may change the
 * window's state under it.
 */
#include "console/console_window.h"

#include "console/console_host.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "platform/code_page.h"
#include "platform/logo_colours.h"
#include "platform/transcript.h"
#include "windows/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <optional>

namespace kestrando {

// The connected window, or null. ConnectConsoleWindow sets it; it does not own the window.
TConsoleWindow* ConsoleWindowPtr = nullptr;

namespace {

QColor QColorOfLogo(uint8_t number)
{
    const TColourValue rgb = LogoColour(number);
    return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

// An attribute holds the background in its high four bits and the text colour in its low four:
// 0x1E is text 14 on background 1.
QColor BackgroundOf(uint8_t attribute) { return QColorOfLogo(attribute >> 4); }
QColor TextOf(uint8_t attribute) { return QColorOfLogo(attribute & 0x0F); }

// What the transcript records of a write: the characters and the line feeds.
void RecordInTranscript(std::string_view text)
{
    std::string shown;
    for (const char c : text)
        if (static_cast<uint8_t>(c) >= 32 || c == '\n')
            shown += c;
    if (!shown.empty())
        WriteTranscript(CodePageToUtf8(shown));
}

// Key codes of the key table; -1 queues nothing.
struct KeyCodes {
    int key;
    int plain;
    int shift;
    int ctrl;
    int ctrlShift;
};

// Shift with an arrow has the same code as the arrow alone; QueueKey adds ShiftBit to tell them
// apart. Shift with Insert or Delete has a code of its own and gets the bit too.
constexpr std::array<KeyCodes, 10> kKeyTable = {{
    {Qt::Key_PageUp, 73, 73, -1, -1},
    {Qt::Key_PageDown, 81, 81, -1, -1},
    {Qt::Key_End, 79, 79, -1, -1},
    {Qt::Key_Home, 71, 71, -1, -1},
    {Qt::Key_Left, 75, 75, 115, 115},
    {Qt::Key_Up, 72, 72, 117, 117},
    {Qt::Key_Right, 77, 77, 116, 116},
    {Qt::Key_Down, 80, 80, 118, 118},
    {Qt::Key_Insert, 82, 76, 131, 76},
    {Qt::Key_Delete, 83, 130, -1, -1},
}};

// Keys that arrive as characters.
struct KeyChar {
    int key;
    uint8_t ch;
};

constexpr std::array<KeyChar, 5> kCharKeys = {{
    {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},
    {Qt::Key_Backspace, 8},
    {Qt::Key_Escape, 27},
    {Qt::Key_Tab, 9},
}};

QFont DefaultFixedFont()
{
    QFont font = FixedFontFace();
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// The character of a key as the keyboard gives it, in the internal code page.
std::optional<uint8_t> CharacterOf(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    // These come first because their text can be a control character, which the test on the text
    // further down refuses.
    for (const auto& entry : kCharKeys)
        if (entry.key == key)
            return (ctrl || alt) ? std::nullopt : std::optional<uint8_t>(entry.ch);
    // Ctrl+A gives 1 and Ctrl+Z gives 26. Ctrl together with Alt, which is how Windows reports
    // AltGr, passes on to the text below.
    if (ctrl && !alt) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return static_cast<uint8_t>(key - Qt::Key_A + 1);
        return std::nullopt;
    }
    if (!text.isEmpty()) {
        // Read as a whole code point, so that a surrogate pair is not split.
        const char32_t ch = text.toUcs4().front();
        if (ch < 32 || ch == 127)
            return std::nullopt;
        return UnicodeToCodePage(ch);
    }
    // For events without text the key code serves instead. Qt's letter codes are those of the
    // capitals, so without Shift Key_A, 65, becomes 97.
    if (!alt && key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z && !(modifiers & Qt::ShiftModifier))
            return static_cast<uint8_t>(key - Qt::Key_A + 'a');
        return static_cast<uint8_t>(key);
    }
    return std::nullopt;
}

}  // namespace

TConsoleWindow::TConsoleWindow(QWidget* parent, const QString& caption, int visibleRowsWanted)
    : TConsoleWindow(parent, caption, visibleRowsWanted, DefaultFixedFont())
{
}

TConsoleWindow::TConsoleWindow(QWidget* parent, const QString& caption, int visibleRowsWanted, const QFont& font)
    : TLogoWindow(parent), font_(font), visibleRowsWanted_(visibleRowsWanted)
{
    setWindowTitle(caption);
    font_.setStyleStrategy(QFont::NoAntialias);
    setFont(font_);
    const QFontMetrics metrics(font_);
    // Kept at 1 or more, because mapping pixels to cells divides by the cell size.
    charWidth_ = std::max(1, metrics.horizontalAdvance(QLatin1Char('0')));
    lineHeight_ = std::max(1, metrics.lineSpacing());
    ascent_ = metrics.ascent();
    // Text with a line under, over or through it is drawn by drawText in paintEvent instead of
    // from kept glyphs.
    decoratedFont_ = font_.underline() || font_.overline() || font_.strikeOut();

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : QSize(640, 480);
    // The grid takes its size from the screen and not from the window: 1920 pixels and characters
    // 8 wide give 240 columns if MaxGridSize allows. Resizing the window changes the part in view.
    columns_ = std::clamp(screenSize.width() / charWidth_, 1, MaxGridSize);
    rows_ = std::clamp(screenSize.height() / lineHeight_, 2, MaxGridSize);
    const std::size_t cells = static_cast<std::size_t>(columns_) * rows_;
    chars_.assign(cells, ' ');
    attrs_.assign(cells, attribute_);
    highlighted_.assign(cells, 0);
    // Set once the cell arrays have their size. Reading and writing refuse to work without it.
    ready_ = true;

    // paintEvent fills all of the area it is given, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    wantedHeight_ = visibleRowsWanted_ * lineHeight_;
    resize(10, wantedHeight_);
    UpdateVisibleCells(false);
}

TConsoleWindow::~TConsoleWindow()
{
    ready_ = false;
    // Another window may have been connected meanwhile, and that one must stay connected.
    if (ConsoleWindowPtr == this)
        ConnectConsoleWindow(nullptr);
}

QSize TConsoleWindow::sizeHint() const { return QSize(columns_ * charWidth_, wantedHeight_); }

// ---- event queue ----

bool TConsoleWindow::QueueEvent(int count, uint16_t word1, uint16_t word2, uint16_t word3)
{
    // A group goes in whole or not at all, since TakeWord would misread the words after a partial
    // one.
    if (static_cast<int>(queue_.size()) + count > QueueCapacity) {
        HostBeep();
        return false;
    }
    const std::array<uint16_t, 3> words = {word1, word2, word3};
    // The first word carries the size of the group and the others 0, so the sizes of a mouse event
    // are 3, 0, 0.
    for (int i = 0; i < count; ++i)
        queue_.push_back({words[i], static_cast<uint8_t>(i == 0 ? count : 0)});
    return true;
}

void TConsoleWindow::QueueChar(uint8_t ch, bool shift)
{
    // The Shift flag travels in the same word as the character; ReadLine masks with 0xFF to drop
    // it.
    QueueEvent(1, static_cast<uint16_t>(ch + (shift ? ShiftBit : 0)));
}

// Goes into a queue of its own, without the limit of QueueCapacity. TakeWord serves it ahead of
// the event queue.
void TConsoleWindow::TypeText(std::string_view text) { typing_.insert(typing_.end(), text.begin(), text.end()); }

bool TConsoleWindow::QueueKey(int key, bool ctrl, bool shift)
{
    const auto entry =
        std::find_if(kKeyTable.begin(), kKeyTable.end(), [key](const KeyCodes& k) { return k.key == key; });
    int code = -1;
    if (entry != kKeyTable.end()) {
        code = ctrl ? (shift ? entry->ctrlShift : entry->ctrl) : (shift ? entry->shift : entry->plain);
    } else if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        const int n = key - Qt::Key_F1 + 1;
        const int functionKeys = HostFunctionKeys();
        // F12 has a code just when the function key setting is 12. Otherwise it queues nothing
        // and, without Ctrl or Shift, calls Break if the run state is above 1.
        if (n == 12) {
            if (ctrl || shift)
                return false;
            if (functionKeys == 12) {
                code = 70;
            } else {
                if (HostRunState() > 1)
                    Break();
                return false;
            }
        } else if (shift) {
            return false;
        } else if (ctrl) {
            code = n == 1 ? 30 : -1;
        } else if (functionKeys != 1) {
            // F1 gives 59 and F11 gives 69. With the setting 1 these keys queue nothing.
            code = 58 + n;
        }
    } else if (key == Qt::Key_Pause || key == Qt::Key_Cancel) {
        if (ctrl && !shift && HostRunState() > 1)
            Break();
        return false;
    }
    if (code < 0)
        return false;
    // A key without a character is sent as two words, 0 and then its code, so that Page Up reads
    // as 0 and 73.
    return QueueEvent(2, 0, static_cast<uint16_t>(code + (shift ? ShiftBit : 0)));
}

// Needs a waiting word, as the queue is read without a test for empty; ReadKey asks HasInput
// first.
uint16_t TConsoleWindow::TakeWord()
{
    // Typed text waits until a begun group has been read to its end, so it can't slip in between
    // the 0 and the code of a key.
    if (groupRest_ == 0 && !typing_.empty()) {
        const uint8_t ch = typing_.front();
        typing_.pop_front();
        return ch;
    }
    const QueuedWord entry = queue_.front();
    queue_.pop_front();
    if (entry.groupSize != 0) {
        // Counts the words of the group still to come: 2 after the first word of a mouse event,
        // then one less with each word taken.
        groupRest_ = entry.groupSize - 1;
        groupIsMouse_ = entry.groupSize == 3;
    } else if (groupRest_ > 0) {
        --groupRest_;
    }
    return entry.word;
}

void TConsoleWindow::DropMouseRest()
{
    // For a reader that has taken the first word of a mouse event and has no use for its code and
    // cell. The rest of a key group is kept.
    if (!groupIsMouse_)
        return;
    for (; groupRest_ > 0 && !queue_.empty(); --groupRest_)
        queue_.pop_front();
    groupRest_ = 0;
}

bool TConsoleWindow::KeyPressed()
{
    if (!ready_)
        return false;
    HostPumpMessages();
    // Tested again, because a handler run by the pump may have changed it.
    return ready_ && HasInput();
}

uint16_t TConsoleWindow::ReadKey()
{
    if (!ready_)
        return 255;
    TrackCursor();
    if (!KeyPressed()) {
        // Set before the caret is shown, because the focus and visibility handlers that run during
        // the wait go by it.
        waitingForInput_ = true;
        if (focused_)
            ShowCursor();
        // KeyPressed pumps before each sleep. An error ends the wait as well, such as the one that
        // Break sets from a key handler.
        while (ready_ && ErrorCode == 0 && !KeyPressed())
            HostWaitMessages();
        if (focused_)
            HideCursor();
        waitingForInput_ = false;
    }
    if (!ready_)
        return 255;
    // An error can end the wait with nothing queued. The 13 then lets ReadLine finish instead of
    // waiting again.
    return HasInput() ? TakeWord() : 13;
}

void TConsoleWindow::Break()
{
    // An error that is already set is kept, and in run state 0 no stop is recorded.
    if (HostRunState() != 0 && ErrorCode == 0)
        ErrorCode = StopErrorCode;
}

// ---- output ----

QRect TConsoleWindow::CellRect(int x, int y, int count) const
{
    // Answers window pixels for grid cells. A cell scrolled out of view gives a rectangle outside
    // the window.
    return QRect((x - originColumn_) * charWidth_, (y - originRow_) * lineHeight_, count * charWidth_, lineHeight_);
}

void TConsoleWindow::DrawRun(int from, int to)
{
    if (from < to)
        repaint_.Ask(CellRect(from, cursorRow_, to - from));
}

void TConsoleWindow::FillRow(int y)
{
    const std::size_t start = CellIndex(0, y);
    std::fill_n(chars_.begin() + start, columns_, ' ');
    std::fill_n(attrs_.begin() + start, columns_, attribute_);
    std::fill_n(highlighted_.begin() + start, columns_, 0);
}

// Asks for the repaint of the row being left and then moves down. The column is the caller's
// concern: a wrap sets it to 0, a line feed keeps it.
void TConsoleWindow::NewLine(int& runFrom, int& runTo)
{
    DrawRun(runFrom, runTo);
    runFrom = runTo = 0;
    if (cursorRow_ + 1 < rows_) {
        ++cursorRow_;
        return;
    }
    // Scrolling copies no cells. The origin moves on by one row, so the storage of the old top row
    // becomes the bottom row, which FillRow then has to blank.
    lineOrigin_ = (lineOrigin_ + 1) % rows_;
    FillRow(rows_ - 1);
    // Just whole lines are moved: with 205 pixels and lines of 20, the upper 200.
    const int wholeLines = height() / lineHeight_ * lineHeight_;
    // Repaints asked for so far refer to places before the shift, so they go out before the pixels
    // move.
    repaint_.Flush();
    scroll(0, -lineHeight_, QRect(0, 0, width(), wholeLines));
    repaint_.Ask(CellRect(0, rows_ - 1, columns_));
}

void TConsoleWindow::WriteChars(std::string_view text)
{
    if (!ready_)
        return;
    if (TranscriptEnabled())
        RecordInTranscript(text);
    // The run spans the cells of the current row that have changed but are not yet due for
    // repaint, so that one request serves many characters.
    int runFrom = cursorColumn_;
    int runTo = cursorColumn_;
    for (const char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte >= 32) {
            const std::size_t cell = CellIndex(cursorColumn_, cursorRow_);
            chars_[cell] = c;
            attrs_[cell] = attribute_;
            highlighted_[cell] = highlight_ ? 1 : 0;
            ++cursorColumn_;
            runTo = std::max(runTo, cursorColumn_);
            // The wrap comes as soon as the last column is filled, so the cursor does not rest
            // beyond the row. Text of exactly columns_ characters from column 0, followed by
            // CR-LF, therefore leaves an empty row.
            if (cursorColumn_ >= columns_) {
                NewLine(runFrom, runTo);
                cursorColumn_ = 0;
            }
        } else if (byte == 13) {
            // The run must be asked for before the column goes back to 0, or its cells would not
            // be repainted.
            DrawRun(runFrom, runTo);
            cursorColumn_ = runFrom = runTo = 0;
        } else if (byte == 10) {
            NewLine(runFrom, runTo);
            // A line feed alone keeps the column, so the next run starts there and not at 0.
            runFrom = runTo = cursorColumn_;
        } else if (byte == 8) {
            // Stops at the start of the row instead of going back to the one before. With the
            // cursor at column 5 the run grows to 4..5 and so covers the erased cell.
            if (cursorColumn_ > 0) {
                --cursorColumn_;
                chars_[CellIndex(cursorColumn_, cursorRow_)] = ' ';
                runFrom = std::min(runFrom, cursorColumn_);
            }
        } else if (byte == 7) {
            if (HostSoundOn())
                HostBeep();
        }
    }
    DrawRun(runFrom, runTo);
    TrackCursor();
}

std::string TConsoleWindow::ReadLine(std::size_t size)
{
    std::string line;
    for (;;) {
        const auto ch = static_cast<uint8_t>(ReadKey() & 0xFF);
        if (ch == 13)
            break;
        if (ch == 8) {
            if (!line.empty()) {
                line.pop_back();
                WriteChars("\b");
            }
        } else if (ch >= 32 && line.size() + 2 < size) {
            // Two places are kept for the closing CR-LF: with size 10 the eighth character is
            // still taken, and the ninth is ignored.
            line.push_back(static_cast<char>(ch));
            WriteChars(std::string_view(&line.back(), 1));
        }
    }
    line += "\r\n";
    // The echo is a return without a line feed, so the cursor goes to the start of the same row.
    WriteChars("\r");
    return line;
}

void TConsoleWindow::GotoXY(int column, int row)
{
    // Taken before the cursor moves, since a visible caret has to be wiped from its old cell as
    // well as drawn in the new one. The arguments count from 1 and are clamped to the grid.
    const QRect oldCaret = CellRect(cursorColumn_, cursorRow_, 1);
    cursorColumn_ = std::clamp(column - 1, 0, columns_ - 1);
    cursorRow_ = std::clamp(row - 1, 0, rows_ - 1);
    if (caretShown_) {
        repaint_.Ask(oldCaret);
        repaint_.Ask(CellRect(cursorColumn_, cursorRow_, 1));
    }
}

void TConsoleWindow::ClrScr()
{
    if (!ready_)
        return;
    const bool caretWasShown = caretShown_;
    // Done while the cursor is still at its old place, so that the repaint covers the right cell.
    HideCursor();
    std::fill(chars_.begin(), chars_.end(), ' ');
    std::fill(attrs_.begin(), attrs_.end(), attribute_);
    std::fill(highlighted_.begin(), highlighted_.end(), 0);
    // lineOrigin_ needs no reset, as the rows are all alike now.
    cursorColumn_ = cursorRow_ = originColumn_ = originRow_ = 0;
    repaint_.Ask(rect());
    if (caretWasShown)
        ShowCursor();
}

std::string TConsoleWindow::RowText(int y) const
{
    std::string text(chars_.begin() + CellIndex(0, y), chars_.begin() + CellIndex(0, y) + columns_);
    // For a blank row the search answers npos, and npos + 1 is 0, so the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

void TConsoleWindow::SetVisibleRows(int n)
{
    // Changes the height that sizeHint reports and leaves the resizing to the layout. In a grid of
    // 50 rows, a wish for 60 gives 49.
    wantedHeight_ = std::max(2, std::min(rows_ - 1, n)) * lineHeight_;
    updateGeometry();
}

int TConsoleWindow::GetVisibleRows() const { return height() / lineHeight_; }

void TConsoleWindow::ShowCursor()
{
    if (caretShown_)
        return;
    caretShown_ = true;
    repaint_.Ask(CellRect(cursorColumn_, cursorRow_, 1));
}

void TConsoleWindow::HideCursor()
{
    if (!caretShown_)
        return;
    caretShown_ = false;
    repaint_.Ask(CellRect(cursorColumn_, cursorRow_, 1));
}

// ---- scrolling ----

void TConsoleWindow::ScrollTo(int column, int row)
{
    // The inner max keeps the upper bound from going below 0 when the window is larger than the
    // grid.
    column = std::clamp(column, 0, std::max(0, columns_ - visibleColumns_));
    row = std::clamp(row, 0, std::max(0, rows_ - visibleRows_));
    if (column == originColumn_ && row == originRow_)
        return;
    // Pixels move against the origin: an origin 3 columns further right shifts them 3 cells to the
    // left.
    const int dx = (originColumn_ - column) * charWidth_;
    const int dy = (originRow_ - row) * lineHeight_;
    originColumn_ = column;
    originRow_ = row;
    repaint_.Flush();
    scroll(dx, dy);
}

void TConsoleWindow::TrackCursor()
{
    // Scrolls no further than needed to bring the cursor into view. With 80 visible columns and
    // origin 0, a cursor in column 85 moves the origin to 6.
    ScrollTo(std::max(cursorColumn_ - visibleColumns_ + 1, std::min(originColumn_, cursorColumn_)),
             std::max(cursorRow_ - visibleRows_ + 1, std::min(originRow_, cursorRow_)));
}

void TConsoleWindow::UpdateVisibleCells(bool sizeChanged)
{
    const int oldVisibleRows = visibleRows_;
    visibleColumns_ = width() / charWidth_;
    visibleRows_ = height() / lineHeight_;
    originColumn_ = std::clamp(originColumn_, 0, std::max(0, columns_ - visibleColumns_));
    originRow_ = std::clamp(originRow_, 0, std::max(0, rows_ - visibleRows_));
    if (!sizeChanged)
        return;
    // In a taller window the cursor's row goes to the bottom edge where the grid allows, bringing
    // more earlier output into view: row 30 with 20 visible rows gives origin 11. The origin
    // changes without scroll here, so the whole window is repainted.
    if (visibleRows_ > oldVisibleRows) {
        originColumn_ =
            std::clamp(std::max(cursorColumn_ - visibleColumns_ + 1, std::min(originColumn_, cursorColumn_)), 0,
                       std::max(0, columns_ - visibleColumns_));
        originRow_ = std::clamp(cursorRow_ - visibleRows_ + 1, 0, std::max(0, rows_ - visibleRows_));
        repaint_.Ask(rect());
    } else {
        TrackCursor();
    }
}

void TConsoleWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdateVisibleCells(true);
}

// ---- paint ----

const QList<QGlyphRun>& TConsoleWindow::GlyphsOf(uint8_t byte)
{
    // Shaped at the first use of a byte and kept from then on. A change of font_ would have to
    // clear these.
    std::optional<QList<QGlyphRun>>& glyphs = glyphs_[byte];
    if (!glyphs) {
        // Shaped as drawText shapes it, with the glyph positions from the baseline.
        QTextLayout layout(QString(QChar(CodePageToUnicode(byte))), font_);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        QList<QGlyphRun> runs = layout.glyphRuns();
        for (QGlyphRun& run : runs) {
            QList<QPointF> positions = run.positions();
            // The layout counts positions from the top of the line. Without this shift paintEvent,
            // which adds ascent_, would draw the text too low.
            for (QPointF& position : positions)
                position.ry() -= line.ascent();
            run.setPositions(positions);
        }
        glyphs = std::move(runs);
    }
    return *glyphs;
}

void TConsoleWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setFont(font_);
    const QRect area = event->rect();
    // Also covers the strips at the right and bottom that belong to no cell.
    painter.fillRect(area, BackgroundOf(attribute_));
    const QColor highlightBack = palette().color(QPalette::Highlight);
    const QColor highlightText = palette().color(QPalette::HighlightedText);
    const int firstColumn = std::max(0, area.left() / charWidth_ + originColumn_);
    // Rounded up, so that a partly touched cell is drawn whole: with cells 8 wide and a right edge
    // at 20 the loop ends before column 3.
    const int lastColumn = std::min(columns_, (area.right() + charWidth_) / charWidth_ + originColumn_);
    const int firstRow = std::max(0, area.top() / lineHeight_ + originRow_);
    const int lastRow = std::min(rows_, (area.bottom() + lineHeight_) / lineHeight_ + originRow_);
    std::optional<QColor> penColour;
    for (int y = firstRow; y < lastRow; ++y) {
        for (int x = firstColumn; x < lastColumn; ++x) {
            const std::size_t cell = CellIndex(x, y);
            QColor back = BackgroundOf(attrs_[cell]);
            QColor text = TextOf(attrs_[cell]);
            if (highlighted_[cell]) {
                // On a background equal to the highlight colour a highlight would not show, so the
                // two highlight colours change places.
                if (highlightBack == back) {
                    text = back;
                    back = highlightText;
                } else {
                    text = highlightText;
                    back = highlightBack;
                }
            }
            const QRect rect = CellRect(x, y, 1);
            painter.fillRect(rect, back);
            const auto byte = static_cast<uint8_t>(chars_[cell]);
            if (byte != ' ') {
                // The pen is set just when the colour changes; the empty start value makes the
                // first character set it.
                if (penColour != text) {
                    painter.setPen(text);
                    penColour = text;
                }
                if (decoratedFont_)
                    painter.drawText(rect.left(), rect.top() + ascent_, QString(QChar(CodePageToUnicode(byte))));
                else
                    for (const QGlyphRun& run : GlyphsOf(byte))
                        painter.drawGlyphRun(QPointF(rect.left(), rect.top() + ascent_), run);
            }
        }
    }
    // Drawn after the cells, which would otherwise cover it.
    if (caretShown_) {
        const QRect caret = CellRect(cursorColumn_, cursorRow_, 1);
        painter.fillRect(QRect(caret.left(), caret.top(), 2, lineHeight_), TextOf(attribute_));
    }
}

// ---- keyboard, mouse, focus ----

bool TConsoleWindow::focusNextPrevChild(bool) { return false; }

void TConsoleWindow::KeyDown(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool tableKey =
        std::any_of(kKeyTable.begin(), kKeyTable.end(), [key](const KeyCodes& k) { return k.key == key; });
    // These keys end here even when QueueKey queues nothing, so that they are not tried as
    // characters.
    if (tableKey || (key >= Qt::Key_F1 && key <= Qt::Key_F12) || key == Qt::Key_Pause || key == Qt::Key_Cancel) {
        QueueKey(key, ctrl, shift);
        return;
    }
    if (const auto ch = CharacterOf(key, modifiers, text))
        QueueChar(*ch, shift);
}

void TConsoleWindow::keyPressEvent(QKeyEvent* event)
{
    // One event can stand for several repeats of a held key, and each of them is handled as a key
    // press.
    for (int i = 0; i < std::max(1, event->count()); ++i)
        KeyDown(event->key(), event->modifiers(), event->text());
    event->accept();
}

uint16_t TConsoleWindow::MouseCell(QPointF point) const
{
    const int x = static_cast<int>(point.x());
    const int y = static_cast<int>(point.y());
    // The added half width rounds to the nearest gap between characters: with cells 8 wide, x = 3
    // gives column 1 and x = 5 column 2. Rows are not rounded this way.
    const int column = std::min(columns_, std::max(0, (x + charWidth_ / 2) / charWidth_) + originColumn_ + 1);
    const int row = std::min(rows_, std::max(0, y / lineHeight_) + originRow_ + 1);
    // The row goes into the high byte and the column into the low one, so neither may exceed 255.
    // Row 2, column 5 is 517.
    return static_cast<uint16_t>(row * 256 + column);
}

void TConsoleWindow::MouseButtonEvent(uint16_t code, QPointF point)
{
    const uint16_t cell = MouseCell(point);
    // Remembered so that mouseMoveEvent reports a drag just when it reaches another cell.
    lastMouseColumn_ = cell & 0xFF;
    lastMouseRow_ = cell >> 8;
    QueueEvent(3, 0, code, cell);
}

void TConsoleWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        if (ConsoleHost().mainCommand)
            ConsoleHost().mainCommand(504);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    MouseButtonEvent(static_cast<uint16_t>(129 + (ctrl ? 4 : 0) + (shift ? ShiftBit : 0)), event->position());
}

void TConsoleWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // With Ctrl or Shift the second click counts as one more single press.
    if (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
        mousePressEvent(event);
        return;
    }
    // Until the button is released, drags are now sent as 134 instead of 385.
    doubleClickDrag_ = true;
    MouseButtonEvent(132, event->position());
}

void TConsoleWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const uint16_t cell = MouseCell(event->position());
    if ((cell & 0xFF) == lastMouseColumn_ && (cell >> 8) == lastMouseRow_)
        return;
    lastMouseColumn_ = cell & 0xFF;
    lastMouseRow_ = cell >> 8;
    QueueEvent(3, 0, doubleClickDrag_ ? 134 : 385, cell);
}

void TConsoleWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    lastMouseColumn_ = lastMouseRow_ = NoMouseCell;
    doubleClickDrag_ = false;
}

void TConsoleWindow::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    focused_ = true;
    // The caret belongs to a waiting ReadKey in a window with the focus. The focus and visibility
    // handlers keep to this when either changes during the wait.
    if (waitingForInput_)
        ShowCursor();
}

void TConsoleWindow::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    if (waitingForInput_)
        HideCursor();
    focused_ = false;
}

void TConsoleWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (focused_ && waitingForInput_)
        ShowCursor();
}

void TConsoleWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (focused_ && waitingForInput_)
        HideCursor();
}

}  // namespace kestrando
