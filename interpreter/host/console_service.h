#pragma once

// The text window as the interpreter sees it: plain procedures that forward to the console
// installed at start. Text is Windows-1252. Without an installed console every operation
// behaves as for a text window that is not ready: keys read as 255, nothing is waiting,
// output is dropped.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrando {

struct TConsoleService {
    virtual ~TConsoleService() = default;

    // The next event word; waits while pumping; 13 when an error is pending and none waits.
    virtual uint16_t ReadKeyCode() = 0;
    // Pumps every pending message, then true when an event word waits.
    virtual bool KeyPressed() = 0;
    // Drops the words left of a mouse event whose first words were read.
    virtual void DropMouseRest() = 0;

    virtual void ClearText() = 0;
    virtual void GotoXY(int column, int row) = 0;
    virtual int WhereX() const = 0;
    virtual int WhereY() const = 0;
    virtual int Columns() const = 0;
    virtual int Rows() const = 0;
    virtual void SetTextAttr(uint8_t attribute) = 0;
    virtual uint8_t GetTextAttr() const = 0;
    virtual void HighlightOn() = 0;
    virtual void HighlightOff() = 0;

    // The standard output and input devices of the text window.
    virtual void Write(std::string_view text) = 0;
    virtual std::string ReadLine(std::size_t size) = 0;

    // The command-line editor.
    virtual std::string ReadLineEditor(std::string_view prompt, bool chooseOnEnter, bool keepInHistory) = 0;
    virtual void ClearTypeAhead() = 0;
    virtual void RestartInputLine() = 0;
    virtual bool LineEditorHasSelection() const = 0;

    virtual std::string GetClipboardText(std::size_t size) = 0;
    virtual bool PutClipboardText(std::string_view text) = 0;

    // Dispatches every pending message; waits for at least one.
    virtual void PumpMessages() = 0;
    virtual void WaitForMessages() = 0;
};

// Installs the console (nullptr removes it).
void InstallConsoleService(TConsoleService* service);
TConsoleService* InstalledConsoleService();

uint8_t ConsoleReadKey();
uint16_t ConsoleReadKeyCode();
bool ConsoleKeyPressed();
void ConsoleDropMouseRest();

void cleartext();
void ConsoleGotoXY(int column, int row);
int ConsoleWhereX();
int ConsoleWhereY();
int ConsoleColumns();
int ConsoleRows();
void ConsoleSetTextAttr(uint8_t attribute);
uint8_t ConsoleGetTextAttr();
void ConsoleHighlightOn();
void ConsoleHighlightOff();

void ConsoleWrite(std::string_view text);
// A line read with the window's simple line input, ending with CR and LF.
std::string ConsoleReadLine(std::size_t size);

// Reads one line at the prompt; the line without its end.
std::string ReadLineEditor(std::string_view prompt, bool chooseOnEnter, bool keepInHistory);
void ClearTypeAhead();
void RestartInputLine();
bool LineEditorHasSelection();

// At most size characters of the clipboard text (empty when there is none).
void GetClipboardText(std::string& text, std::size_t size);
bool PutClipboardText(std::string_view text);

// The pump and the wait that the console offers to long operations.
void ConsolePumpMessages();
void ConsoleWaitForMessages();

}  // namespace kestrando
