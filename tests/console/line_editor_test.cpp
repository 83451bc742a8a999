/*
 * Drives the line editor with keys, mouse groups and the clipboard, and compares the line it
 * returns. The input is mostly prepared first, and then Read runs the editor until something ends
 * the line: Enter, a pasted line end, character 29 or 31, or a pending error. Besides the result,
 * the tests look at the echo in the window, the recall buffer inside the editor and the global
 * history text, which are kept by different rules.
 */
#include "console_fixture.h"

#include "console/history.h"
#include "console/line_editor.h"
#include "interpreter/host/console_service.h"

#include <QClipboard>
#include <QGuiApplication>

#include <functional>
#include <string>
#include <vector>

namespace kestrando {

namespace {

// The history is global and would carry lines from one test into the next, so it is emptied here.
// The editor is a member and starts fresh with each test.
class LineEditorTest : public ConsoleFixture {
public:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        HistoryBuffer.clear();
    }

    // Input that ends the line has to be posted or queued before this call, as no one types while
    // it runs.
    std::string Read(bool keepInHistory = true) { return editor.ReadLine("? ", false, keepInHistory); }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { PostKey(key, modifiers); }
    // Takes small letters: 'k' is 10 after 'a' and gives Key_K.
    void Ctrl(char letter) { PostKey(Qt::Key_A + (letter - 'a'), Qt::ControlModifier); }
    void Enter() { PostKey(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")); }
    void Repeat(int n, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        for (int i = 0; i < n; ++i)
            Key(key, modifiers);
    }

    TLineEditor editor;
};

TEST_F(LineEditorTest, EditingKeys)
{
    const auto shift = Qt::ShiftModifier;
    const auto ctrl = Qt::ControlModifier;
    struct Case {
        const char* name;
        std::function<void(LineEditorTest&)> keys;
        std::string line;
    };
    // Ctrl+T removes the word at the caret with the blanks after it: in "print 1 2" Home and
    // Ctrl+Right lead to the 1, and "1 " goes. Brackets end words like blanks do, so two Ctrl+Left
    // from the end of "repeat 4 [fd 10]" stop at 10 and then at fd. Left during a selection still
    // moves: with "d" selected the caret is before d, and Left puts it before c.
    const Case cases[] = {
        {"typed", [](auto& t) { t.PostText("fd 100"); }, "fd 100"},
        {"insert after Left",
         [](auto& t) {
             t.PostText("ac");
             t.Key(Qt::Key_Left);
             t.PostText("b");
         },
         "abc"},
        {"backspace",
         [](auto& t) {
             t.PostText("abcd");
             t.Key(Qt::Key_Backspace);
             t.Key(Qt::Key_Backspace);
             t.PostText("x");
         },
         "abx"},
        {"delete at home",
         [](auto& t) {
             t.PostText("abc");
             t.Key(Qt::Key_Home);
             t.Key(Qt::Key_Delete);
         },
         "bc"},
        {"escape clears",
         [](auto& t) {
             t.PostText("abc");
             t.Key(Qt::Key_Escape);
             t.PostText("de");
         },
         "de"},
        {"Ctrl+K cuts the rest",
         [](auto& t) {
             t.PostText("abcdef");
             t.Repeat(3, Qt::Key_Left);
             t.Ctrl('k');
         },
         "abc"},
        {"Ctrl+Right then Ctrl+T",
         [](auto& t) {
             t.PostText("print 1 2");
             t.Key(Qt::Key_Home);
             t.Key(Qt::Key_Right, Qt::ControlModifier);
             t.Ctrl('t');
         },
         "print 2"},
        {"Ctrl+Left twice then Ctrl+T",
         [ctrl](auto& t) {
             t.PostText("fd 100 rt 90");
             t.Repeat(2, Qt::Key_Left, ctrl);
             t.Ctrl('t');
         },
         "fd 100 90"},
        {"Ctrl+Left over delimiters",
         [ctrl](auto& t) {
             t.PostText("repeat 4 [fd 10]");
             t.Repeat(2, Qt::Key_Left, ctrl);
             t.PostText("x");
         },
         "repeat 4 [xfd 10]"},
        {"Ctrl+T on the last word",
         [ctrl](auto& t) {
             t.PostText("fd 100  ");
             t.Key(Qt::Key_Left, ctrl);
             t.Ctrl('t');
         },
         "fd "},
        {"Ctrl+T at the end",
         [](auto& t) {
             t.PostText("abc");
             t.Ctrl('t');
         },
         "abc"},
        {"Shift+Home selects, typing replaces",
         [shift](auto& t) {
             t.PostText("hello");
             t.Key(Qt::Key_Home, shift);
             t.PostText("x");
         },
         "x"},
        {"Shift+Left then Backspace",
         [shift](auto& t) {
             t.PostText("abcd");
             t.Repeat(2, Qt::Key_Left, shift);
             t.Key(Qt::Key_Backspace);
         },
         "ab"},
        {"Left ends a selection",
         [shift](auto& t) {
             t.PostText("abcd");
             t.Key(Qt::Key_Left, shift);
             t.Key(Qt::Key_Left);
             t.PostText("x");
         },
         "abxcd"},
    };
    for (const auto& c : cases) {
        c.keys(*this);
        Enter();
        EXPECT_EQ(Read(), c.line) << c.name;
        EXPECT_FALSE(editor.HasSelection()) << c.name;
    }
}

TEST_F(LineEditorTest, TheLineIsEchoedAfterThePrompt)
{
    window->WriteChars("x");
    PostText("print 3");
    Enter();
    EXPECT_EQ(Read(), "print 3");
    // The prompt starts where the cursor stands, here behind the "x", and does not move to a new
    // row first.
    EXPECT_EQ(window->RowText(0), "x? print 3");
    EXPECT_EQ(window->WhereX(), 1);
    EXPECT_EQ(window->WhereY(), 2);
}

TEST_F(LineEditorTest, ShiftDeleteCutsAndShiftInsertPastes)
{
    QGuiApplication::clipboard()->clear();
    PostText("hello world");
    // Five steps back put the caret before "world", so Shift+Home selects "hello " with its blank.
    Repeat(5, Qt::Key_Left);
    Key(Qt::Key_Home, Qt::ShiftModifier);
    Key(Qt::Key_Delete, Qt::ShiftModifier);
    Key(Qt::Key_End);
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    Enter();
    EXPECT_EQ(Read(), "worldhello ");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("hello "));
}

TEST_F(LineEditorTest, CtrlInsertCopiesTheSelection)
{
    PostText("abc");
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Insert, Qt::ControlModifier);
    Enter();
    EXPECT_EQ(Read(), "abc");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("c"));
}

