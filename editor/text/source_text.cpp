/*
 * Edits a text whose caret line is kept apart from the store. openLine_ holds that line while it
 * is being changed, and the store has its older form until Commit writes it back; methods that
 * need exact positions or the stored text therefore commit first. caretLine_ and openLinePosition_
 * describe the same line and have to change together. Positions in the store and cells of line and
 * column are converted by PositionOf and CellOf, and errors and redraws go to the surface.
 */
#include "editor/text/source_text.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace kestrando {

namespace {

constexpr std::string_view kDelimiters = " \"()*+-/;<=>[]~";

}  // namespace

// The zero character is tested by itself because the list does not contain it.
bool IsDelimiter(char ch) { return ch == '\0' || kDelimiters.find(ch) != std::string_view::npos; }

TSourceText::TSourceText(TEditorSurface& surface) : surface_(surface), store_(std::make_unique<TLineStore>()) { }

// ---- the open line ----

bool TSourceText::Commit()
{
    // On failure the store is unchanged and openLine_ keeps the edited text, so callers stop
    // before they load another line over it.
    if (store_->ReplaceLine(openLinePosition_, openLine_))
        return true;
    surface_.ShowError(MemoryShort);
    return false;
}

// Overwrites openLine_, so changes not yet committed are gone after this.
void TSourceText::Load() { openLine_ = std::string(store_->LineAt(openLinePosition_)); }

int32_t TSourceText::LinePosition(int line)
{
    if (line == caretLine_)
        return openLinePosition_;
    if (std::abs(line - caretLine_) < line) {
        int32_t position = openLinePosition_;
        for (int n = caretLine_; n < line && store_->NextLine(position); ++n) {
        }
        for (int n = caretLine_; n > line && store_->PrevLine(position); --n) {
        }
        return position;
    }
    return store_->LineOffset(line);
}

bool TSourceText::OpenLineAt(int line)
{
    if (line == caretLine_)
        return true;
    // Committing can change the length of the open line and so shift the lines behind it; the new
    // position is right only if it is computed afterwards.
    if (!Commit())
        return false;
    // caretLine_ must still name the old line here, because LinePosition walks from it.
    openLinePosition_ = LinePosition(line);
    caretLine_ = line;
    Load();
    return true;
}

// The column is added unchecked, so a cell past the end of its line runs into the line end or the
// next line.
int32_t TSourceText::PositionOf(TCell cell) { return LinePosition(cell.Line) + cell.Column; }

TCell TSourceText::CellOf(int32_t position)
{
    position = std::clamp(position, int32_t{1}, store_->End());
    const int32_t start = store_->LineStartOf(position);
    int line = 0;
    if (start == openLinePosition_) {
        // The distance is compared in bytes, as the line number is not known yet. For position
        // 5000 in a line starting at 4980, an open line at 4000 is 980 bytes away, so the walk
        // starts there and not at the top.
        line = caretLine_;
    } else if (start > openLinePosition_ && start - openLinePosition_ < position) {
        int32_t p = openLinePosition_;
        line = caretLine_;
        while (p < start && store_->NextLine(p))
            ++line;
    } else if (start < openLinePosition_ && openLinePosition_ - start < position) {
        int32_t p = openLinePosition_;
        line = caretLine_;
        while (p > start && store_->PrevLine(p))
            --line;
    } else {
        line = store_->LineIndexOf(start);
    }
    return {line, static_cast<int>(position - start)};
}

std::string TSourceText::LineText(int line)
{
    // The store may still hold the older form of the open line.
    if (line == caretLine_)
        return openLine_;
    return std::string(store_->LineAt(LinePosition(line)));
}

// ---- loading and reading ----

bool TSourceText::Clear()
{
    try {
        // The new store is complete before it replaces the old one, so the text survives a failed
        // allocation.
        store_ = std::make_unique<TLineStore>();
    } catch (const std::bad_alloc&) {
        surface_.ShowError(MemoryShort);
        return false;
    }
    snapshot_.Free();
    openLine_.clear();
    openLinePosition_ = 1;
    caretLine_ = caretColumn_ = rememberedColumn_ = 0;
    firstColumn_ = firstLine_ = 0;
    modified_ = true;
    selectionOn_ = false;
    undoGroup_ = UndoGroup::None;
    return true;
}

