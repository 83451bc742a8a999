/*
 * Forwards each console call to the one installed service object, or answers with a fixed
 * substitute when there is none. The pointer is the only state, so callers need no check of their
 * own, and a service can be installed, replaced or removed between calls.
 */
#include "interpreter/host/console_service.h"

namespace kestrando {

namespace {

TConsoleService* Service = nullptr;

constexpr uint16_t NotReadyKey = 255;

}  // namespace

// Only the pointer is stored: the previous service is not deleted, and the new one must outlive
// its installation.
void InstallConsoleService(TConsoleService* service) { Service = service; }
TConsoleService* InstalledConsoleService() { return Service; }

uint16_t ConsoleReadKeyCode() { return Service ? Service->ReadKeyCode() : NotReadyKey; }
// Keeps the low byte, so 0x0141 is read as 0x41 and the upper byte is lost; the substitute 255
// comes through unchanged.
uint8_t ConsoleReadKey() { return static_cast<uint8_t>(ConsoleReadKeyCode() & 0xFF); }
bool ConsoleKeyPressed() { return Service && Service->KeyPressed(); }
void ConsoleDropMouseRest()
{
    if (Service)
        Service->DropMouseRest();
}

void cleartext()
{
    if (Service)
        Service->ClearText();
}
void ConsoleGotoXY(int column, int row)
{
    if (Service)
        Service->GotoXY(column, row);
}
int ConsoleWhereX() { return Service ? Service->WhereX() : 1; }
int ConsoleWhereY() { return Service ? Service->WhereY() : 1; }
// Without a console the size is 0 by 0 although the cursor reports 1, 1, so code that divides by
// the width has to allow for zero.
int ConsoleColumns() { return Service ? Service->Columns() : 0; }
int ConsoleRows() { return Service ? Service->Rows() : 0; }
void ConsoleSetTextAttr(uint8_t attribute)
{
    if (Service)
        Service->SetTextAttr(attribute);
}
uint8_t ConsoleGetTextAttr() { return Service ? Service->GetTextAttr() : 0xF0; }
void ConsoleHighlightOn()
{
    if (Service)
        Service->HighlightOn();
}
void ConsoleHighlightOff()
{
    if (Service)
        Service->HighlightOff();
}

void ConsoleWrite(std::string_view text)
{
    if (Service)
        Service->Write(text);
}
// The substitute is an empty line that still has the CR and LF callers expect at the end.
std::string ConsoleReadLine(std::size_t size) { return Service ? Service->ReadLine(size) : std::string("\r\n"); }

std::string ReadLineEditor(std::string_view prompt, bool chooseOnEnter, bool keepInHistory)
{
    return Service ? Service->ReadLineEditor(prompt, chooseOnEnter, keepInHistory) : std::string();
}
void ClearTypeAhead()
{
    if (Service)
        Service->ClearTypeAhead();
}
void RestartInputLine()
{
    if (Service)
        Service->RestartInputLine();
}
bool LineEditorHasSelection() { return Service && Service->LineEditorHasSelection(); }

void GetClipboardText(std::string& text, std::size_t size)
{
    text = Service ? Service->GetClipboardText(size) : std::string();
}
bool PutClipboardText(std::string_view text) { return Service && Service->PutClipboardText(text); }

void ConsolePumpMessages()
{
    if (Service)
        Service->PumpMessages();
}
void ConsoleWaitForMessages()
{
    if (Service)
        Service->WaitForMessages();
}

}  // namespace kestrando
