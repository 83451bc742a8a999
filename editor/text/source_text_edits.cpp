/*
 * Edits the text through the clipboard, a chooser and the pointer, and finds the words that help
 * and the choosers ask for. The caret's line is edited in openLine_, so code that works with store
 * positions commits it first and loads it again after changing the store. Cells count lines and
 * columns from 0, positions count characters from 1. InsertTextAtCaret takes no undo snapshot;
 * that is left to its callers.
 */
#include "editor/text/source_text.h"

#include <algorithm>

namespace kestrando {

namespace {

constexpr int kTabStep = 8;

// Clipboard text with CR-LF line ends, Tabs as blanks to the next multiple of 8 and no
// other control characters; column is where the first line starts.
std::string PastedText(std::string_view text, int column)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        if (ch == '\r' || ch == '\n') {
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            result += "\r\n";
            column = 0;
        } else if (ch == '\t') {
            // At column 3 the stop is (3 / 8 + 1) * 8 = 8, five blanks; at column 8 it is 16, so a
            // Tab gives at least one blank.
            const int stop = (column / kTabStep + 1) * kTabStep;
            result.append(static_cast<std::size_t>(stop - column), ' ');
            column = stop;
        } else if (ch >= 32) {
            result += static_cast<char>(ch);
            ++column;
        }
    }
    return result;
}

}  // namespace

// The caret goes down one line for each LF, so breaks must come as CR-LF, as PastedText makes
// them. With "a\r\nb" inserted at position 100, after is 104, the caret's line starts at 103 and
// the caret gets column 1.
bool TSourceText::InsertTextAtCaret(std::string_view text)
{
    if (!Commit())
        return false;
    const int32_t at = CaretPosition();
    if (!store_->InsertText(at, text)) {
        surface_.ShowError(MemoryShort);
        return false;
    }
    const int32_t after = at + static_cast<int32_t>(text.size());
    const auto breaks = std::count(text.begin(), text.end(), '\n');
    if (breaks > 0) {
        caretLine_ += static_cast<int>(breaks);
        openLinePosition_ = store_->LineStartOf(after);
    }
    Load();
    caretColumn_ = rememberedColumn_ = static_cast<int>(after - openLinePosition_);
    modified_ = true;
    // caretLine_ has already moved down, so the breaks are subtracted to reach the line where the
    // text went in.
    surface_.InvalidateLines(caretLine_ - static_cast<int>(breaks), breaks > 0 ? -1 : caretLine_);
    return true;
}

bool TSourceText::InsertAtCaret(std::string_view text)
{
    if (selectionOn_ && StartDeleting())
        DeleteSelection();
    return InsertTextAtCaret(text);
}

// ---- clipboard ----

void TSourceText::Copy()
{
    if (!selectionOn_)
        return;
    surface_.PutClipboard(SelectedText());
    rememberedColumn_ = caretColumn_;
}

void TSourceText::Cut()
{
    if (!selectionOn_)
        return;
    // The text is deleted only once the clipboard has taken it.
    if (surface_.PutClipboard(SelectedText()))
        DeleteForward();
    rememberedColumn_ = caretColumn_;
    TrackCaret();
}

void TSourceText::Paste()
{
    if (!Commit())
        return;
    // Read before the selection is deleted, so an empty clipboard leaves the selection alone.
    const std::string clipboard = surface_.ClipboardText();
    if (clipboard.empty())
        return;
    if (selectionOn_ && StartDeleting())
        DeleteSelection();
    // After a deleted selection the group is Deleting, so no second snapshot is taken and one undo
    // reverts both the deletion and the paste.
    if (!StartInserting())
        return;
    InsertTextAtCaret(PastedText(clipboard, caretColumn_));
    surface_.InvalidateLines(0, -1);
    TrackCaret();
}

