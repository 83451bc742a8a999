/*
 * Reads one command line in a character-cell console. ReadLine draws the prompt, then loops over
 * NextInput, which takes pasted characters before keys, and passes each to HandleCharacter or
 * HandleCode until a step other than Continue comes back. Positions are 1-based, End() is the
 * place after the last character, and ranges leave out their end. The editing methods change line_
 * and redraw at once, wherever that leaves the cursor; the loop then puts it back at caret_.
 * Recall and unread pasted text stay in the single editor object, so they outlast one call.
 */
#include "console/line_editor.h"

#include "console/console_host.h"
#include "console/history.h"
#include "console/script_input.h"
#include "interpreter/base/error_state.h"
#include "interpreter/host/console_service.h"

#include <algorithm>
#include <cstring>

namespace kestrando {

std::string CommandLineText;

namespace {

// A zero byte counts as a delimiter because At() returns it outside the line.
bool IsDelimiter(char c) { return c == '\0' || std::strchr(" \"()*+-/;<=>[]~", c) != nullptr; }
bool IsWordRightDelimiter(char c) { return c != '\0' && IsDelimiter(c); }

// Pasted text as the editor reads it: a leading prompt mark and empty lines removed, tabs as
// blanks, no control characters but the CR that ends each line.
std::string CleanPastedText(std::string_view raw, bool atLineStart)
{
    // With atLineStart true, the lines "?FD 10", an empty one and ">RT 90" come out as "FD 10",
    // CR, "RT 90", CR.
    std::string out;
    bool lineStart = atLineStart;
    std::size_t i = 0;
    while (i < raw.size()) {
        if (lineStart) {
            lineStart = false;
            if (raw.substr(i, 2) == "\r\n") {
                i += 2;
                lineStart = true;
                continue;
            }
            if (raw[i] == '>' || raw[i] == '?')
                ++i;
            // Back to the loop test, since the mark may have been the last character and raw[i]
            // would then be past the end.
            continue;
        }
        const char c = raw[i++];
        // A CR with or without LF becomes one CR, which HandleCharacter later takes as Enter; a
        // lone LF is below 32 and is dropped.
        if (c == '\r') {
            out += '\r';
            if (i < raw.size() && raw[i] == '\n')
                ++i;
            lineStart = true;
        } else if (c == '\t') {
            out += ' ';
        } else if (static_cast<unsigned char>(c) >= 32) {
            out += c;
        }
    }
    return out;
}

}  // namespace

TLineEditor& LineEditor()
{
    static TLineEditor editor;
    return editor;
}

// ---- positions and drawing ----

TLineEditor::Cell TLineEditor::CellOf(int index) const
{
    // At 80 columns with inputColumn_ 3, index 79 gives offset 80, which is column 1 of the next
    // row. The minimum of 1 keeps the division from failing.
    const int columns = std::max(1, ConsoleColumns());
    const int offset = inputColumn_ + index - 2;
    return {offset % columns + 1, inputRow_ + offset / columns};
}

void TLineEditor::GotoIndex(int index) const
{
    const Cell cell = CellOf(index);
    ConsoleGotoXY(cell.column, cell.row);
}

void TLineEditor::FollowScroll(int index)
{
    // Text that runs below the last row has scrolled the console, so the row where the input
    // starts moves up by as much. Call this after the write; without it CellOf would point too
    // low.
    const int below = CellOf(index).row - ConsoleRows();
    if (below > 0)
        inputRow_ -= below;
}

// Redraws in up to three pieces: before, inside and after the selection. The test a < b skips
// empty pieces, so from may lie inside or behind the selection. The cursor ends behind the text,
// not at caret_.
void TLineEditor::WriteFrom(int from)
{
    GotoIndex(from);
    const int end = End();
    auto write = [this](int a, int b) {
        if (a < b)
            ConsoleWrite(std::string_view(line_).substr(a - 1, b - a));
    };
    if (selectionOn_) {
        write(from, std::min(selectionStart_, end));
        ConsoleHighlightOn();
        write(std::max(from, selectionStart_), selectionEnd_);
        ConsoleHighlightOff();
        write(std::max(from, selectionEnd_), end);
    } else {
        write(from, end);
    }
    FollowScroll(end);
}

// Must run after line_ has become shorter, because the blanks start at the new End().
void TLineEditor::Blank(int count)
{
    if (count <= 0)
        return;
    GotoIndex(End());
    ConsoleWrite(std::string(count, ' '));
    FollowScroll(End() + count);
}

// ---- selection and changes ----

void TLineEditor::SetSelection(bool on, int start, int end)
{
    // No selection has just one form, 0 and 0, so the comparison below can spare a needless
    // redraw.
    if (!on)
        start = end = 0;
    if (on == selectionOn_ && start == selectionStart_ && end == selectionEnd_)
        return;
    selectionOn_ = on;
    selectionStart_ = start;
    selectionEnd_ = end;
    WriteFrom(1);
}

// Call it after caret_ has moved. A shifted step from 5 to 4 sets anchor_ to 5 and selects 4 to 5,
// the one character at 4; stepping back to 5 makes caret and anchor equal, which ends the
// selection.
void TLineEditor::ShiftSelection(int previousCaret, bool shifted)
{
    if (!shifted) {
        SetSelection(false, 0, 0);
        return;
    }
    if (!selectionOn_)
        anchor_ = previousCaret;
    SetSelection(caret_ != anchor_, std::min(anchor_, caret_), std::max(anchor_, caret_));
}

// Removes the characters from index from up to, but not including, to. The redraw moves the tail
// left, and Blank wipes the cells at the end that the old tail still fills.
void TLineEditor::DeleteRange(int from, int to)
{
    line_.erase(from - 1, to - from);
    caret_ = from;
    WriteFrom(from);
    Blank(to - from);
}

void TLineEditor::DeleteSelection()
{
    // The bounds are copied and the selection switched off first, or the redraw in DeleteRange
    // would highlight by indexes that no longer fit.
    const int start = selectionStart_;
    const int end = selectionEnd_;
    selectionOn_ = false;
    selectionStart_ = selectionEnd_ = 0;
    DeleteRange(start, end);
}

// The blanks are written while line_ still has its old size. recallPosition_ is left alone, so the
// recall methods can call this before they use it.
void TLineEditor::ClearLine()
{
    GotoIndex(1);
    ConsoleWrite(std::string(line_.size(), ' '));
    line_.clear();
    selectionOn_ = false;
    selectionStart_ = selectionEnd_ = 0;
    caret_ = 1;
    GotoIndex(1);
}

void TLineEditor::TypeCharacter(unsigned char ch)
{
    // End() is at most 9997 past this test, so typing makes a line of at most 9997 characters.
    if (End() > LastTypedEnd)
        return;
    if (selectionOn_)
        DeleteSelection();
    // Stored as an ordinary blank, so the delimiter tests recognise it.
    if (ch == 160)
        ch = ' ';
    line_.insert(line_.begin() + (caret_ - 1), static_cast<char>(ch));
    WriteFrom(caret_);
    ++caret_;
}

// ---- recall ----

void TLineEditor::RecallPrevious()
{
    ClearLine();
    if (recall_.empty())
        return;
    // recallPosition_ is the start of the line last recalled, or the buffer size at a fresh
    // prompt. With A and B stored as A, zero, B, zero, position 4 finds the zeros at 3 and 1, so B
    // is taken from 2; the next call takes A from 0.
    if (recallPosition_ > 0) {
        const std::size_t zero = recallPosition_ - 1;
        // For a zero byte at the very start, zero - 1 would wrap round and search the whole
        // buffer.
        const std::size_t before = zero == 0 ? std::string::npos : recall_.rfind('\0', zero - 1);
        const std::size_t start = before == std::string::npos ? 0 : before + 1;
        line_ = recall_.substr(start, zero - start);
        recallPosition_ = start;
    } else {
        // The oldest line is already reached, so it is shown again.
        line_ = recall_.substr(0, recall_.find('\0'));
    }
    WriteFrom(1);
    caret_ = End();
}

void TLineEditor::RecallNext()
{
    ClearLine();
    if (recallPosition_ >= recall_.size())
        return;
    // The next line starts one past the zero byte that ends the current one. If that is the buffer
    // size, the newest line was the current one and the input stays empty.
    recallPosition_ = recall_.find('\0', recallPosition_) + 1;
    if (recallPosition_ >= recall_.size())
        return;
    line_ = recall_.substr(recallPosition_, recall_.find('\0', recallPosition_) - recallPosition_);
    WriteFrom(1);
    caret_ = End();
}

void TLineEditor::StoreForRecall()
{
    // Repeating the newest line adds no second copy. The - 1 leaves out its closing zero byte.
    if (!recall_.empty() &&
        std::string_view(recall_).substr(lastLineStart_, recall_.size() - 1 - lastLineStart_) == line_)
        return;
    // Whole lines are dropped from the front until the new one fits, so the buffer still begins at
    // the start of a line.
    while (!recall_.empty() && recall_.size() + line_.size() + 2 >= RecallSize) {
        const std::size_t oldest = recall_.find('\0') + 1;
        recall_.erase(0, oldest);
        lastLineStart_ = lastLineStart_ >= oldest ? lastLineStart_ - oldest : 0;
    }
    lastLineStart_ = recall_.size();
    recall_ += line_;
    recall_ += '\0';
}

// ---- clipboard and mouse ----

void TLineEditor::Paste()
{
    // A new paste is ignored until the last one is read to its end, since the assignment below
    // would lose the unread part.
    if (typeAheadPosition_ < typeAhead_.size())
        return;
    std::string text;
    GetClipboardText(text, TypeAheadSize);
    // Only at position 1 does the text begin a line; pasted further along, a leading > or ? is
    // kept.
    typeAhead_ = CleanPastedText(text, caret_ == 1);
    typeAheadPosition_ = 0;
}

// The high byte of cellWord is the row, the low byte the column. One row above or below the input
// still counts and is moved to the nearest input row; farther away the result is false and index
// is unchanged.
bool TLineEditor::IndexAtCell(unsigned cellWord, int& index) const
{
    const int row = static_cast<int>(cellWord >> 8);
    const int column = static_cast<int>(cellWord & 0xFF);
    const int lastRow = CellOf(End()).row;
    if (row < inputRow_ - 1 || row > lastRow + 1)
        return false;
    const int clampedRow = std::clamp(row, inputRow_, lastRow);
    // The reverse of CellOf: at 80 columns with inputColumn_ 3, column 1 of the second row gives
    // 80 + 1 - 3 + 1 = 79. Cells on the prompt or behind the text are clamped to the ends of the
    // line.
    index = std::clamp(ConsoleColumns() * (clampedRow - inputRow_) + column - inputColumn_ + 1, 1, End());
    return true;
}

bool TLineEditor::PlaceCaretAtCell(unsigned cellWord, bool shifted)
{
    int index = 0;
    if (!IndexAtCell(cellWord, index))
        return false;
    const int previous = caret_;
    caret_ = index;
    ShiftSelection(previous, shifted);
    return true;
}

// Extends the selection by whole words. In "FD 100" with anchor_ and pointer at 5, anchor_ goes
// back to 4 and the caret on to 7, which selects 100. The anchor moves only while nothing is
// selected, so later calls keep it.
void TLineEditor::SelectWords(int pointer)
{
    if (!selectionOn_)
        while (anchor_ > 1 && !IsDelimiter(At(anchor_ - 1)))
            --anchor_;
    int c = pointer;
    if (pointer >= anchor_) {
        // A pointer in a gap goes back to the end of the word before it, so the gap is not
        // selected. Left of the anchor, below, it goes forward to the next word instead.
        if (IsDelimiter(At(c)))
            while (c > 1 && IsDelimiter(At(c - 1)))
                --c;
        else
            while (c < End() && !IsDelimiter(At(c)))
                ++c;
    } else {
        if (IsDelimiter(At(c)))
            while (c < End() && IsDelimiter(At(c)))
                ++c;
        else
            while (c > 1 && !IsDelimiter(At(c - 1)))
                --c;
    }
    caret_ = c;
    SetSelection(caret_ != anchor_, std::min(anchor_, caret_), std::max(anchor_, caret_));
}

// ---- help and choosers ----

int TLineEditor::WordStartBefore(int index) const
{
    // Skipping the end and blanks first lets a caret just behind a word find it: in "FD 100" index
    // 7 leads to 4.
    while (index > 1 && (At(index) == '\0' || At(index) == ' '))
        --index;
    while (index > 1 && !IsDelimiter(At(index - 1)))
        --index;
    return index;
}

void TLineEditor::ShowHelp()
{
    int i = caret_;
    // strchr also finds the closing zero byte of its string, so the place after the last character
    // is stepped over like a blank.
    while (i > 1 && std::strchr(" []~", At(i)) != nullptr)
        --i;
    while (i > 1 && !IsDelimiter(At(i - 1)))
        --i;
    if (IsDelimiter(At(i)) || i == End()) {
        HostBeep();
        return;
    }
    int e = i;
    while (e < End() && !IsDelimiter(At(e)))
        ++e;
    if (ConsoleHost().showHelpKeyword)
        ConsoleHost().showHelpKeyword(std::string_view(line_).substr(i - 1, e - i));
}

// Offers a word to the host's chooser and inserts the returned text behind it. answer stays true
// unless a host function changes it, so with no chooser or with an error pending Enter goes
// through as usual.
TLineEditor::Step TLineEditor::RunChooser(Chooser kind, bool& answer)
{
    answer = true;
    if (ErrorCode != 0)
        return Step::Continue;
    int start = 1;
    int length = 0;
    if (kind == Chooser::Enter) {
        while (start < End() && At(start) == ' ')
            ++start;
        while (start + length < End() && !IsDelimiter(At(start + length)))
            ++length;
        int rest = start + length;
        while (rest < End() && At(rest) == ' ')
            ++rest;
        // On Enter the word counts only when it is alone on the line. In "FD 100" more follows FD,
        // so the chooser gets an empty word.
        if (rest != End())
            length = 0;
    } else {
        start = WordStartBefore(caret_);
        while (start + length < End() && !IsDelimiter(At(start + length)))
            ++length;
    }
    std::string result;
    const std::string word = line_.substr(start - 1, length);
    const TConsoleHost& host = ConsoleHost();
    if (kind == Chooser::Menu) {
        if (host.chooseFromMenu)
            answer = host.chooseFromMenu(result, false);
    } else if (host.chooseForWord) {
        answer = host.chooseForWord({word, kind == Chooser::Enter}, result);
    }
    if (result.empty())
        return Step::Continue;
    int at = start + length;
    // After FD at the end of the line one blank is added, so choosing 100 gives "FD 100 ". Before
    // other text two are added, and the result lands between them.
    if (at != 1 && At(at) != ' ') {
        InsertText(at, At(at) == '\0' ? " " : "  ");
    }
    if (at != 1)
        ++at;
    // A closing CR in the result asks for the line to be run at once.
    const bool enter = result.back() == '\r';
    if (enter)
        result.pop_back();
    else
        result += ' ';
    InsertText(at, result);
    WriteFrom(1);
    caret_ = End();
    return enter ? Step::Enter : Step::Continue;
}

// Cuts the text to what fits in 9997 characters. line_ must not be longer than that already, as
// the unsigned difference would wrap round.
void TLineEditor::InsertText(int at, std::string_view text)
{
    const std::size_t room = static_cast<std::size_t>(LastTypedEnd) - line_.size();
    line_.insert(at - 1, text.substr(0, room));
}

// ---- command 31 ----

TLineEditor::Step TLineEditor::RunCommandLine()
{
    // Only the first 255 characters are used, so a final zero byte counts only if it is among
    // them. An empty text is silent too.
    std::string text = CommandLineText.substr(0, 255);
    const bool silent = text.empty() || text.back() == '\0';
    if (silent && !text.empty())
        text.pop_back();
    // The prompt's cells join the line as blanks, so that ClearLine wipes the prompt as well. With
    // promptColumn_ 1 and inputColumn_ 3, two blanks go in front.
    if (silent && inputColumn_ > promptColumn_) {
        line_.insert(0, inputColumn_ - promptColumn_, ' ');
        inputColumn_ = promptColumn_;
    }
    ClearLine();
    if (!silent)
        ConsoleWrite(text);
    line_ = text;
    // Step::Return makes ReadLine hand back the line without a line break, recall or history.
    if (silent)
        return Step::Return;
    FollowScroll(End());
    caret_ = End();
    return Step::Enter;
}

// ---- reading a line ----

void TLineEditor::Begin()
{
    selectionOn_ = false;
    selectionStart_ = selectionEnd_ = 0;
    // Read before the prompt is written, and the input cell after it, so a prompt that wraps or
    // scrolls still gives the right start.
    promptColumn_ = ConsoleWhereX();
    ConsoleWrite(prompt_);
    inputRow_ = ConsoleWhereY();
    inputColumn_ = ConsoleWhereX();
    line_.clear();
    caret_ = 1;
    recallPosition_ = recall_.size();
}

TLineEditor::Step TLineEditor::HandleCharacter(unsigned char ch)
{
    switch (ch) {
    case 8:
        if (selectionOn_)
            DeleteSelection();
        else if (caret_ >= 2)
            DeleteRange(caret_ - 1, caret_);
        break;
    case 11:
        // Dropping the selection may redraw and move the cursor, so it comes before GotoIndex. The
        // blanks are counted before resize shortens the line.
        SetSelection(false, 0, 0);
        GotoIndex(caret_);
        ConsoleWrite(std::string(End() - caret_, ' '));
        line_.resize(caret_ - 1);
        break;
    case 13: {
        if (!chooseOnEnter_)
            return Step::Enter;
        bool answer = true;
        const Step step = RunChooser(Chooser::Enter, answer);
        // A false answer keeps the line open, unless the chosen text itself ended with CR.
        return (answer || step == Step::Enter) ? Step::Enter : Step::Continue;
    }
    case 20:
        if (selectionOn_) {
            DeleteSelection();
        } else {
            // Deletes up to the next blank and the blanks after it: in "FD 100 RT" a caret at 4
            // removes 4 to 8, leaving "FD RT".
            int to = caret_;
            while (to < End() && At(to) != ' ')
                ++to;
            while (to < End() && At(to) == ' ')
                ++to;
            if (to > caret_)
                DeleteRange(caret_, to);
        }
        break;
    case 26:
        // Starts again at the cursor and leaves the old text on the screen, while 28 wipes the
        // line and writes the prompt over the old one.
        Begin();
        break;
    case 27:
        ClearLine();
        break;
    case 28:
        ClearLine();
        ConsoleGotoXY(promptColumn_, inputRow_);
        Begin();
        break;
    case 29:
        line_.clear();
        return Step::Return;
    case 31:
        return RunCommandLine();
    default:
        if (ch >= 32 && ch <= 254)
            TypeCharacter(ch);
        break;
    }
    return Step::Continue;
}

TLineEditor::Step TLineEditor::HandleCode(unsigned char code, bool shifted)
{
    // Kept from before the move, because ShiftSelection makes it the anchor of a new selection.
    const int previous = caret_;
    auto moveTo = [&](int index) {
        caret_ = index;
        ShiftSelection(previous, shifted);
    };
    switch (code) {
    case 30:
        if (!shifted)
            ShowHelp();
        break;
    case 45:
        if (ConsoleHost().closeMainWindow)
            ConsoleHost().closeMainWindow();
        break;
    case 67:
    case 112:
        if (!shifted) {
            bool answer = true;
            return RunChooser(code == 67 ? Chooser::Word : Chooser::Menu, answer);
        }
        break;
    case 71:
        moveTo(1);
        break;
    case 79:
        moveTo(End());
        break;
    case 75:
        moveTo(caret_ >= 2 ? caret_ - 1 : caret_);
        break;
    case 77:
        moveTo(caret_ < End() ? caret_ + 1 : caret_);
        break;
    case 115: {
        // The first step leaves the start of the current word, so repeated use goes on to the word
        // before.
        int i = caret_;
        if (i > 1)
            --i;
        while (i > 1 && IsDelimiter(At(i)))
            --i;
        while (i > 1 && !IsDelimiter(At(i - 1)))
            --i;
        moveTo(i);
        break;
    }
    case 116: {
        int i = caret_;
        while (i < End() && !IsWordRightDelimiter(At(i)))
            ++i;
        while (i < End() && IsWordRightDelimiter(At(i)))
            ++i;
        moveTo(i);
        break;
    }
    case 72:
        // In a wrapped line the caret moves one row, which is ConsoleColumns() characters. Recall
        // starts only from the first row.
        if (CellOf(caret_).row > inputRow_)
            moveTo(std::max(1, caret_ - ConsoleColumns()));
        else if (!shifted)
            RecallPrevious();
        break;
    case 80:
        if (CellOf(caret_).row != CellOf(End()).row)
            moveTo(std::min(End(), caret_ + ConsoleColumns()));
        else if (!shifted)
            RecallNext();
        break;
    case 83:
        if (!shifted) {
            if (selectionOn_)
                DeleteSelection();
            else if (caret_ < End())
                DeleteRange(caret_, caret_ + 1);
        }
        break;
    case 76:
        Paste();
        break;
    case 130:
        // The text is deleted only when PutClipboardText reports success.
        if (selectionOn_ &&
            PutClipboardText(std::string_view(line_).substr(selectionStart_ - 1, selectionEnd_ - selectionStart_)))
            DeleteSelection();
        break;
    case 131:
        if (selectionOn_)
            PutClipboardText(std::string_view(line_).substr(selectionStart_ - 1, selectionEnd_ - selectionStart_));
        break;
    case 129:
        // A second word with the cell follows this code. It must be read here, or NextInput would
        // take it for a key.
        PlaceCaretAtCell(ConsoleReadKeyCode(), shifted);
        break;
    case 133:
        if (PlaceCaretAtCell(ConsoleReadKeyCode(), shifted)) {
            anchor_ = 1;
            caret_ = End();
            SetSelection(caret_ != anchor_, anchor_, caret_);
        }
        break;
    case 132:
        // Placing the caret unshifted drops an old selection, which lets SelectWords move the new
        // anchor to the start of the word.
        if (PlaceCaretAtCell(ConsoleReadKeyCode(), false) && !IsDelimiter(At(caret_))) {
            anchor_ = caret_;
            SelectWords(caret_);
        }
        break;
    case 134: {
        int pointer = 0;
        if (IndexAtCell(ConsoleReadKeyCode(), pointer))
            SelectWords(pointer);
        break;
    }
    case 135:
        HostBeep();
        if (ConsoleHost().mainCommand)
            ConsoleHost().mainCommand(998);
        break;
    default:
        break;
    }
    return Step::Continue;
}

void TLineEditor::NextInput(unsigned char& ch, bool& isCode, bool& shifted)
{
    isCode = shifted = false;
    if (typeAheadPosition_ < typeAhead_.size()) {
        ch = static_cast<unsigned char>(typeAhead_[typeAheadPosition_++]);
        return;
    }
    // With a script this may type the next line, which the read below then finds. A zero from
    // ConsoleReadKey announces a second word with the code in its low byte and the shift state in
    // its high byte; character 22 is turned into 76, which pastes.
    FeedScriptLine();
    ch = ConsoleReadKey();
    if (ch == 0) {
        const uint16_t word = ConsoleReadKeyCode();
        ch = static_cast<unsigned char>(word & 0xFF);
        shifted = (word >> 8) != 0;
        isCode = true;
    } else if (ch == 22) {
        ch = 76;
        isCode = true;
    }
}

std::string TLineEditor::ReadLine(std::string_view prompt, bool chooseOnEnter, bool keepInHistory)
{
    prompt_ = prompt;
    chooseOnEnter_ = chooseOnEnter;
    Begin();
    if (typeAheadPosition_ >= typeAhead_.size() && !ConsoleKeyPressed())
        FeedScriptLine();
    Step step = Step::Continue;
    while (step == Step::Continue) {
        unsigned char ch = 0;
        bool isCode = false;
        bool shifted = false;
        NextInput(ch, isCode, shifted);
        step = isCode ? HandleCode(ch, shifted) : HandleCharacter(ch);
        if (step == Step::Continue)
            GotoIndex(caret_);
    }
    if (step == Step::Return)
        return line_;
    // Highlighting goes and the cursor moves to the end before the line break, so that output
    // starts below the whole text even when it wraps.
    SetSelection(false, 0, 0);
    caret_ = End();
    GotoIndex(caret_);
    ConsoleWrite("\r\n");
    if (line_.empty())
        return line_;
    if (ConsoleHost().workspaceModified)
        ConsoleHost().workspaceModified();
    StoreForRecall();
    if (keepInHistory)
        AppendHistory(line_);
    if (ConsoleHost().extensionsHistoryLine)
        ConsoleHost().extensionsHistoryLine(line_);
    return line_;
}

void TLineEditor::ClearTypeAhead()
{
    typeAhead_.clear();
    typeAheadPosition_ = 0;
}

void TLineEditor::RestartInputLine()
{
    // Takes the cursor's cell as the start of an empty line and draws nothing. With both columns
    // equal, a silent command 31 finds no prompt to wipe.
    promptColumn_ = inputColumn_ = ConsoleWhereX();
    inputRow_ = ConsoleWhereY();
    line_.clear();
    caret_ = 1;
    anchor_ = 1;
    selectionOn_ = false;
    selectionStart_ = selectionEnd_ = 0;
}

}  // namespace kestrando
