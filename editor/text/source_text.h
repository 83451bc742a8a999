#pragma once

// The text model of the source editor: the line store, the open line that holds the caret,
// the selection, the one-step undo, the keys and typed characters, search and replace, and the
// drop of a dragged selection. The window around it (editor/source_editor.h) paints, scrolls
// and talks to the user through a TEditorSurface.

#include "editor/text/line_store.h"
#include "interpreter/base/error_codes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kestrando {

// What the model asks of its window.
class TEditorSurface {
public:
    enum class Answer { Yes, No, Cancel };
    virtual ~TEditorSurface() = default;
    virtual void Beep() = 0;
    // The error report in a message box owned by the editor.
    virtual void ShowError(uint16_t code) = 0;
    // Lines first to last (0-based; last -1: to the bottom) must be drawn again.
    virtual void InvalidateLines(int first, int last) = 0;
    // The scroll position or the scroll ranges changed.
    virtual void ViewChanged() = 0;
    // Enter in an editor that closes on Enter.
    virtual void RequestClose() = 0;
    // Search and replace: the not-found notice, the question before a replacement, and
    // whether the user holds the stop key.
    virtual void NotFound(std::string_view searchText) = 0;
    virtual Answer AskReplace() = 0;
    virtual bool StopRequested() = 0;
    virtual std::string ClipboardText() = 0;
    virtual bool PutClipboard(std::string_view text) = 0;
};

// The keys of the editor, by what they do.
enum class TEditKey { Left, Right, Up, Down, Home, End, PageUp, PageDown, Delete };

// Where the editor sits: kind 0 a framed editor; the in-place editors close on Enter (3, 6)
// or beep (2).
constexpr uint8_t FramedKind = 0;
constexpr uint8_t BeepOnEnterKind = 2;

struct TSearchRecord {
    static constexpr std::size_t TextSize = 80;
    std::string Text;
    bool CaseSensitive = false;
    std::string Replacement;
    bool ReplaceAll = false;
    bool PromptOnReplace = false;
    bool Replacing = false;
};

struct TCell {
    int Line = 0;
    int Column = 0;
    friend bool operator==(const TCell&, const TCell&) = default;
};

class TSourceText {
public:
    static constexpr std::size_t LineLimit = 255;
    static constexpr uint16_t MemoryShort = EditorTextTooLarge;
    static constexpr uint16_t NoUndoMemory = 47;

    explicit TSourceText(TEditorSurface& surface);

    // ---- settings ----
    uint8_t Kind = FramedKind;
    bool AutoIndent = false;
    bool Highlight = false;

    // ---- loading and reading the text ----
    bool Clear();
    // Adds text (with CR-LF line ends) at the load position, before the editor is shown.
    bool AppendText(std::string_view text);
    bool FinishText(bool procedure);
    // Replaces the selection by text without line breaks; the open line must be committed.
    bool InsertAtCaret(std::string_view text);
    // 0-based text positions from to to.
    std::string GetText(int32_t from, int32_t to);
    // The whole text with its line ends, the open line committed.
    std::string WholeText();
    int32_t TextLength();
    int LineCount();
    int32_t LineStart(int line);
    int LineLength(int line);
    void GetSelection(int32_t& from, int32_t& to) const;
    // 1-based positions.
    void SetSelection(int32_t anchor, int32_t caret);
    bool IsModified() const { return modified_; }
    void ClearModified() { modified_ = false; }
    void GoToInitialLine(int initialLine, bool body, bool inPlace);
    // The word before or under the caret for the choosers: its text and start column.
    std::string WordAtCaret(int& start) const;
    std::string WordForHelp(std::size_t size);

    // ---- keyboard ----
    void KeyDown(TEditKey key, bool ctrl, bool shift);
    void Character(uint8_t ch);
    void Undo();
    bool CanUndo() const { return snapshot_.Exists(); }

    // ---- clipboard ----
    void Cut();
    void Copy();
    void Paste();
    // Inserts a chooser's text after the word at the caret.
    void InsertChosen(std::string_view text);

    // ---- mouse ----
    // The cell at a pointer cell (column and line in the text, clamped to the text).
    TCell ClampedCell(int column, int line);
    void PlaceCaret(TCell cell, bool shift, bool ctrl);
    void SelectWords(TCell cell, bool extending);
    bool IsInSelection(TCell cell) const;
    // Drops the selection at a cell: moved, or copied.
    void Drop(TCell cell, bool copy);
    void EndUndoGroup() { undoGroup_ = UndoGroup::None; }

    // ---- search ----
    TSearchRecord Search;
    // Runs the search of the record from the caret; false when nothing was found.
    bool RunSearch();

    // ---- view ----
    int VisibleColumns = 1;
    int VisibleLines = 1;
    int FirstColumn() const { return firstColumn_; }
    int FirstLine() const { return firstLine_; }
    int LargestFirstColumn() const;
    int LargestFirstLine();
    void ScrollTo(int column, int line);
    // Scrolls so that the caret is shown.
    void TrackCaret();

    // ---- what painting reads ----
    TCell Caret() const { return {caretLine_, caretColumn_}; }
    bool HasSelection() const { return selectionOn_; }
    TCell SelectionStart() const { return selStart_; }
    TCell SelectionEnd() const { return selEnd_; }
    // The text of a line (the open line for the caret's).
    std::string LineText(int line);
    const TLineStore& Store() const { return *store_; }
    const std::string& OpenLine() const { return openLine_; }

private:
    enum class UndoGroup { None, Inserting, Deleting };

    bool Commit();
    void Load();
    // Opens another line (committing the open one); false when the commit failed.
    bool OpenLineAt(int line);
    int32_t LinePosition(int line);
    int32_t PositionOf(TCell cell);
    TCell CellOf(int32_t position);
    int32_t CaretPosition() const { return openLinePosition_ + caretColumn_; }

    bool StartInserting();
    bool StartDeleting();
    bool TakeSnapshot();

    void MoveLeft(bool ctrl);
    void MoveRight(bool ctrl);
    void MoveVertically(int lines);
    void PageBy(int direction);
    void DeleteForward();
    void DeleteSelection();
    void Backspace();
    void Enter();
    void Tab();
    void TypeCharacter(uint8_t ch);
    bool DedentBackspace();

    void SetSelectionCells(TCell anchor, TCell caret);
    void Deselect();
    void FollowShift(TCell previous, bool shift);
    bool InsertTextAtCaret(std::string_view text);
    std::string SelectedText();
    int32_t FindFrom(int32_t position);

    TEditorSurface& surface_;
    std::unique_ptr<TLineStore> store_;
    TLineStore::TSnapshot snapshot_;
    // The caret's line, copied out of the store; the store holds it again after Commit.
    std::string openLine_;
    int32_t openLinePosition_ = 1;
    int caretLine_ = 0;
    int caretColumn_ = 0;
    int rememberedColumn_ = 0;
    bool modified_ = false;
    bool selectionOn_ = false;
    TCell selStart_;
    TCell selEnd_;
    TCell anchor_;
    UndoGroup undoGroup_ = UndoGroup::None;
    int32_t undoStart_ = 1;
    int32_t undoEnd_ = 1;
    int firstColumn_ = 0;
    int firstLine_ = 0;
};

// Characters that end a word for colouring, word moves and word selection.
bool IsDelimiter(char ch);

}  // namespace kestrando
