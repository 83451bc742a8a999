/*
 * Translates Qt events into edits on text_ and draws the result as a grid of equal cells. Keys and
 * input-method text become edit keys or code-page bytes, while pointer positions become cells
 * through CellAt, with CellRect going the other way. The text calls back through the surface
 * methods: ViewChanged sets the scroll bars, and scrollContentsBy carries the user's scrolling
 * back to the text. A left press sets up state that moves, the scroll timer and the release then
 * read, and an error reported in between breaks the gesture off through stop_.
 */
#include "editor/source_editor.h"

#include "console/console_host.h"
#include "console/history_dialog.h"
#include "editor/editor_commands.h"
#include "editor/text/highlight_runs.h"
#include "interpreter/evaluator/error_report.h"
#include "interpreter/host/console_service.h"
#include "interpreter/workspace/logo_options.h"
#include "platform/code_page.h"
#include "texts/ui_strings.h"
#include "windows/busy_cursor.h"
#include "windows/exec_dialog.h"
#include "windows/fonts.h"
#include "windows/message_box.h"
#include "windows/search_dialog.h"
#include "windows/yes_no_dialogs.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <optional>

namespace kestrando {

namespace {

constexpr int kFramedMargin = 3;
constexpr int kInPlaceMargin = 1;
constexpr int kCaretWidth = 2;
constexpr int kDropMarkWidth = 2;
constexpr uint8_t kEscape = 27;
constexpr uint8_t kErrorKind = 6;
constexpr uint16_t kNotFoundText = 42;
constexpr uint16_t kNotFoundTitle = 43;
constexpr uint16_t kReplaceText = 44;
constexpr uint16_t kReplaceTitle = 45;
constexpr std::size_t kClipboardSize = 65535;

struct TKeyRow {
    int key;
    TEditKey editKey;
};

constexpr std::array<TKeyRow, 9> kKeys = {{
    {Qt::Key_Left, TEditKey::Left},
    {Qt::Key_Right, TEditKey::Right},
    {Qt::Key_Up, TEditKey::Up},
    {Qt::Key_Down, TEditKey::Down},
    {Qt::Key_Home, TEditKey::Home},
    {Qt::Key_End, TEditKey::End},
    {Qt::Key_PageUp, TEditKey::PageUp},
    {Qt::Key_PageDown, TEditKey::PageDown},
    {Qt::Key_Delete, TEditKey::Delete},
}};

struct TCharRow {
    int key;
    uint8_t ch;
};

constexpr std::array<TCharRow, 5> kCharKeys = {{
    {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},
    {Qt::Key_Backspace, 8},
    {Qt::Key_Tab, 9},
    {Qt::Key_Escape, kEscape},
}};

// An empty result sends the key on to CharactersOf in keyPressEvent.
std::optional<TEditKey> EditKeyOf(int key)
{
    for (const TKeyRow& row : kKeys)
        if (row.key == key)
            return row.editKey;
    return std::nullopt;
}

// The typed characters of a key, in the code page.
std::string CharactersOf(const QKeyEvent& event)
{
    const bool ctrl = event.modifiers() & Qt::ControlModifier;
    const bool alt = event.modifiers() & Qt::AltModifier;
    // The table is searched first because Qt's text for these keys is a control character, which
    // the filter below would drop. With Ctrl or Alt held they type nothing.
    for (const TCharRow& row : kCharKeys)
        if (row.key == event.key())
            return ctrl || alt ? std::string() : std::string(1, static_cast<char>(row.ch));
    if (ctrl)
        return {};
    std::string result;
    // Going through UCS-4 tests a surrogate pair as one character. Characters outside the code
    // page are left out, not replaced.
    for (const char32_t ch : event.text().toUcs4())
        if (ch >= 32 && ch != 127 && IsCodePageCharacter(ch))
            result += static_cast<char>(UnicodeToCodePage(ch));
    return result;
}

}  // namespace

QFont TSourceEditor::DefaultEditorFont() { return FixedFontFace(); }

// margin_ also serves as the record of framed: GoToInitialLine recognises an in-place editor by
// its margin.
TSourceEditor::TSourceEditor(QWidget* parent, int initialLine, bool framed, const QFont& font)
    : QAbstractScrollArea(parent), text_(*this), font_(font), margin_(framed ? kFramedMargin : kInPlaceMargin),
      initialLine_(initialLine)
{
    const QFontMetrics metrics(font_);
    // Both cell sizes are kept at 1 or more because CellAt and resizeEvent divide by them.
    charWidth_ = std::max(1, metrics.horizontalAdvance(QLatin1Char('x')));
    lineHeight_ = std::max(1, metrics.height() + metrics.leading());
    ascent_ = metrics.ascent();
    setFont(font_);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    // With fixed policies the bars do not come and go as their ranges change, so the viewport size
    // does not depend on the text.
    const Qt::ScrollBarPolicy policy = framed ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
    if (!framed)
        setFrameShape(QFrame::NoFrame);
    // The options are read here once; the toggle commands later change this editor's own flags and
    // leave the options alone.
    text_.AutoIndent = AutoIndentOption != 0;
    text_.Highlight = HighlightOption != 0;
    scrollTimer_.setInterval(AutoScrollMs);
    connect(&scrollTimer_, &QTimer::timeout, this, &TSourceEditor::AutoScrollTick);
}

// ViewChanged tests the flag, so a call arriving while the members are being destroyed does not
// touch the scroll bars or the viewport.
TSourceEditor::~TSourceEditor() { alive_ = false; }

bool TSourceEditor::Clear()
{
    const bool cleared = text_.Clear();
    viewport()->update();
    return cleared;
}

void TSourceEditor::GoToInitialLine(bool body) { text_.GoToInitialLine(initialLine_, body, margin_ == kInPlaceMargin); }

// ---- the surface ----

void TSourceEditor::Beep() { HostBeep(); }

void TSourceEditor::ShowError(uint16_t code)
{
    // Ends the gesture before the error is reported. ButtonDown tests stop_ after its call into
    // the text and then does not start the timer; moves are ignored until the next press clears
    // the flag.
    stop_ = true;
    scrollTimer_.stop();
    buttonDown_ = false;
    ReportErrorInWindow(this, code, kErrorKind, 0);
}

void TSourceEditor::InvalidateLines(int first, int last)
{
    const int top = (std::max(first, text_.FirstLine()) - text_.FirstLine()) * lineHeight_ + margin_;
    const int bottom = last < 0 ? viewport()->height() : (last - text_.FirstLine() + 1) * lineHeight_ + margin_;
    if (bottom > top)
        viewport()->update(0, top, viewport()->width(), bottom - top);
}

void TSourceEditor::ViewChanged()
{
    if (!alive_)
        return;
    UpdateScrollBars();
    viewport()->update();
}

// The close is queued so that it runs from the event loop, after the text_ call that asked for it
// has returned.
void TSourceEditor::RequestClose() { QMetaObject::invokeMethod(window(), "close", Qt::QueuedConnection); }

void TSourceEditor::NotFound(std::string_view searchText)
{
    ShowNotice(this, FormatText(MessageText(kNotFoundText), searchText), MessageText(kNotFoundTitle));
}

TEditorSurface::Answer TSourceEditor::AskReplace()
{
    // repaint draws at once, where update would wait for the event loop, so the view is current
    // before the question covers it.
    viewport()->repaint();
    const int answer = AskYesNoCancel(this, MessageText(kReplaceText), MessageText(kReplaceTitle));
    // An answer other than yes or no, such as a closed box, counts as Cancel.
    return answer == IDYES ? Answer::Yes : answer == IDNO ? Answer::No : Answer::Cancel;
}

bool TSourceEditor::StopRequested()
{
    if (StopKeyHeld)
        return StopKeyHeld();
    // Asks for the keyboard's present state instead of that of the last event, so Ctrl is noticed
    // while a long replace keeps events from being handled.
    return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
}

std::string TSourceEditor::ClipboardText()
{
    std::string text;
    GetClipboardText(text, kClipboardSize);
    return text;
}

bool TSourceEditor::PutClipboard(std::string_view text) { return PutClipboardText(text); }

// ---- commands ----

bool TSourceEditor::Command(int id)
{
    // A command with a case here returns true even when it had nothing to do; false is left for
    // ids without one.
    switch (id) {
    case CmCut:
        text_.Cut();
        break;
    case CmCopy:
        text_.Copy();
        break;
    case CmPaste:
        text_.Paste();
        break;
    case CmDelete:
        text_.KeyDown(TEditKey::Delete, false, false);
        break;
    case CmDeleteWord:
        break;
    case CmUndo:
        text_.Undo();
        break;
    case CmFind:
    case CmReplace:
        Find(id == CmReplace);
        break;
    case CmFindNext:
        // Repeats the search with whatever Find last stored in text_.Search.
        BeginBusy(true);
        text_.RunSearch();
        EndBusy(true);
        break;
    case CmToggleHighlight:
        text_.Highlight = !text_.Highlight;
        viewport()->update();
        break;
    case CmToggleIndent:
        text_.AutoIndent = !text_.AutoIndent;
        break;
    case CmChooseForWord:
    case CmChooserMenu:
        ChooseForWord(id == CmChooserMenu);
        break;
    case CmMainCommand997:
        if (ConsoleHost().mainCommand)
            ConsoleHost().mainCommand(CmMainCommand997);
        break;
    case CmHistory:
        // The callback pastes through the virtual Command, so a derived editor sees it too. It
        // holds this, so the editor must still exist when it is called.
        RunBufDialog(this, [this] { Command(CmPaste); });
        break;
    default:
        return false;
    }
    return true;
}

bool TSourceEditor::CommandEnabled(int id)
{
    switch (id) {
    case CmUndo:
        return text_.CanUndo();
    case CmPaste: {
        // The clipboard may have no data object, hence the null test before hasText.
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && data->hasText();
    }
    case CmCut:
    case CmCopy:
        return text_.HasSelection();
    // Ids without a rule count as enabled, so the result does not tell whether the editor knows
    // the command.
    default:
        return true;
    }
}

bool TSourceEditor::CommandChecked(int id) const
{
    if (id == CmToggleHighlight)
        return text_.Highlight;
    if (id == CmToggleIndent)
        return text_.AutoIndent;
    return false;
}

void TSourceEditor::Find(bool replace)
{
    TSearchRecord& record = text_.Search;
    // The dialog works on a copy. Cancelling leaves the record untouched, and a later find-next
    // still uses the previous search. The copy is declared before the dialog so that it outlives
    // it.
    TSearchTransfer transfer{record.Text, record.CaseSensitive, record.Replacement, record.ReplaceAll,
                             record.PromptOnReplace};
    const std::unique_ptr<TSearchDialog> dialog =
        CreateSearchDialog(this, replace ? ReplaceDialogResource : SearchDialogResource, transfer);
    if (!dialog || ExecDialog(*dialog) != IDOK)
        return;
    // record refers to text_.Search, so this assignment is what RunSearch reads; the last field
    // tells a replace from a plain find.
    record = {transfer.SearchText, transfer.MatchCase,   transfer.ReplaceText,
              transfer.ReplaceAll, transfer.AskEachTime, replace};
    BeginBusy(true);
    text_.RunSearch();
    EndBusy(true);
}

void TSourceEditor::ChooseForWord(bool fromMenu)
{
    std::string result;
    TConsoleHost& host = ConsoleHost();
    if (fromMenu) {
        // The host hooks may be unset. In that case, or when a hook returns false, nothing is
        // inserted.
        if (!host.chooseFromMenu || !host.chooseFromMenu(result, true))
            return;
    } else {
        int start = 0;
        const std::string word = text_.WordAtCaret(start);
        if (!host.chooseForWord || !host.chooseForWord({word, false, true}, result))
            return;
    }
    text_.InsertChosen(result);
}

// ---- keyboard ----

void TSourceEditor::TypeCharacter(uint8_t ch)
{
    // Escape does not reach the text, and without a handler it is dropped.
    if (ch == kEscape) {
        if (EscapePressed)
            EscapePressed();
        return;
    }
    text_.Character(ch);
}

bool TSourceEditor::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // QWidget's own event handling would use these keys to move the focus, so they are taken
        // out before it. Backtab has no row in either key table and inserts nothing.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TSourceEditor::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    event->accept();
    if (event->key() == Qt::Key_Control) {
        // Pressing Ctrl during a drag turns the move into a copy. Releasing it does not turn it
        // back; the next press sets the flag afresh.
        if (dragging_)
            copyOnDrop_ = true;
        return;
    }
    // Qt may fold several auto-repeats into one event, and count tells how many.
    const int repeat = std::max(1, event->count());
    if (const auto key = EditKeyOf(event->key())) {
        if (event->modifiers() & Qt::AltModifier)
            return;
        for (int i = 0; i < repeat; ++i)
            text_.KeyDown(*key, ctrl, shift);
        return;
    }
    const std::string typed = CharactersOf(*event);
    for (int i = 0; i < repeat; ++i)
        for (const char ch : typed)
            TypeCharacter(static_cast<uint8_t>(ch));
}

