#pragma once

// The command-line editor: reads one line at the prompt in the text window, with editing,
// selection, the clipboard, recall of earlier lines and pasted text that runs line by line.

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrando {

// The instruction that another window runs by sending the text window the character 31; a
// final zero byte runs it silently.
extern std::string CommandLineText;

class TLineEditor {
public:
    static constexpr std::size_t RecallSize = 10000;
    static constexpr std::size_t TypeAheadSize = 9999;
    static constexpr int LastTypedEnd = 9997;

    std::string ReadLine(std::string_view prompt, bool chooseOnEnter, bool keepInHistory);
    void ClearTypeAhead();
    void RestartInputLine();
    bool HasSelection() const { return selectionOn_; }
    // The stored lines for recall, each followed by a zero byte, oldest first.
    const std::string& RecallBuffer() const { return recall_; }

private:
    enum class Step { Continue, Enter, Return };
    enum class Chooser { Word, Menu, Enter };
    struct Cell {
        int column;
        int row;
    };

    void Begin();
    Step HandleCharacter(unsigned char ch);
    Step HandleCode(unsigned char code, bool shifted);
    void NextInput(unsigned char& ch, bool& isCode, bool& shifted);

    char At(int index) const { return index >= 1 && index < End() ? line_[index - 1] : '\0'; }
    int End() const { return static_cast<int>(line_.size()) + 1; }
    Cell CellOf(int index) const;
    void GotoIndex(int index) const;
    void WriteFrom(int from);
    void Blank(int count);
    void FollowScroll(int index);
    void SetSelection(bool on, int start, int end);
    void ShiftSelection(int previousCaret, bool shifted);
    void DeleteSelection();
    void DeleteRange(int from, int to);
    void InsertText(int at, std::string_view text);
    void ClearLine();
    void TypeCharacter(unsigned char ch);
    void RecallPrevious();
    void RecallNext();
    void StoreForRecall();
    void Paste();
    bool IndexAtCell(unsigned cellWord, int& index) const;
    bool PlaceCaretAtCell(unsigned cellWord, bool shifted);
    void SelectWords(int pointer);
    int WordStartBefore(int index) const;
    void ShowHelp();
    Step RunChooser(Chooser kind, bool& answer);
    Step RunCommandLine();

    std::string prompt_;
    std::string line_;
    int caret_ = 1;
    int promptColumn_ = 1;
    int inputColumn_ = 1;
    int inputRow_ = 1;
    bool chooseOnEnter_ = false;
    bool selectionOn_ = false;
    int selectionStart_ = 0;
    int selectionEnd_ = 0;
    int anchor_ = 1;
    std::string recall_;
    std::size_t recallPosition_ = 0;
    std::size_t lastLineStart_ = 0;
    std::string typeAhead_;
    std::size_t typeAheadPosition_ = 0;
};

TLineEditor& LineEditor();

}  // namespace kestrando
