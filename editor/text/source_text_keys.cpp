/*
 * Turns keys and typed characters into caret moves and edits, and groups the edits for the
 * one-step undo. Edits within a line change only openLine_, and the store gets them at the next
 * Commit; splitting or joining lines works on the store, so those paths commit first. Edits call
 * StartInserting or StartDeleting before they touch the text, because the snapshot must hold the
 * state before the change. Caret moves without Shift end the group.
 */
#include "editor/text/source_text.h"

#include <algorithm>

namespace kestrando {

namespace {

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kTab = 9;
constexpr uint8_t kEnter = 13;
constexpr int kTabStep = 8;

bool IsBlankLine(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

int IndentOf(std::string_view line)
{
    // A line of blanks counts as indented by its whole length, an empty one by 0.
    const auto first = line.find_first_not_of(' ');
    return static_cast<int>(first == std::string_view::npos ? line.size() : first);
}

}  // namespace

// ---- undo groups ----

bool TSourceText::TakeSnapshot()
{
    undoStart_ = undoEnd_ = CaretPosition();
    if (store_->Snapshot(snapshot_))
        return true;
    surface_.ShowError(NoUndoMemory);
    return false;
}

bool TSourceText::StartInserting()
{
    // Only an edit outside a group takes a snapshot, after a commit because the snapshot is made
    // from the store. Insertions also continue a deleting group, while a deletion after insertions
    // starts a new one: type "abc", Backspace, type "d", and Undo gives "abc".
    if (undoGroup_ == UndoGroup::None) {
        if (!Commit())
            return false;
        TakeSnapshot();
    }
    undoGroup_ = UndoGroup::Inserting;
    return true;
}

bool TSourceText::StartDeleting()
{
    if (undoGroup_ != UndoGroup::Deleting) {
        if (!Commit())
            return false;
        TakeSnapshot();
    }
    undoGroup_ = UndoGroup::Deleting;
    const int32_t caret = CaretPosition();
    // Both marks follow the caret to the left. Three Backspaces within a line from position 20
    // come here at 19, 18 and 17, and Undo then puts the caret at 17.
    undoStart_ = std::min(undoStart_, caret);
    undoEnd_ = std::min(undoEnd_, caret);
    return true;
}

void TSourceText::Undo()
{
    if (!snapshot_.Exists())
        return;
    // The swap keeps the present text as the new snapshot, so pending edits of the open line must
    // be in the store for a second Undo to bring them back.
    if (!Commit())
        return;
    const int32_t remembered = CaretPosition();
    if (!store_->SwapSnapshot(snapshot_)) {
        surface_.ShowError(MemoryShort);
        return;
    }
    // The open line is stale after the swap: read it again from the line that holds the
    // position of the selection's caret.
    const int32_t caret = std::min(undoEnd_, store_->End());
    openLinePosition_ = store_->LineStartOf(caret);
    caretLine_ = store_->LineIndexOf(openLinePosition_);
    Load();
    caretColumn_ = 0;
    SetSelection(undoStart_, caret);
    // The caret from before the swap becomes the place that the next Undo returns to.
    undoStart_ = undoEnd_ = remembered;
    undoGroup_ = UndoGroup::None;
    modified_ = true;
}

// ---- keys ----

void TSourceText::KeyDown(TEditKey key, bool ctrl, bool shift)
{
    const TCell previous = Caret();
    switch (key) {
    case TEditKey::Left:
        MoveLeft(ctrl);
        rememberedColumn_ = caretColumn_;
        break;
    case TEditKey::Right:
        MoveRight(ctrl);
        rememberedColumn_ = caretColumn_;
        break;
    case TEditKey::Up:
    case TEditKey::Down:
        if (ctrl)
            return;
        // rememberedColumn_ is left alone here, so the caret regains its column after passing
        // through a shorter line: from column 20 over a line of 5 characters it goes to 5, then
        // back to 20.
        MoveVertically(key == TEditKey::Up ? -1 : 1);
        break;
    case TEditKey::Home:
        if (ctrl && !OpenLineAt(0))
            return;
        caretColumn_ = rememberedColumn_ = 0;
        break;
    case TEditKey::End:
        if (ctrl && !OpenLineAt(LineCount() - 1))
            return;
        caretColumn_ = rememberedColumn_ = static_cast<int>(openLine_.size());
        break;
    case TEditKey::PageUp:
    case TEditKey::PageDown:
        PageBy(key == TEditKey::PageUp ? -1 : 1);
        break;
    case TEditKey::Delete:
        if (!ctrl)
            DeleteForward();
        TrackCaret();
        // Returns before the group is ended below, so repeated deletions share one undo step.
        return;
    }
    if (!shift)
        undoGroup_ = UndoGroup::None;
    FollowShift(previous, shift);
    TrackCaret();
}

void TSourceText::MoveLeft(bool ctrl)
{
    if (ctrl) {
        int column = caretColumn_ - 1;
        // Skips delimiters to the left, then the word before them: in "foo  bar" the caret goes
        // from 5 over the blanks to 2 and on to 0.
        while (column > 0 && IsDelimiter(openLine_[static_cast<std::size_t>(column)]))
            --column;
        if (column > 0) {
            while (column > 0 && !IsDelimiter(openLine_[static_cast<std::size_t>(column - 1)]))
                --column;
            caretColumn_ = column;
            return;
        }
    } else if (caretColumn_ > 0) {
        --caretColumn_;
        return;
    }
    if (caretLine_ > 0 && OpenLineAt(caretLine_ - 1))
        caretColumn_ = static_cast<int>(openLine_.size());
}

void TSourceText::MoveRight(bool ctrl)
{
    const auto at = [this](int column) {
        return column < static_cast<int>(openLine_.size()) ? openLine_[static_cast<std::size_t>(column)] : '\0';
    };
    const int length = static_cast<int>(openLine_.size());
    if (caretColumn_ >= length) {
        if (store_->IsLastLine(openLinePosition_) || !OpenLineAt(caretLine_ + 1))
            return;
        caretColumn_ = 0;
        // The size is read afresh because length still belongs to the line just left.
        if (ctrl)
            while (caretColumn_ < static_cast<int>(openLine_.size()) && IsDelimiter(at(caretColumn_)))
                ++caretColumn_;
        return;
    }
    if (!ctrl) {
        ++caretColumn_;
        return;
    }
    while (caretColumn_ < length && !IsDelimiter(at(caretColumn_)))
        ++caretColumn_;
    while (caretColumn_ < length && IsDelimiter(at(caretColumn_)))
        ++caretColumn_;
}

void TSourceText::MoveVertically(int lines)
{
    const int target = caretLine_ + lines;
    // The test for the last line covers a single step down, which is all that KeyDown asks for.
    if (target < 0 || (lines > 0 && store_->IsLastLine(openLinePosition_)))
        return;
    if (!OpenLineAt(target))
        return;
    caretColumn_ = std::min(rememberedColumn_, static_cast<int>(openLine_.size()));
}

void TSourceText::PageBy(int direction)
{
    if (!Commit())
        return;
    const int page = std::max(1, VisibleLines);
    const int last = store_->LineCount() - 1;
    const int oldFirst = firstLine_;
    ScrollTo(firstColumn_, firstLine_ + direction * page);
    // The caret moves as far as the view did and so keeps its place in the window. When the view
    // could not scroll, it moves a whole page, which lets it reach the first or last line.
    const int moved = firstLine_ != oldFirst ? firstLine_ - oldFirst : direction * page;
    if (!OpenLineAt(std::clamp(caretLine_ + moved, 0, std::max(0, last))))
        return;
    caretColumn_ = std::min(rememberedColumn_, static_cast<int>(openLine_.size()));
}

void TSourceText::DeleteForward()
{
    if (selectionOn_) {
        if (StartDeleting())
            DeleteSelection();
        return;
    }
    if (caretColumn_ >= static_cast<int>(openLine_.size())) {
        // StartDeleting commits only when it opens a group, so the separate Commit is needed when
        // one is already running.
        if (store_->IsLastLine(openLinePosition_) || !StartDeleting() || !Commit())
            return;
        // Joins the next line by removing CR and LF: a line of 6 characters at position 50 ends at
        // 56, and the range is 56 up to but not including 58.
        const int32_t lineEnd = openLinePosition_ + static_cast<int32_t>(openLine_.size());
        store_->DeleteRange(lineEnd, lineEnd + 2);
        Load();
        modified_ = true;
        surface_.InvalidateLines(caretLine_, -1);
        return;
    }
    if (!StartDeleting())
        return;
    openLine_.erase(static_cast<std::size_t>(caretColumn_), 1);
    modified_ = true;
    surface_.InvalidateLines(caretLine_, caretLine_);
}

// ---- characters ----

void TSourceText::Character(uint8_t ch)
{
    if (ch == kEnter)
        Enter();
    else if (ch == kBackspace)
        Backspace();
    else if (ch == kTab)
        Tab();
    else if (ch >= 32)
        TypeCharacter(ch);
    TrackCaret();
}

void TSourceText::Enter()
{
    if (Kind == BeepOnEnterKind) {
        surface_.Beep();
        return;
    }
    if (Kind != FramedKind) {
        surface_.RequestClose();
        return;
    }
    if (selectionOn_ && StartDeleting())
        DeleteSelection();
    if (!Commit() || !StartInserting())
        return;
    // Capped at the caret so that Enter within the leading blanks keeps the text in its column:
    // with indent 4 and the caret at 2, two new blanks join the two that moved down.
    const int indent = AutoIndent ? std::min(IndentOf(openLine_), caretColumn_) : 0;
    if (!store_->InsertText(CaretPosition(), "\r\n")) {
        surface_.ShowError(MemoryShort);
        return;
    }
    std::string rest = openLine_.substr(static_cast<std::size_t>(caretColumn_));
    // CaretPosition still gives the split point here, so this must come before the column changes;
    // the 2 steps over CR-LF. The indent blanks added below reach the store at the next commit.
    openLinePosition_ = CaretPosition() + 2;
    ++caretLine_;
    openLine_ = std::string(static_cast<std::size_t>(indent), ' ') + rest;
    caretColumn_ = rememberedColumn_ = indent;
    modified_ = true;
    surface_.InvalidateLines(caretLine_ - 1, -1);
}

bool TSourceText::DedentBackspace()
{
    if (!AutoIndent || selectionOn_ || caretColumn_ == 0)
        return false;
    const bool blank = IsBlankLine(openLine_);
    if (!blank && IndentOf(openLine_) != caretColumn_)
        return false;
    // True tells Backspace that the key is dealt with, so it does not go on to delete a character.
    if (!StartDeleting())
        return true;
    int column = 0;
    int32_t position = openLinePosition_;
    // Looks upward for the nearest line with text and a smaller indent; without one the column
    // stays 0. With the caret at 8 below lines indented by 8 and, higher up, 4, it goes to 4.
    while (store_->PrevLine(position)) {
        const std::string_view line = store_->LineAt(position);
        if (!IsBlankLine(line) && IndentOf(line) < caretColumn_) {
            column = IndentOf(line);
            break;
        }
    }
    // On a blank line the blanks behind the caret go too, leaving just the new indent.
    if (blank)
        openLine_.resize(static_cast<std::size_t>(caretColumn_));
    openLine_.erase(static_cast<std::size_t>(column), static_cast<std::size_t>(caretColumn_ - column));
    caretColumn_ = rememberedColumn_ = column;
    modified_ = true;
    surface_.InvalidateLines(caretLine_, caretLine_);
    return true;
}

void TSourceText::Backspace()
{
    if (DedentBackspace())
        return;
    if (selectionOn_) {
        DeleteForward();
        return;
    }
    if (caretLine_ == 0 && caretColumn_ == 0)
        return;
    // At column 0 this moves to the end of the line above, where DeleteForward removes the line
    // break.
    MoveLeft(false);
    rememberedColumn_ = caretColumn_;
    DeleteForward();
}

void TSourceText::Tab()
{
    // Comes before the search because it may commit, and above is a view into the store.
    if (!StartInserting())
        return;
    int32_t position = openLinePosition_;
    std::string_view above;
    bool found = false;
    while (store_->PrevLine(position)) {
        above = store_->LineAt(position);
        if (!IsBlankLine(above)) {
            found = true;
            break;
        }
    }
    const auto lastWordEnd = static_cast<int>(found ? above.find_last_not_of(' ') + 1 : 0);
    int stop = (caretColumn_ / kTabStep + 1) * kTabStep;
    // Aligns with the next word of the line above: over "foo   bar" the caret goes from 1 past the
    // word to 3 and past the blanks to 6. From the end of its last word on, the fixed stops apply.
    if (found && caretColumn_ < lastWordEnd) {
        const auto at = [&above](int column) { return above[static_cast<std::size_t>(column)]; };
        int column = caretColumn_;
        while (column < lastWordEnd && at(column) != ' ')
            ++column;
        while (column < lastWordEnd && at(column) == ' ')
            ++column;
        stop = column;
    }
    const auto blanks = static_cast<std::size_t>(stop - caretColumn_);
    if (openLine_.size() + blanks > LineLimit) {
        surface_.Beep();
        return;
    }
    openLine_.insert(static_cast<std::size_t>(caretColumn_), blanks, ' ');
    caretColumn_ = rememberedColumn_ = stop;
    modified_ = true;
    surface_.InvalidateLines(caretLine_, caretLine_);
}

void TSourceText::TypeCharacter(uint8_t ch)
{
    // A full line still accepts a character when there is a selection, since deleting it may make
    // room; the length is tested again afterwards.
    if (openLine_.size() >= LineLimit && !selectionOn_)
        return;
    if (selectionOn_ && StartDeleting())
        DeleteSelection();
    if (openLine_.size() >= LineLimit || !StartInserting())
        return;
    openLine_.insert(static_cast<std::size_t>(caretColumn_), 1, static_cast<char>(ch));
    ++caretColumn_;
    rememberedColumn_ = caretColumn_;
    modified_ = true;
    surface_.InvalidateLines(caretLine_, caretLine_);
}

}  // namespace kestrando