void TSourceEditor::inputMethodEvent(QInputMethodEvent* event)
{
    // Bytes below 32 are skipped, so composed text cannot act as Enter or Escape. The cast matters
    // where char is signed: bytes from 128 up would otherwise be negative and fail the test.
    for (const char ch : QStringToCodePage(event->commitString()))
        if (static_cast<uint8_t>(ch) >= 32)
            TypeCharacter(static_cast<uint8_t>(ch));
    event->accept();
}

void TSourceEditor::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    focused_ = true;
    viewport()->update();
}

void TSourceEditor::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    focused_ = false;
    viewport()->update();
}

// ---- view ----

TCell TSourceEditor::CellAt(QPoint point)
{
    // Half a cell is added so that a click goes to the nearer cell edge. With width 8 and margin
    // 3, x = 6 gives 7 / 8 = column 0 and x = 7 gives 8 / 8 = column 1, before the first visible
    // column is added. Lines are not rounded this way.
    const int column =
        std::min(text_.VisibleColumns, std::max(0, (point.x() + charWidth_ / 2 - margin_) / charWidth_)) +
        text_.FirstColumn();
    const int line = std::min(text_.VisibleLines, std::max(0, (point.y() - margin_) / lineHeight_)) + text_.FirstLine();
    return text_.ClampedCell(column, line);
}