std::string TSourceText::WordAtCaret(int& start) const
{
    const std::string& line = openLine_;
    const int length = static_cast<int>(line.size());
    int column = std::min(caretColumn_, length);
    // From the line end or a blank, step back to the nearest character, then to the start of its
    // word. In "foo bar" with the caret at 3, column becomes 2, then 0, and the word is "foo".
    while (column > 0 && (column >= length || line[static_cast<std::size_t>(column)] == ' '))
        --column;
    while (column > 0 && !IsDelimiter(line[static_cast<std::size_t>(column - 1)]))
        --column;
    int end = column;
    while (end < length && !IsDelimiter(line[static_cast<std::size_t>(end)]))
        ++end;
    start = column;
    return line.substr(static_cast<std::size_t>(column), static_cast<std::size_t>(end - column));
}

void TSourceText::InsertChosen(std::string_view text)
{
    if (text.empty())
        return;
    int start = 0;
    const std::string word = WordAtCaret(start);
    auto at = static_cast<std::size_t>(word.empty() ? caretColumn_ : start + static_cast<int>(word.size()));
    at = std::min(at, openLine_.size());
    std::string inserted(text);
    // Blanks keep the new text apart from its neighbours: "bar" chosen after the word in "foo;"
    // goes in as " bar " at 3, which gives "foo bar ;" and caret column 8.
    if (at > 0 && openLine_[at - 1] != ' ')
        inserted.insert(0, 1, ' ');
    if (at < openLine_.size())
        inserted += ' ';
    if (openLine_.size() + inserted.size() > LineLimit) {
        surface_.Beep();
        return;
    }
    openLine_.insert(at, inserted);
    caretColumn_ = rememberedColumn_ = static_cast<int>(at + inserted.size());
    Commit();
    modified_ = true;
    surface_.InvalidateLines(caretLine_, caretLine_);
    TrackCaret();
}

std::string TSourceText::WordForHelp(std::size_t size)
{
    if (!Commit())
        return {};
    int32_t position = selectionOn_ ? PositionOf(selStart_) : CaretPosition();
    const auto at = [this](int32_t p) { return p >= 1 && p < store_->End() ? store_->At(p) : '\0'; };
    const auto isDelimiter = [](char ch) { return IsDelimiter(ch) || ch == '\r' || ch == '\n'; };
    if (at(position) == '\r')
        --position;
    // Goes back over the text end, blanks, brackets and tildes to a character that may belong to a
    // word. CR and LF are not skipped, so the walk does not cross a line break.
    while (position > 1 && (at(position) == '\0' || at(position) == ' ' || at(position) == '[' || at(position) == ']' ||
                            at(position) == '~'))
        --position;
    while (position > 1 && !isDelimiter(at(position - 1)))
        --position;
    std::string word;
    for (int32_t p = position; !isDelimiter(at(p)) && word.size() < size; ++p)
        word += at(p);
    return word;
}

// ---- mouse ----

TCell TSourceText::ClampedCell(int column, int line)
{
    line = std::clamp(line, 0, std::max(0, LineCount() - 1));
    column = std::clamp(column, 0, static_cast<int>(LineText(line).size()));
    return {line, column};
}

void TSourceText::PlaceCaret(TCell cell, bool shift, bool ctrl)
{
    if (shift && ctrl)
        return;
    const TCell previous = Caret();
    if (!OpenLineAt(cell.Line))
        return;
    caretColumn_ = std::min(cell.Column, static_cast<int>(openLine_.size()));
    rememberedColumn_ = caretColumn_;
    // A click on the caret's own cell keeps the undo group open, so typing after it stays in the
    // same undo step.
    if (previous.Column != caretColumn_ || (previous.Line != caretLine_ && !shift))
        undoGroup_ = UndoGroup::None;
    if (ctrl) {
        Deselect();
        caretColumn_ = rememberedColumn_ = static_cast<int>(openLine_.size());
        SetSelectionCells({caretLine_, 0}, Caret());
        surface_.InvalidateLines(caretLine_, caretLine_);
        TrackCaret();
        return;
    }
    FollowShift(previous, shift);
}