TEST_F(LineEditorTest, PastedLinesRunOneByOne)
{
    struct Case {
        const char* name;
        QString clipboard;
        std::vector<std::string> lines;
    };
    // The mark at the start of a pasted line is removed but the blank after it stays, hence " fd
    // 100". The empty line between the two is skipped and does not come back as an empty result.
    const Case cases[] = {
        {"prompt marks and an empty line", "? fd 100\r\n\r\n? rt 90\r\n", {" fd 100", " rt 90"}},
        {"system line ends", "> to sq\nend\n", {" to sq", "end"}},
        {"a tab becomes a blank", "fd\t100\n", {"fd 100"}},
        {"control characters are dropped", QString("pr\x01int 1\n"), {"print 1"}},
    };
    for (const auto& c : cases) {
        QGuiApplication::clipboard()->setText(c.clipboard);
        Key(Qt::Key_Insert, Qt::ShiftModifier);
        for (const auto& line : c.lines)
            EXPECT_EQ(Read(), line) << c.name;
        // Makes sure that the paste left nothing over that would turn up in the next case.
        EXPECT_FALSE(window->KeyPressed()) << c.name;
    }
}

TEST_F(LineEditorTest, ClearTypeAheadDropsThePastedLines)
{
    QGuiApplication::clipboard()->setText("one\ntwo\n");
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Read(), "one");
    // "two" is still waiting at this point and would otherwise be returned before "three".
    editor.ClearTypeAhead();
    PostText("three");
    Enter();
    EXPECT_EQ(Read(), "three");
}

TEST_F(LineEditorTest, RecallWalksTheStoredLines)
{
    Key(Qt::Key_Up);
    Enter();
    EXPECT_EQ(Read(), "") << "nothing stored yet";
    const auto enterLines = [this] {
        for (const char* line : {"a", "a", "b"}) {
            PostText(line);
            Enter();
            Read();
        }
    };
    enterLines();
    // The length is given because the stored lines end in zero characters, where a plain literal
    // would stop. The empty line read above is in neither buffer.
    EXPECT_EQ(editor.RecallBuffer(), std::string("a\0b\0", 4)) << "a duplicate of the newest is not stored";
    EXPECT_EQ(HistoryBuffer, "a\r\na\r\nb\r\n") << "the history keeps every line";

    struct Case {
        const char* name;
        std::vector<int> keys;
        std::string line;
    };
    const Case cases[] = {
        {"Up", {Qt::Key_Up}, "b"},
        {"Up Up", {Qt::Key_Up, Qt::Key_Up}, "a"},
        {"Up past the oldest", {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}, "a"},
        {"Up Up Down", {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down}, "b"},
        {"Down past the newest", {Qt::Key_Up, Qt::Key_Down}, ""},
    };
    for (const auto& c : cases) {
        // A new editor has no recalled lines, so a case starts with "a" and "b" stored and nothing
        // from the case before.
        editor = TLineEditor{};
        enterLines();
        for (const int key : c.keys)
            Key(key);
        Enter();
        // Up stays on the oldest line when there is no older one, while Down from the newest gives
        // an empty line.
        EXPECT_EQ(Read(false), c.line) << c.name;
    }
}