QRect TSourceEditor::CellRect(TCell cell) const
{
    return QRect((cell.Column - text_.FirstColumn()) * charWidth_ + margin_,
                 (cell.Line - text_.FirstLine()) * lineHeight_ + margin_, charWidth_, lineHeight_);
}

void TSourceEditor::UpdateScrollBars()
{
    // Setting a range or value can call scrollContentsBy. Without the flag it would scroll the
    // text to the new horizontal and the old vertical position while the bars are half updated.
    syncingScrollBars_ = true;
    horizontalScrollBar()->setRange(0, text_.LargestFirstColumn());
    horizontalScrollBar()->setPageStep(std::max(1, text_.VisibleColumns / 2));
    horizontalScrollBar()->setValue(text_.FirstColumn());
    // The view may start beyond the largest first line. With a largest of 40 and a first line of
    // 45 the range becomes 0 to 45; otherwise setValue would cut 45 down to 40 and the bar would
    // disagree with the view.
    verticalScrollBar()->setRange(0, std::max(text_.LargestFirstLine(), text_.FirstLine()));
    verticalScrollBar()->setPageStep(std::max(1, text_.VisibleLines - 1));
    verticalScrollBar()->setValue(text_.FirstLine());
    syncingScrollBars_ = false;
}

void TSourceEditor::scrollContentsBy(int, int)
{
    if (syncingScrollBars_)
        return;
    // The deltas are ignored: the bars hold absolute positions in columns and lines, not pixels.
    text_.ScrollTo(horizontalScrollBar()->value(), verticalScrollBar()->value());
    viewport()->update();
}

