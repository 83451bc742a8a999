/*
 * Edits the variable of a box in a small frameless window laid over the box. BoxEditModal lays the
 * value out as text, loads it into a TBoxEditor, disables the other windows and pumps messages
 * until the editor has closed. Closing runs through closeEvent, which reads changed text back by
 * the box's kind and stores it, or keeps the editor open when the text cannot be read.
 * EditVariableInBox reaches the same editor from a variable's name.
 */
#include "graphics/boxes/box_editor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <string>
#include <vector>

#include "console/script_input.h"
#include "editor/source_editor.h"
#include "graphics/box_mouse.h"
#include "graphics/boxes/box_font.h"
#include "graphics/boxes/box_layout.h"
#include "graphics/boxes/box_turtles.h"
#include "graphics/boxes/slider_interaction.h"
#include "graphics/graph_window.h"
#include "graphics/sprite_compositor.h"
#include "graphics/turtle_list.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/evaluator/error_report.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/host/console_service.h"
#include "interpreter/output/output_channels.h"
#include "interpreter/reader/reader.h"
#include "interpreter/reader/tokenizer.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/workspace/procedure_listing.h"
#include "platform/code_page.h"
#include "platform/raster_font.h"
#include "texts/ui_strings.h"
#include "windows/exec_dialog.h"
#include "windows/yes_no_dialogs.h"

namespace kestrando {

namespace {

constexpr uint8_t ReadErrorKind = 6;
constexpr uint8_t CloseOnEnterKind = 3;
constexpr uint16_t LoadFailedTitle = 50;
constexpr uint16_t LoadFailedText = 51;

// The items of the editor's system menu: the system commands and their message texts.
constexpr int MoveCommand = 0xF010;
constexpr int SizeCommand = 0xF000;
constexpr int CloseCommand = 0xF060;
struct TSystemMenuItem {
    int Command;
    uint16_t Text;
};
// The command numbers serve twice: as the data of the menu entries and as the Control value of an
// automatic answer.
constexpr TSystemMenuItem SystemMenuItems[] = {{MoveCommand, 54}, {SizeCommand, 55}, {CloseCommand, 58}};

const QColor CaptionColour(0, 0, 128);

// The editor's own caption in the place of the box's title bar: the name on the active
// caption colour, the system-menu button at its left, the minimise button at its right.
// Dragging it moves the editor.
class TBoxCaption final : public QWidget {
public:
    TBoxCaption(QWidget* editor, const std::string& name) : QWidget(editor), name_(CodePageToQString(name))
    {
        systemButton_ = Button(QStringLiteral("-"));
        minimiseButton_ = Button(QStringLiteral("_"));
    }

    QToolButton* SystemButton() const { return systemButton_; }
    QToolButton* MinimiseButton() const { return minimiseButton_; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // Square buttons with a margin of one pixel: a caption 17 high and 80 wide gives side 15,
        // and the right button starts at 64 and ends at 78.
        const int side = height() - 2;
        systemButton_->setGeometry(1, 1, side, side);
        minimiseButton_->setGeometry(width() - side - 1, 1, side, side);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), CaptionColour);
        painter.setPen(Qt::white);
        // Inset by the caption's height on both sides, which keeps the name clear of the two
        // buttons.
        painter.drawText(rect().adjusted(height(), 0, -height(), 0), Qt::AlignCenter, name_);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // The window system carries out the move, so a native window must exist; windowHandle is
        // null before that.
        if (event->button() == Qt::LeftButton && window()->windowHandle())
            window()->windowHandle()->startSystemMove();
    }

private:
    QToolButton* Button(const QString& text)
    {
        auto* button = new QToolButton(this);
        button->setText(text);
        // Without this a click on a button would take the keyboard focus from the text.
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    }

    QString name_;
    QToolButton* systemButton_;
    QToolButton* minimiseButton_;
};

// The reader mode of each kind's text: Logo tokens for the show form, plain
// words for the unwrapped and print forms, one word for a slider.
uint8_t ReaderMode(uint8_t kind)
{
    return kind == 1 ? LogoTokens : kind == SliderBoxKind ? PlainOneWordTokens : PlainWordsTokens;
}

