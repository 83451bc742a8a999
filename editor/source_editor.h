#pragma once

// The program's editor control for Logo source: fixed-pitch cells, primitive names coloured,
// the keys, the mouse with drag and drop, the clipboard, search and the editor commands.
// The text and its rules live in TSourceText; this window paints and scrolls it and
// answers the user. The item editor and the box editor are built on it.

#include "editor/text/source_text.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QTimer>

#include <functional>

namespace kestrando {

class TSourceEditor : public QAbstractScrollArea, protected TEditorSurface {
    Q_OBJECT
public:
    static constexpr int AutoScrollMs = 50;
    // The colour of primitive names.
    static constexpr QRgb PrimitiveColour = qRgb(0, 128, 128);

    // framed: scroll bars and 3-pixel margins; an in-place editor has neither.
    TSourceEditor(QWidget* parent, int initialLine, bool framed = true, const QFont& font = DefaultEditorFont());
    ~TSourceEditor() override;

    static QFont DefaultEditorFont();

    TSourceText& Text() { return text_; }
    int InitialLine() const { return initialLine_; }
    void SetInitialLine(int line) { initialLine_ = line; }

    // Runs an editor command; false when it is not one of the editor's.
    virtual bool Command(int id);
    // The state of a command for its menu item: enabled, and checked.
    bool CommandEnabled(int id);
    bool CommandChecked(int id) const;

    bool Clear();
    bool AppendText(std::string_view text) { return text_.AppendText(text); }
    bool FinishText(bool procedure) { return text_.FinishText(procedure); }
    void GoToInitialLine(bool body);
    // A typed character as the keyboard gives it (13 Enter, 8 Backspace, 9 Tab, 27 Esc).
    virtual void TypeCharacter(uint8_t ch);

    // Called with 27: the window around decides.
    std::function<void()> EscapePressed;
    // Whether the stop key of a replace-all is held; Qt's keyboard state unless set.
    std::function<bool()> StopKeyHeld;

    int CharWidth() const { return charWidth_; }
    int LineHeight() const { return lineHeight_; }
    int Margin() const { return margin_; }
    // The cell under a point of the viewport.
    TCell CellAt(QPoint point);
    // The viewport rectangle of a cell.
    QRect CellRect(TCell cell) const;
    bool Dragging() const { return dragging_; }
    // One step of the automatic scrolling while the button is held outside the window; the
    // timer runs it every AutoScrollMs.
    void AutoScrollTick();
    bool AutoScrolling() const { return scrollTimer_.isActive(); }

protected:
    // TEditorSurface.
    void Beep() override;
    void ShowError(uint16_t code) override;
    void InvalidateLines(int first, int last) override;
    void ViewChanged() override;
    void RequestClose() override;
    void NotFound(std::string_view searchText) override;
    Answer AskReplace() override;
    bool StopRequested() override;
    std::string ClipboardText() override;
    bool PutClipboard(std::string_view text) override;

    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ButtonDown(QPoint point, Qt::KeyboardModifiers modifiers);
    void FollowPointer(QPoint point, bool scrolled);
    bool AutoScroll(QPoint point);
    void SetDropMark(TCell cell);
    void EndDrag(QPoint point);
    void UpdateScrollBars();
    void PaintLine(QPainter& painter, int line, int y);
    void Find(bool replace);
    void ChooseForWord(bool fromMenu);

    TSourceText text_;
    QFont font_;
    int charWidth_ = 8;
    int lineHeight_ = 16;
    int ascent_ = 12;
    int margin_ = 3;
    int initialLine_ = 0;
    bool alive_ = true;
    bool focused_ = false;
    bool syncingScrollBars_ = false;
    // Mouse state: set between a left press and its release.
    bool buttonDown_ = false;
    bool wordMode_ = false;
    bool dragging_ = false;
    bool copyOnDrop_ = false;
    bool stop_ = false;
    bool dropMarkShown_ = false;
    TCell dropMark_;
    QPoint lastPointer_;
    QTimer scrollTimer_;
};

}  // namespace kestrando