void TSourceEditor::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Counts whole cells: a width of 646 with margin 3 and cell width 8 gives 640 / 8 = 80
    // columns. Both counts are stored before the calls below, which then work with the new size.
    text_.VisibleColumns = std::max(1, (viewport()->width() - 2 * margin_) / charWidth_);
    text_.VisibleLines = std::max(1, (viewport()->height() - 2 * margin_) / lineHeight_);
    text_.ScrollTo(text_.FirstColumn(), text_.FirstLine());
    text_.TrackCaret();
}

bool TSourceEditor::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The event is reported as handled even when the handler ignores it.
        mouseDoubleClickEvent(static_cast<QMouseEvent*>(event));
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void TSourceEditor::PaintLine(QPainter& painter, int line, int y)
{
    const std::string text = text_.LineText(line);
    const int first = text_.FirstColumn();
    const int length = static_cast<int>(text.size());
    if (length <= first)
        return;
    int selectedFrom = 0;
    int selectedTo = 0;
    if (text_.HasSelection() && line >= text_.SelectionStart().Line && line <= text_.SelectionEnd().Line) {
        selectedFrom = line == text_.SelectionStart().Line ? text_.SelectionStart().Column : 0;
        selectedTo = line == text_.SelectionEnd().Line ? text_.SelectionEnd().Column : length;
    }
    std::vector<THighlightRun> runs;
    if (text_.Highlight)
        runs = PrimitiveRuns(text);
    const QColor normal = palette().color(QPalette::Text);
    const QColor selectedBack = palette().color(QPalette::Highlight);
    const QColor selectedText = palette().color(QPalette::HighlightedText);
    const QColor primitive = QColor::fromRgb(PrimitiveColour);
    // One column more than the whole ones, to fill the partly visible cell at the right edge; the
    // clip in paintEvent leaves room for it.
    const int last = std::min(length, first + text_.VisibleColumns + 1);
    auto run = runs.begin();
    for (int column = first; column < last; ++column) {
        // Runs come in rising order, so one pass over them is enough. With runs 0-7 and 12-15 and
        // first column 9, the first run is skipped and columns 9 to 11 stay plain because the
        // second starts later.
        while (run != runs.end() && run->End <= column)
            ++run;
        const bool selected = column >= selectedFrom && column < selectedTo;
        const bool isPrimitive = run != runs.end() && run->Start <= column;
        const int x = (column - first) * charWidth_ + margin_;
        if (selected)
            painter.fillRect(x, y, charWidth_, lineHeight_, selectedBack);
        const auto byte = static_cast<uint8_t>(text[static_cast<std::size_t>(column)]);
        // Skipped after the background is filled, so selected blanks still show.
        if (byte == ' ')
            continue;
        painter.setPen(selected ? selectedText : isPrimitive ? primitive : normal);
        // drawText takes the baseline, hence the ascent. Drawing one character at a time keeps the
        // text on the grid that CellAt relies on.
        painter.drawText(x, y + ascent_, QString(QChar(CodePageToUnicode(byte))));
    }
}

