// The console service over the text window: the interpreter's reads, writes and clipboard.
#include "console/console_host.h"
#include "console/console_window.h"
#include "console/line_editor.h"
#include "interpreter/host/console_service.h"
#include "platform/code_page.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

namespace kestrando {

namespace {

// Clipboard text uses CR-LF line ends inside the program.
std::string ToProgramLineEnds(const QString& text)
{
    QString normal = text;
    // Line ends are first reduced to LF and then widened, so that text which already has CR-LF
    // does not end up with CR-CR-LF. Text with either kind of line end comes out the same.
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return QStringToCodePage(normal);
}

QString ToSystemLineEnds(std::string_view text)
{
    QString result = CodePageToQString(text);
    // A CR or LF that stands alone is kept as it is.
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return result;
}

// Passes the interpreter's console calls to the window that ConsoleWindowPtr names at the moment
// of the call. It has no state of its own, so one object serves whichever window is connected.
// Without a window output is dropped and queries answer fixed values; the line editor, clipboard
// and message calls don't look at the pointer here.
class TWindowConsoleService final : public TConsoleService {
public:
    // The window's own ReadKey also answers 255 when it is not ready, so both cases look alike to
    // the reader.
    uint16_t ReadKeyCode() override { return ConsoleWindowPtr ? ConsoleWindowPtr->ReadKey() : 255; }
    bool KeyPressed() override { return ConsoleWindowPtr && ConsoleWindowPtr->KeyPressed(); }
    void DropMouseRest() override
    {
        if (ConsoleWindowPtr)
            ConsoleWindowPtr->DropMouseRest();
    }
    void ClearText() override
    {
        if (ConsoleWindowPtr)
            ConsoleWindowPtr->ClrScr();
    }
    void GotoXY(int column, int row) override
    {
        if (ConsoleWindowPtr)
            ConsoleWindowPtr->GotoXY(column, row);
    }
    // Positions count from 1, so a missing window reports the top left cell. Its Columns and Rows
    // are 0, which a caller has to test before dividing by them.
    int WhereX() const override { return ConsoleWindowPtr ? ConsoleWindowPtr->WhereX() : 1; }
    int WhereY() const override { return ConsoleWindowPtr ? ConsoleWindowPtr->WhereY() : 1; }
    int Columns() const override { return ConsoleWindowPtr ? ConsoleWindowPtr->Columns() : 0; }
    int Rows() const override { return ConsoleWindowPtr ? ConsoleWindowPtr->Rows() : 0; }
    void SetTextAttr(uint8_t attribute) override
    {
        if (ConsoleWindowPtr)
            ConsoleWindowPtr->SetTextAttr(attribute);
    }
    // 0xF0 means text colour 0 on background 15.
    uint8_t GetTextAttr() const override { return ConsoleWindowPtr ? ConsoleWindowPtr->GetTextAttr() : 0xF0; }
    void HighlightOn() override
    {
        if (ConsoleWindowPtr)
            ConsoleWindowPtr->HighlightOn();
    }
    void HighlightOff() override
    {
        if (ConsoleWindowPtr)
            ConsoleWindowPtr->HighlightOff();
    }
    void Write(std::string_view text) override
    {
        if (ConsoleWindowPtr)
            ConsoleWindowPtr->WriteChars(text);
    }
    std::string ReadLine(std::size_t size) override
    {
        // Even the empty answer ends in CR-LF, as the lines of the window's ReadLine do.
        return ConsoleWindowPtr ? ConsoleWindowPtr->ReadLine(size) : std::string("\r\n");
    }
    std::string ReadLineEditor(std::string_view prompt, bool chooseOnEnter, bool keepInHistory) override
    {
        return LineEditor().ReadLine(prompt, chooseOnEnter, keepInHistory);
    }
    void ClearTypeAhead() override { LineEditor().ClearTypeAhead(); }
    void RestartInputLine() override { LineEditor().RestartInputLine(); }
    bool LineEditorHasSelection() const override { return LineEditor().HasSelection(); }
    std::string GetClipboardText(std::size_t size) override
    {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard)
            return {};
        std::string text = ToProgramLineEnds(clipboard->text());
        // Cut after the conversion, so size counts bytes in the program's form, where a line end
        // takes two. The cut may fall between CR and LF.
        if (text.size() > size)
            text.resize(size);
        return text;
    }
    bool PutClipboardText(std::string_view text) override
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard)
            return false;
        clipboard->setText(ToSystemLineEnds(text));
        return true;
    }
    void PumpMessages() override { HostPumpMessages(); }
    void WaitForMessages() override { HostWaitMessages(); }
};

// Static, because its address is handed out and has to stay valid while a window is connected.
TWindowConsoleService WindowConsoleService;

}  // namespace

void ConnectConsoleWindow(TConsoleWindow* window)
{
    // The pointer is set before the service is installed, so that a call through the service
    // already finds the window. Null disconnects both, which the window's destructor uses.
    ConsoleWindowPtr = window;
    InstallConsoleService(window ? &WindowConsoleService : nullptr);
}

}  // namespace kestrando