TEST_F(LineEditorTest, CharacterThirtyOneRunsTheCommandLine)
{
    CommandLineText = "print 5";
    window->QueueChar(31);
    EXPECT_EQ(Read(), "print 5");
    EXPECT_EQ(window->RowText(0), "? print 5");
    EXPECT_EQ(HistoryBuffer, "print 5\r\n");

    // The zero at the end makes the command line silent: it is returned without the zero and goes
    // into neither the echo, the history nor the recall buffer.
    CommandLineText = std::string("cs\0", 3);
    window->ClrScr();
    PostText("ab");
    window->TypeText("");
    // Moves the posted letters into the window's queue now. The 31 is queued directly and would
    // otherwise get ahead of them.
    QCoreApplication::processEvents();
    window->QueueChar(31);
    EXPECT_EQ(Read(), "cs");
    EXPECT_EQ(window->RowText(0), "") << "a silent line clears the prompt and echoes nothing";
    EXPECT_EQ(HistoryBuffer, "print 5\r\n");
    EXPECT_EQ(editor.RecallBuffer(), std::string("print 5\0", 8));
}

TEST_F(LineEditorTest, CharacterTwentyNineReturnsAnEmptyLineSilently)
{
    PostText("abc");
    window->QueueChar(29);
    QCoreApplication::processEvents();
    EXPECT_EQ(Read(), "");
    // Enter would have put the cursor on row 2.
    EXPECT_EQ(window->WhereY(), 1) << "no new line";
}

TEST_F(LineEditorTest, RestartInputLineDropsCaretAndSelection)
{
    PostText("hello");
    Key(Qt::Key_Home, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    window->QueueChar(29);
    Read();
    // A line ended by 29 keeps its selection, unlike one ended by Enter, so there is something for
    // RestartInputLine to drop.
    ASSERT_TRUE(editor.HasSelection());
    window->ClrScr();
    editor.RestartInputLine();
    EXPECT_FALSE(editor.HasSelection());
}

TEST_F(LineEditorTest, APendingErrorEndsTheLineWithWhatWasTyped)
{
    PostText("fd");
    // The letters must be waiting as words before the error is set: waiting words are still read,
    // and then the error acts as the carriage return.
    QCoreApplication::processEvents();
    ErrorCode = 25;
    EXPECT_EQ(Read(), "fd");
    EXPECT_EQ(ErrorCode, 25);
}

TEST_F(LineEditorTest, ALineOfOneRowWidthMovesTheCaretToTheNextRow)
{
    const int columns = window->Columns();
    window->GotoXY(1, window->Rows());
    window->TypeText(std::string(columns - 2, 'w') + "\r");
    EXPECT_EQ(Read(), std::string(columns - 2, 'w'));
    // The prompt's 2 characters and the line fill the last row exactly. The wrap scrolls it up
    // once and the end of the line scrolls it again, from row index Rows() - 1 to Rows() - 3.
    EXPECT_EQ(window->RowText(window->Rows() - 3), "? " + std::string(columns - 2, 'w'));
    EXPECT_EQ(window->WhereY(), window->Rows());
}

TEST_F(LineEditorTest, MouseClicksPlaceTheCaretAndDoubleClicksSelectWords)
{
    PostText("fd 100 rt 90");
    QCoreApplication::processEvents();
    // "? " takes columns 1 and 2; index i of the line is in column i + 2.
    window->QueueEvent(3, 0, 132, 256 + 6);
    window->QueueChar('x');
    Enter();
    EXPECT_EQ(Read(), "fd x rt 90");

    PostText("ab cd");
    QCoreApplication::processEvents();
    // The second line is read on row 2. Column 4 is the "b", and the caret goes before it.
    window->QueueEvent(3, 0, 129, 2 * 256 + 4);
    window->QueueChar('z');
    Enter();
    EXPECT_EQ(Read(), "azb cd");

    PostText("ab cd");
    QCoreApplication::processEvents();
    window->QueueEvent(3, 0, 133, 3 * 256 + 3);
    window->QueueChar('q');
    Enter();
    EXPECT_EQ(Read(), "q") << "Ctrl+click selects the whole line";
}

TEST(History, KeepsTheNewestLinesInAThousandCharacters)
{
    HistoryBuffer.clear();
    AppendHistory(std::string(500, 'a'));
    AppendHistory(std::string(400, 'b'));
    AppendHistory(std::string(200, 'c'));
    // With two characters for a line end the three lines need 502 + 402 + 202 = 1106, over the
    // 1000 allowed. The oldest goes as a whole, not just the 106 characters too many.
    EXPECT_EQ(HistoryBuffer, std::string(400, 'b') + "\r\n" + std::string(200, 'c') + "\r\n");
    AppendHistory(std::string(1200, 'd'));
    // A line too long by itself is cut to 998 characters, which leaves room for its line end.
    EXPECT_EQ(HistoryBuffer, std::string(998, 'd') + "\r\n");
    EXPECT_EQ(HistoryBuffer.size(), 1000u);
}

}  // namespace

}  // namespace kestrando