// The value of a line box: each line one item, a final line end an empty last item.
TValue ReadLines(std::string_view text)
{
    LocalRoot items = Nil;
    for (size_t start = 0; start < text.size();) {
        // Lines end at a carriage return, and a line feed after it is skipped: "a b\r\nc" gives
        // [[a b] [c]].
        const size_t end = std::min(text.find('\r', start), text.size());
        TokenizerMode = 2;
        LocalRoot line = NilToEmptyList(ParseBuffer(text.substr(start, end - start)));
        if (ErrorCode != 0)
            return Nil;
        items = Cons(0, line, items);
        start = end + 1;
        if (start < text.size() && text[start] == '\n')
            ++start;
        // The text ended in a line end, so one more empty line follows it: "a\r\n" gives [[a] []].
        if (start == text.size() && end != text.size())
            items = Cons(0, EmptyList, items);
    }
    // Cons puts each line in front, so the list is built backwards and turned round here. An empty
    // text gives the empty list.
    return NilToEmptyList(ReversedCopy(items));
}

TValue ReadText(std::string text, uint8_t kind)
{
    // Line breaks are replaced so that the reader gets the text as a single line: "a\r\nb" becomes
    // a, a space, the character 1 and b.
    for (char& c : text)
        c = c == '\r' ? ' ' : c == '\n' ? '\x01' : c;
    TokenizerMode = ReaderMode(kind);
    LocalRoot list = ParseBuffer(text);
    if (ErrorCode != 0)
        return Nil;
    if (list == Nil || IsEmptyList(list))
        return MakeWord("");
    // A single item is answered bare and several as a list, so "12" gives the word 12 and "12 13"
    // a list of two. An empty text gives the empty word.
    if (Cell(list).Rest == Nil)
        return Cell(list).First;
    return list;
}

// The editor window of one box. BoxEditModal waits for open_ to become false and answers stored_;
// discard_ makes closeEvent skip the storing.
class TBoxEditor final : public TSourceEditor {
public:
    TBoxEditor(QWidget* parent, uint8_t kind, int firstLine, std::string name)
        : TSourceEditor(parent, firstLine, false, TFont::SystemFixed().Face()), kind_(kind), name_(std::move(name))
    {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        Text().Kind = kind == 2 ? BeepOnEnterKind : kind == 3 || kind == SliderBoxKind ? CloseOnEnterKind : FramedKind;
        EscapePressed = [this] {
            // Must be set before close, since closeEvent runs within that call and reads it.
            discard_ = true;
            close();
        };
        caption_ = new TBoxCaption(this, name_);
        // Leaves a strip above the text for the caption, of the same height that resizeEvent gives
        // it.
        setViewportMargins(0, BoxFont().TitleHeight + 1, 0, 0);
        connect(caption_->SystemButton(), &QToolButton::clicked, this, [this] { SystemMenu(); });
        connect(caption_->MinimiseButton(), &QToolButton::clicked, this, [this] { close(); });
    }

    bool Load(std::string_view text)
    {
        if (!Clear() || !AppendText(text) || !FinishText(false))
            return false;
        // Loading the text must not count as a change, or closing an untouched editor would read
        // and store the value again.
        Text().ClearModified();
        if (kind_ == SliderBoxKind)
            Text().SetSelection(1, Text().TextLength() + 1);
        else
            GoToInitialLine(false);
        return true;
    }

    bool Open() const { return open_; }
    bool Stored() const { return stored_; }