void TSourceText::SelectWords(TCell cell, bool extending)
{
    const std::string line = LineText(cell.Line);
    const auto at = [&line](int column) {
        return column < static_cast<int>(line.size()) ? line[static_cast<std::size_t>(column)] : '\0';
    };
    if (!extending && IsDelimiter(at(cell.Column))) {
        PlaceCaret(cell, false, false);
        return;
    }
    const TCell previous = Caret();
    // A new selection is anchored at the start of the word at the caret, not at cell, so the caret
    // must already stand in the word where the selection begins.
    if (!selectionOn_) {
        int column = caretColumn_;
        while (column > 0 && !IsDelimiter(openLine_[static_cast<std::size_t>(column - 1)]))
            --column;
        anchor_ = {caretLine_, column};
    }
    const bool after = cell.Line > anchor_.Line || (cell.Line == anchor_.Line && cell.Column > anchor_.Column);
    int column = cell.Column;
    const int length = static_cast<int>(line.size());
    // Behind the anchor the edge snaps to the end of a word, otherwise to a start. In "foo bar"
    // with the anchor at 0, column 5 grows to 7, while column 3 stays, being the end of "foo".
    if (after) {
        if (IsDelimiter(at(column)))
            while (column > 0 && IsDelimiter(at(column - 1)))
                --column;
        else
            while (column < length && !IsDelimiter(at(column)))
                ++column;
    } else {
        if (IsDelimiter(at(column)))
            while (column < length && IsDelimiter(at(column)))
                ++column;
        else
            while (column > 0 && !IsDelimiter(at(column - 1)))
                --column;
    }
    if (!OpenLineAt(cell.Line))
        return;
    caretColumn_ = rememberedColumn_ = column;
    if (previous != Caret())
        undoGroup_ = UndoGroup::None;
    const TCell anchor = anchor_;
    // The previous caret line is included so that a shrinking selection is also redrawn where it
    // no longer reaches.
    const int first = std::min({previous.Line, cell.Line, anchor.Line});
    const int last = std::max({previous.Line, cell.Line, anchor.Line});
    SetSelectionCells(anchor, Caret());
    surface_.InvalidateLines(first, last);
}

void TSourceText::Drop(TCell cell, bool copy)
{
    if (!selectionOn_ || IsInSelection(cell)) {
        PlaceCaret(cell, false, false);
        return;
    }
    if (!Commit())
        return;
    int32_t start = PositionOf(selStart_);
    int32_t end = PositionOf(selEnd_);
    int32_t drop = PositionOf(cell);
    undoGroup_ = UndoGroup::None;
    // Called directly, so each drop gets its own snapshot. With the group then set to Inserting,
    // characters typed right after the drop are undone together with it.
    TakeSnapshot();
    undoGroup_ = UndoGroup::Inserting;
    const std::string text = store_->CopyOut(start, end);
    const auto length = static_cast<int32_t>(text.size());
    if (copy) {
        if (!store_->InsertText(drop, text)) {
            surface_.ShowError(MemoryShort);
            return;
        }
    } else if (drop < start) {
        // A move swaps the selection with the text between it and the drop point. With start 10,
        // end 14 and drop 4, the two stretches are 4 to 9 and 10 to 13.
        store_->Exchange(drop, start - 1, end - 1);
    } else {
        store_->Exchange(start, end - 1, drop - 1);
        // The text in between moves up by the selection's length: with start 10, end 14 and drop
        // 20, the moved text begins at 16.
        drop -= length;
    }
    openLinePosition_ = store_->LineStartOf(drop);
    caretLine_ = store_->LineIndexOf(openLinePosition_);
    Load();
    caretColumn_ = 0;
    const TCell anchor = CellOf(drop);
    const TCell caret = CellOf(drop + length);
    // The dropped text may hold line breaks, so its end can lie on a later line than the one just
    // loaded.
    OpenLineAt(caret.Line);
    caretColumn_ = rememberedColumn_ = caret.Column;
    SetSelectionCells(anchor, Caret());
    modified_ = true;
    surface_.InvalidateLines(0, -1);
    TrackCaret();
}

}  // namespace kestrando