// During loading openLinePosition_ is the place for the next piece, not the start of the open
// line. Clear sets it to 1 beforehand, and GoToInitialLine has to follow the last piece to make it
// a line start again.
bool TSourceText::AppendText(std::string_view text)
{
    if (!store_->InsertText(openLinePosition_, text)) {
        surface_.ShowError(MemoryShort);
        return false;
    }
    openLinePosition_ += static_cast<int32_t>(text.size());
    return true;
}

bool TSourceText::FinishText(bool procedure)
{
    if (store_->EnsureFinalNewline(procedure))
        return true;
    surface_.ShowError(MemoryShort);
    return false;
}

// Loads from the store without committing, so an edited open line is not kept. A positive
// initialLine takes precedence over body.
void TSourceText::GoToInitialLine(int initialLine, bool body, bool inPlace)
{
    openLinePosition_ = 1;
    caretLine_ = caretColumn_ = rememberedColumn_ = 0;
    Load();
    if (initialLine > 0) {
        int32_t position = 1;
        int line = 0;
        // A line number past the end stops at the last line, and caretLine_ gets the number
        // actually reached.
        while (line < initialLine && store_->NextLine(position))
            ++line;
        openLinePosition_ = position;
        caretLine_ = line;
        Load();
        if (inPlace)
            ScrollTo(firstColumn_, line);
    } else if (body) {
        int32_t position = 1;
        if (store_->NextLine(position)) {
            openLinePosition_ = position;
            caretLine_ = 1;
            Load();
            // In the second line the caret goes to the first character that is not a blank: column
            // 2 for "  fd 10". A line of blanks puts it at the end.
            const auto first = openLine_.find_first_not_of(' ');
            caretColumn_ = static_cast<int>(first == std::string::npos ? openLine_.size() : first);
            rememberedColumn_ = caretColumn_;
        }
    }
    selectionOn_ = false;
    TrackCaret();
    surface_.InvalidateLines(0, -1);
}

std::string TSourceText::GetText(int32_t from, int32_t to)
{
    if (!Commit())
        return {};
    // The arguments count from 0 and the store from 1: 0 and 3 copy the positions 1 to 3.
    return store_->CopyOut(from + 1, to + 1);
}

std::string TSourceText::WholeText()
{
    if (!Commit())
        return {};
    return store_->CopyOut(1, store_->End());
}

int32_t TSourceText::TextLength()
{
    // The length of the open line in the store may be out of date.
    Commit();
    return store_->TextLength();
}

int TSourceText::LineCount()
{
    Commit();
    return store_->LineCount();
}

int32_t TSourceText::LineStart(int line)
{
    Commit();
    return LinePosition(line) - 1;
}

int TSourceText::LineLength(int line)
{
    Commit();
    return store_->LineLengthAt(LinePosition(line));
}

void TSourceText::GetSelection(int32_t& from, int32_t& to) const
{
    // Committing changes the store, though not the text as the user sees it, so the const is cast
    // away.
    TSourceText& self = const_cast<TSourceText&>(*this);
    if (!selectionOn_) {
        from = to = CaretPosition() - 1;
        return;
    }
    self.Commit();
    from = self.PositionOf(selStart_) - 1;
    to = self.PositionOf(selEnd_) - 1;
}

void TSourceText::SetSelection(int32_t anchor, int32_t caret)
{
    if (!Commit())
        return;
    const TCell anchorCell = CellOf(anchor);
    const TCell caretCell = CellOf(caret);
    OpenLineAt(caretCell.Line);
    // A position on the LF of a line end lies one past the text; the caret then goes to the end of
    // the line.
    caretColumn_ = std::min(caretCell.Column, static_cast<int>(openLine_.size()));
    rememberedColumn_ = caretColumn_;
    SetSelectionCells(anchorCell, Caret());
    TrackCaret();
    surface_.InvalidateLines(0, -1);
}

// ---- selection ----

void TSourceText::SetSelectionCells(TCell anchor, TCell caret)
{
    anchor_ = anchor;
    const bool before = anchor.Line < caret.Line || (anchor.Line == caret.Line && anchor.Column < caret.Column);
    selStart_ = before ? anchor : caret;
    selEnd_ = before ? caret : anchor;
    selectionOn_ = selStart_ != selEnd_;
}