    // Move, Size and Close, from the caption's button or Alt+Space.
    void SystemMenu()
    {
        QMenu menu(this);
        for (const TSystemMenuItem& item : SystemMenuItems) {
            if (item.Command == CloseCommand)
                menu.addSeparator();
            menu.addAction(CodePageToQString(MessageText(item.Text)))->setData(item.Command);
        }
        int command = 0;
        if (DialogsAnsweredAutomatically()) {
            // An automatic answer takes the place of the menu, which would otherwise wait for a
            // user. An answer that matches no entry leaves the command 0, and nothing happens.
            const std::optional<TDialogAnswer> answer = TakeDialogAnswer(TDialogAnswer::Popup);
            for (const TSystemMenuItem& item : SystemMenuItems)
                if (answer && answer->Control == item.Command)
                    command = item.Command;
        } else if (const QAction* chosen = menu.exec(mapToGlobal(caption_->geometry().bottomLeft()))) {
            command = chosen->data().toInt();
        }
        QWindow* handle = windowHandle();
        // Moving and sizing need the native window; closing does not.
        if (command == MoveCommand && handle)
            handle->startSystemMove();
        else if (command == SizeCommand && handle)
            handle->startSystemResize(Qt::RightEdge | Qt::BottomEdge);
        else if (command == CloseCommand)
            close();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_F12) {
            // Unlike Esc this leaves discard_ unset, so changed text is stored.
            close();
            return;
        }
        if (event->key() == Qt::Key_Space && event->modifiers() == Qt::AltModifier) {
            SystemMenu();
            return;
        }
        TSourceEditor::keyPressEvent(event);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        TSourceEditor::resizeEvent(event);
        caption_->setGeometry(0, 0, width(), BoxFont().TitleHeight + 1);
    }

    void changeEvent(QEvent* event) override
    {
        TSourceEditor::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange && isMinimized())
            QMetaObject::invokeMethod(this, "close", Qt::QueuedConnection);
    }

    void closeEvent(QCloseEvent* event) override
    {
        // The order matters: StoreBoxText runs only when the text was changed and is not being
        // discarded. When it fails, the close is refused and the user can correct the text.
        if (!discard_ && Text().IsModified() && !StoreBoxText()) {
            event->ignore();
            // Esc may come while the error is reported.
            QTimer::singleShot(0, this, [this] {
                if (discard_)
                    close();
                else if (open_)
                    FeedScriptDirectives();
            });
            return;
        }
        // Ends the loop in BoxEditModal, which owns the editor and reads stored_ afterwards.
        open_ = false;
        event->accept();
    }

private:
    // Reads the text back by the kind and stores it; false keeps the editor open.
    bool StoreBoxText()
    {
        std::string all = Text().WholeText();
        // Only one final line end is taken off. Of "a\r\n\r\n" one remains, and ReadLines turns it
        // into an empty last item.
        if (all.ends_with("\r\n"))
            all.resize(all.size() - 2);
        // An error from before must not be taken for one of this reading.
        ErrorCode = 0;
        if (all.size() > TextBufferLimit) {
            ShowError(EditorTextTooLarge);
            return false;
        }
        // Kinds 4 and 5 hold one item per line; the others are read as one text.
        LocalRoot value = kind_ == 4 || kind_ == 5 ? ReadLines(all) : ReadText(all, kind_);
        if (ErrorCode != 0) {
            ReportErrorInMemoryWindow(0, ReadErrorKind, 0);
            ErrorCode = 0;
            ErrorDatum = Nil;
            // Reporting may have moved the focus to another window, so the editor is brought back
            // to the front.
            raise();
            activateWindow();
            setFocus();
            return false;
        }
        SetBoxVariable(name_, value);
        stored_ = true;
        return true;
    }

    uint8_t kind_;
    std::string name_;
    TBoxCaption* caption_;
    bool open_ = true;
    bool discard_ = false;
    bool stored_ = false;
};

// True while an editor's message loop runs. That loop handles events which can ask for another
// editor, and BoxEditModal refuses those.
bool EditorOpen = false;

// Disables the visible top-level windows and enables them again when it ends.
class TDisabledWindows {
public:
    TDisabledWindows()
    {
        // Only windows that were enabled are remembered, so one that was disabled before stays so
        // afterwards. The pointers are guarded because a window may be deleted while the editor is
        // open.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isEnabled()) {
                windows_.emplace_back(w);
                w->setEnabled(false);
            }
    }
    ~TDisabledWindows()
    {
        for (const QPointer<QWidget>& w : windows_)
            if (w)
                w->setEnabled(true);
    }
    // A copy would enable the windows as soon as it ended, while the editor is still open.
    TDisabledWindows(const TDisabledWindows&) = delete;
    TDisabledWindows& operator=(const TDisabledWindows&) = delete;

private:
    std::vector<QPointer<QWidget>> windows_;
};

}  // namespace

// Each hook is tested before it is called, so any of them may stay unset.
TBoxEditorHooks BoxEditorHooks;

