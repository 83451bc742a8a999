#pragma once

// The text window: a grid of character cells in Logo colours, the device behind the standard
// text output, and the queue of key and mouse event words that the line editor and the key
// primitives read.

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QString>
#include <QWidget>

#include "windows/gathered_repaint.h"
#include "windows/logo_windows.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrando {

class TConsoleWindow : public TLogoWindow {
    Q_OBJECT
public:
    static constexpr int QueueCapacity = 64;
    static constexpr int MaxGridSize = 255;
    static constexpr uint16_t ShiftBit = 256;
    static constexpr int16_t NoMouseCell = 32767;

    TConsoleWindow(QWidget* parent, const QString& caption, int visibleRowsWanted, const QFont& font);
    TConsoleWindow(QWidget* parent, const QString& caption, int visibleRowsWanted);
    ~TConsoleWindow() override;

    // The event queue. A group of count words is queued whole or not at all.
    bool QueueEvent(int count, uint16_t word1, uint16_t word2 = 0, uint16_t word3 = 0);
    // A key of the key table (a Qt key code); false when it queues nothing.
    bool QueueKey(int key, bool ctrl, bool shift);
    // A character as the window receives it from the keyboard.
    void QueueChar(uint8_t ch, bool shift = false);
    // Text typed as if keyed; it waits in its own buffer, read before the queue.
    void TypeText(std::string_view text);
    uint16_t ReadKey();
    bool KeyPressed();
    void DropMouseRest();
    int QueuedWords() const { return static_cast<int>(queue_.size()); }
    // Typed text or queued words wait to be read (no pumping).
    bool InputWaiting() const { return HasInput(); }

    void WriteChars(std::string_view text);
    std::string ReadLine(std::size_t size);

    void GotoXY(int column, int row);
    int WhereX() const { return cursorColumn_ + 1; }
    int WhereY() const { return cursorRow_ + 1; }
    void ClrScr();
    void SetTextAttr(uint8_t attribute) { attribute_ = attribute; }
    uint8_t GetTextAttr() const { return attribute_; }
    void SetVisibleRows(int n);
    int GetVisibleRows() const;
    void HighlightOn() { highlight_ = true; }
    void HighlightOff() { highlight_ = false; }
    void ShowCursor();
    void HideCursor();
    bool CaretShown() const { return caretShown_; }
    virtual void Break();

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    bool Ready() const { return ready_; }
    int CharWidth() const { return charWidth_; }
    int LineHeight() const { return lineHeight_; }
    int OriginColumn() const { return originColumn_; }
    int OriginRow() const { return originRow_; }
    int VisibleColumns() const { return visibleColumns_; }
    int VisibleRows() const { return visibleRows_; }
    void ScrollTo(int column, int row);

    // Cell (x, y) of the grid as shown from its top row, 0-based.
    char CellChar(int x, int y) const { return chars_[CellIndex(x, y)]; }
    uint8_t CellAttr(int x, int y) const { return attrs_[CellIndex(x, y)]; }
    bool CellHighlighted(int x, int y) const { return highlighted_[CellIndex(x, y)] != 0; }
    // Row y of the grid as text, trailing blanks removed.
    std::string RowText(int y) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct QueuedWord {
        uint16_t word;
        uint8_t groupSize;  // at the first word of a group, else 0
    };

    std::size_t CellIndex(int x, int y) const
    {
        return static_cast<std::size_t>((y + lineOrigin_) % rows_) * columns_ + x;
    }
    bool HasInput() const { return !typing_.empty() || !queue_.empty(); }
    uint16_t TakeWord();
    void KeyDown(int key, Qt::KeyboardModifiers modifiers, const QString& text);
    uint16_t MouseCell(QPointF point) const;
    void MouseButtonEvent(uint16_t code, QPointF point);
    void NewLine(int& runFrom, int& runTo);
    void DrawRun(int from, int to);
    void TrackCursor();
    void FillRow(int y);
    void UpdateVisibleCells(bool sizeChanged);
    QRect CellRect(int x, int y, int count) const;
    // The glyphs that draw a character of the internal code page at its baseline.
    const QList<QGlyphRun>& GlyphsOf(uint8_t byte);

    QFont font_;
    int charWidth_ = 8;
    int lineHeight_ = 16;
    int ascent_ = 12;
    int columns_ = 0;
    int rows_ = 0;
    bool ready_ = false;
    bool caretShown_ = false;
    bool focused_ = false;
    bool waitingForInput_ = false;
    bool highlight_ = false;
    bool doubleClickDrag_ = false;
    uint8_t attribute_ = 0xF0;
    int visibleRowsWanted_ = 0;
    int wantedHeight_ = 0;
    int cursorColumn_ = 0;
    int cursorRow_ = 0;
    int originColumn_ = 0;
    int originRow_ = 0;
    int lineOrigin_ = 0;
    int visibleColumns_ = 0;
    int visibleRows_ = 0;
    int16_t lastMouseColumn_ = NoMouseCell;
    int16_t lastMouseRow_ = NoMouseCell;
    // Flushed at once before a scroll, which moves what Qt was asked for with the pixels.
    TGatheredRepaint repaint_{*this};
    // Lines through or beside the text are drawn by drawText, which places them per character.
    bool decoratedFont_ = false;
    // The glyphs of each character in font_, shaped when first drawn.
    std::array<std::optional<QList<QGlyphRun>>, 256> glyphs_;
    std::vector<char> chars_;
    std::vector<uint8_t> attrs_;
    std::vector<uint8_t> highlighted_;
    std::deque<QueuedWord> queue_;
    std::deque<uint8_t> typing_;
    int groupRest_ = 0;
    bool groupIsMouse_ = false;
};

extern TConsoleWindow* ConsoleWindowPtr;

// Makes the window the one text window of the program and installs the console services over
// it (nullptr removes them).
void ConnectConsoleWindow(TConsoleWindow* window);

}  // namespace kestrando