void TSourceText::Deselect()
{
    if (!selectionOn_)
        return;
    surface_.InvalidateLines(selStart_.Line, selEnd_.Line);
    selectionOn_ = false;
}

// Called after the caret has moved, with the cell it came from. The first shifted move makes that
// cell the anchor; later ones keep the anchor they have.
void TSourceText::FollowShift(TCell previous, bool shift)
{
    if (shift) {
        const TCell anchor = selectionOn_ ? anchor_ : previous;
        // The range is taken before the selection changes, so lines that drop out of it are
        // redrawn too.
        const int first = std::min({previous.Line, caretLine_, selectionOn_ ? selStart_.Line : caretLine_});
        const int last = std::max({previous.Line, caretLine_, selectionOn_ ? selEnd_.Line : caretLine_});
        SetSelectionCells(anchor, Caret());
        surface_.InvalidateLines(first, last);
    } else {
        Deselect();
    }
}

bool TSourceText::IsInSelection(TCell cell) const
{
    if (!selectionOn_)
        return false;
    // With the line in the upper half, one comparison orders by line first and column second. The
    // end cell is not part of the selection.
    const auto key = [](TCell c) { return (int64_t{c.Line} << 32) + c.Column; };
    return key(cell) >= key(selStart_) && key(cell) < key(selEnd_);
}

std::string TSourceText::SelectedText()
{
    if (!selectionOn_ || !Commit())
        return {};
    return store_->CopyOut(PositionOf(selStart_), PositionOf(selEnd_));
}

void TSourceText::DeleteSelection()
{
    if (!selectionOn_ || !Commit())
        return;
    // Both positions are needed before the deletion, as the cells no longer match the text after
    // it.
    const int32_t from = PositionOf(selStart_);
    const int32_t to = PositionOf(selEnd_);
    const TCell start = selStart_;
    store_->DeleteRange(from, to);
    selectionOn_ = false;
    // If the selection began above the caret line, that line was merged or removed, and the line
    // of the start becomes the open one.
    if (start.Line != caretLine_) {
        caretLine_ = start.Line;
        openLinePosition_ = store_->LineStartOf(from);
    }
    // Takes the line as the deletion left it; committing the old openLine_ here would write the
    // deleted text back.
    Load();
    caretColumn_ = rememberedColumn_ = start.Column;
    modified_ = true;
    surface_.InvalidateLines(start.Line, -1);
}

// ---- view ----

int TSourceText::LargestFirstColumn() const
{
    // The open line may have grown since the last commit, so its present length is compared as
    // well.
    const int longest = std::max(store_->LongestLine(), static_cast<int>(openLine_.size()));
    return std::max(0, longest - VisibleColumns);
}

int TSourceText::LargestFirstLine() { return std::max(0, store_->LineCount() - VisibleLines); }

void TSourceText::ScrollTo(int column, int line)
{
    column = std::clamp(column, 0, std::max(0, LargestFirstColumn()));
    // The upper limit is at least 0, which clamp needs. With 100 lines and 20 visible it is 80.
    line = std::clamp(line, 0, std::max(LargestFirstLine(), caretLine_ - VisibleLines + 1));
    if (column == firstColumn_ && line == firstLine_)
        return;
    firstColumn_ = column;
    firstLine_ = line;
    surface_.ViewChanged();
}

void TSourceText::TrackCaret()
{
    // A view without size is treated as one cell so that the caret still has a place.
    const int columns = std::max(1, VisibleColumns);
    const int lines = std::max(1, VisibleLines);
    const int column = std::max(caretColumn_ - columns + 1, std::min(firstColumn_, caretColumn_));
    const int line = std::max(caretLine_ - lines + 1, std::min(firstLine_, caretLine_));
    if (column != firstColumn_ || line != firstLine_) {
        firstColumn_ = std::max(0, column);
        firstLine_ = std::max(0, line);
    }
    // Reported even when the view did not scroll, since the caret may have moved inside it.
    surface_.ViewChanged();
}

}  // namespace kestrando