bool BoxEditModal(TValue symbolValue, TValue turtleValue)
{
    TGraphWindow* graph = CurrentGraphWindow();
    if (EditorOpen || !graph || turtleValue == Nil)
        return false;
    // Rooted, as both are used after calls that may allocate, and the turtle must also last until
    // it is hidden.
    LocalRoot symbol = symbolValue;
    LocalRoot turtle = turtleValue;
    const TTurtle& t = Turtle(turtle);
    const TBoxFontMetrics& f = BoxFont();
    int top = t.SpriteRect[1];
    // A box without a title bar has no room for the caption, so the editor starts higher: with its
    // top at 100 and a title height of 13, it starts at 87.
    if (t.BoxKind & BoxNoTitle)
        top -= f.TitleHeight;
    const QPoint corner = graph->PictureToScreen({t.SpriteRect[0], top});
    const uint8_t kind = t.BoxKind & BoxKindMask;
    const bool slider = kind == SliderBoxKind;
    // The edges of the rectangle are inclusive, hence the 1: from 10 to 89 is a width of 80. A
    // slider gets a fixed room of eight characters instead of its own size.
    const int width = slider ? 8 * f.CharWidth + 3 : t.SpriteRect[2] - t.SpriteRect[0] + 1;
    const int height = slider ? f.CharHeight + f.TitleHeight + 4 : t.SpriteRect[3] - top + 1;
    const std::string name = TurtleName(turtle);

    if (BoxEditorHooks.StopRunMenuTimer)
        BoxEditorHooks.StopRunMenuTimer();
    const TBoxText text = LayoutBoxText(Symbol(symbol).Value, turtle, false);
    const int firstLine = kind == 2 || kind == 3 || slider ? 0 : text.Offset;
    TBoxEditor editor(graph->window(), kind, firstLine, name);
    // No window has been hidden or disabled at this point, so a failed load can simply return.
    if (!editor.Load(text.Text)) {
        ShowNotice(graph->window(), MessageText(LoadFailedText), MessageText(LoadFailedTitle));
        return false;
    }
    const bool memoryWindowHidden = BoxEditorHooks.HideMemoryWindow && BoxEditorHooks.HideMemoryWindow();
    editor.setGeometry(corner.x(), corner.y(), width, height);
    EditorOpen = true;
    bool stored = false;
    {
        TDisabledWindows disabled;
        // Disabling the parent window disables the editor with it. Being a window of its own, the
        // editor can be enabled again alone.
        editor.setEnabled(true);
        SetTurtleShown(turtle, false);
        editor.show();
        editor.activateWindow();
        editor.setFocus();
        // The directives are fed once the loop below is running, so that they find the editor
        // shown.
        QTimer::singleShot(0, &editor, [] { FeedScriptDirectives(); });
        while (editor.Open()) {
            ConsolePumpMessages();
            // Asked again because the messages just handled may have closed the editor; waiting
            // then would block until some other message came.
            if (editor.Open())
                ConsoleWaitForMessages();
        }
        stored = editor.Stored();
        // Hidden before the block ends and the other windows are enabled, which must happen before
        // one of them is activated below.
        editor.hide();
    }
    EditorOpen = false;
    // Looked up by name again, because messages handled in the loop may have removed or replaced
    // the turtle.
    if (const TValue shown = FindBoxTurtle(name); shown != Nil)
        SetTurtleShown(shown, true);
    graph->window()->activateWindow();
    if (memoryWindowHidden && BoxEditorHooks.ShowMemoryWindow)
        BoxEditorHooks.ShowMemoryWindow();
    return stored;
}

bool EditVariableInBox(TValue name)
{
    const TValue turtle = FindBoxTurtle(getstring(name));
    // False tells the caller that no shown box took the variable. Once the box editor has been
    // tried the answer is true, whether or not a value was stored.
    if (turtle == Nil || !Turtle(turtle).Shown)
        return false;
    LocalRoot symbol = BoxForEdit(turtle);
    if (symbol == Nil)
        return false;
    BoxEditModal(symbol, turtle);
    return true;
}

void InstallBoxEditor()
{
    BoxMouseHooks.BoxEditModal = BoxEditModal;
    EditHooks.EditVariableInBox = EditVariableInBox;
}

}  // namespace kestrando