void TSourceEditor::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.setFont(font_);
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    painter.setClipRect(margin_, margin_, text_.VisibleColumns * charWidth_ + charWidth_,
                        text_.VisibleLines * lineHeight_);
    const int lines = text_.Store().LineCount();
    // The caret's line counts even when the store holds fewer lines.
    const int count = std::max(lines, text_.Caret().Line + 1);
    for (int row = 0; row < text_.VisibleLines && text_.FirstLine() + row < count; ++row) {
        const int y = row * lineHeight_ + margin_;
        if (event->rect().intersects(QRect(0, y, viewport()->width(), lineHeight_)))
            PaintLine(painter, text_.FirstLine() + row, y);
    }
    // During a drag the drop mark stands in for the caret.
    if (focused_ && !dragging_) {
        const QRect caret = CellRect(text_.Caret());
        painter.fillRect(caret.left(), caret.top(), kCaretWidth, lineHeight_, palette().color(QPalette::Text));
    }
    if (dropMarkShown_) {
        const QRect mark = CellRect(dropMark_);
        painter.fillRect(mark.left(), mark.top(), kDropMarkWidth, lineHeight_,
                         QBrush(palette().color(QPalette::Text), Qt::Dense4Pattern));
    }
}

// ---- mouse ----

void TSourceEditor::ButtonDown(QPoint point, Qt::KeyboardModifiers modifiers)
{
    // Cleared first, so that an error in an earlier gesture does not block this one.
    stop_ = false;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const TCell cell = CellAt(point);
    // A plain press inside the selection starts a drag and leaves the selection for Drop. In word
    // mode the press selects words instead, even inside a selection.
    if (!wordMode_ && !shift && text_.IsInSelection(cell)) {
        text_.TextLength();
        copyOnDrop_ = ctrl;
        dragging_ = true;
        viewport()->setCursor(Qt::DragMoveCursor);
        SetDropMark(cell);
    } else if (wordMode_) {
        text_.SelectWords(cell, false);
    } else {
        text_.PlaceCaret(cell, shift, ctrl);
    }
    // ShowError has run during the calls above, so the press must not count as held.
    if (stop_)
        return;
    buttonDown_ = true;
    lastPointer_ = point;
    scrollTimer_.start();
}

void TSourceEditor::FollowPointer(QPoint point, bool scrolled)
{
    const TCell cell = CellAt(point);
    if (dragging_) {
        SetDropMark(cell);
        return;
    }
    // Ctrl keeps the selection as it is, unless the view has just scrolled under the pointer.
    if (!scrolled && (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier))
        return;
    if (wordMode_)
        text_.SelectWords(cell, true);
    else
        text_.PlaceCaret(cell, true, false);
}

bool TSourceEditor::AutoScroll(QPoint point)
{
    const QRect area = viewport()->rect();
    int columns = 0;
    int lines = 0;
    // One line for 10 pixels of distance, at least 1 and at most a page: y = -35 gives -3, and y =
    // -4 gives 0, raised to -1.
    if (point.y() < 0)
        lines = std::min(-1, std::max(-text_.VisibleLines, point.y() / 10));
    else if (point.y() > area.height())
        lines = std::max(1, std::min(text_.VisibleLines, (point.y() - area.height()) / 10));
    if (point.x() < 0)
        columns = std::min(-1, std::max(-(text_.VisibleColumns / 2), point.x() / 10));
    else if (point.x() > area.width())
        columns = std::max(1, std::min(text_.VisibleColumns, (point.x() - area.width()) / 10));
    if (columns == 0 && lines == 0)
        return false;
    const int oldColumn = text_.FirstColumn();
    const int oldLine = text_.FirstLine();
    text_.ScrollTo(oldColumn + columns, oldLine + lines);
    // Compares positions, not the request, so a step that left the view in place counts as no
    // scroll.
    return text_.FirstColumn() != oldColumn || text_.FirstLine() != oldLine;
}

void TSourceEditor::AutoScrollTick()
{
    if (!buttonDown_ || stop_) {
        scrollTimer_.stop();
        return;
    }
    // A pointer at rest sends no move events, so the last known point is used again to keep
    // scrolling and extending.
    if (AutoScroll(lastPointer_))
        FollowPointer(lastPointer_, true);
}

void TSourceEditor::SetDropMark(TCell cell)
{
    // The old mark's cell is marked for repainting before dropMark_ is overwritten; otherwise the
    // old mark would stay on screen.
    if (dropMarkShown_)
        viewport()->update(CellRect(dropMark_).adjusted(-1, 0, 1, 0));
    dropMark_ = cell;
    dropMarkShown_ = true;
    viewport()->update(CellRect(dropMark_).adjusted(-1, 0, 1, 0));
}

void TSourceEditor::EndDrag(QPoint point)
{
    // The drag state is cleared before Drop, so a repaint it causes shows the caret and no mark.
    dropMarkShown_ = false;
    dragging_ = false;
    viewport()->setCursor(Qt::IBeamCursor);
    text_.Drop(CellAt(point), copyOnDrop_);
    viewport()->update();
}

void TSourceEditor::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        Command(CmChooserMenu);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    ButtonDown(event->position().toPoint(), event->modifiers());
}

void TSourceEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
        return;
    // Set before ButtonDown, which would otherwise take a press inside the selection as the start
    // of a drag. The release clears it.
    wordMode_ = true;
    ButtonDown(event->position().toPoint(), event->modifiers());
}

void TSourceEditor::mouseMoveEvent(QMouseEvent* event)
{
    if (!buttonDown_ || stop_)
        return;
    lastPointer_ = event->position().toPoint();
    if (event->modifiers() & Qt::ControlModifier && dragging_)
        copyOnDrop_ = true;
    // The scroll step runs first, as an argument, so FollowPointer finds the cell in the view as
    // it is after scrolling.
    FollowPointer(lastPointer_, AutoScroll(lastPointer_));
}

void TSourceEditor::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    scrollTimer_.stop();
    // Kept before clearing, so a release without an accepted press, or after an error, drops
    // nothing.
    const bool wasDown = buttonDown_;
    buttonDown_ = false;
    wordMode_ = false;
    if (wasDown && dragging_)
        EndDrag(event->position().toPoint());
}

}  // namespace kestrando
