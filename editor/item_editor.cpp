/*
 * Runs the window that edits one workspace item, either as text in a TSourceEditor or as a picture
 * handed to another program through TPictureLink. Menu items and accelerator keys go to Command,
 * which handles the window commands and passes the rest to the text control. Accept takes the item
 * back and CloseQuery first asks about changed text; when they succeed they end in CloseNow, and
 * Closed then reports to the memory window. closing_ is set while an accept or close is under way,
 * and finished_ once the outcome is settled.
 */
#include "editor/item_editor.h"

#include "console/console_host.h"
#include "console/script_input.h"
#include "editor/edit_accelerators.h"
#include "editor/editor_commands.h"
#include "editor/memory_window.h"
#include "editor/text/item_read_back.h"
#include "graphics/images/image_files.h"
#include "graphics/images/image_values.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/evaluator/error_report.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/io/source_loading.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/workspace/workspace.h"
#include "native/os_paths.h"
#include "platform/code_page.h"
#include "texts/ui_strings.h"
#include "windows/busy_cursor.h"
#include "windows/message_box.h"
#include "windows/ui_menu.h"
#include "windows/yes_no_dialogs.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace kestrando {

namespace {

constexpr uint16_t kEditorCaption = 80;
constexpr uint16_t kCloseTitle = 31;
constexpr uint16_t kCloseQuestionEnd = 35;
constexpr uint16_t kEraseQuestion = 22;
constexpr uint16_t kEraseQuestionEnd = 23;
constexpr uint16_t kEraseTitle = 122;
constexpr std::size_t kQuestionLimit = 79;
constexpr int kAccept = 907;
constexpr int kCloseCommand = 911;
constexpr int kClose = 304;
constexpr int kNextWindow = 920;
constexpr int kHelp = 610;
constexpr int kRestoreCommand = 61488;
constexpr std::size_t kHelpWordSize = 255;

// Kinds are characters counted from '1', and their texts have consecutive numbers: kind '2' with
// first 99 gives 100. With first 32 a kind '4' would reach 35, which is kCloseQuestionEnd.
uint16_t KindText(TItemKind kind, uint16_t first)
{
    return static_cast<uint16_t>(first + (static_cast<char>(kind) - '1'));
}

// Where the next editor opens: first near the top left, afterwards where the last one closed.
std::optional<QPoint>& NextEditorPlace()
{
    static std::optional<QPoint> place;
    return place;
}

std::string Caption(TItemKind kind, std::string_view name)
{
    return std::string(MessageText(kEditorCaption)) + " - " + MessageText(KindText(kind, 99)) + " " + std::string(name);
}

}  // namespace

// Null until it is set elsewhere, so it is tested before each call.
void (*MoveButtonPanelUnder)(QWidget* owner) = nullptr;

TItemEditor::TItemEditor(TMemoryWindow& memory, TItemKind kind, std::string name, int initialLine)
    : memory_(&memory), kind_(kind), name_(std::move(name))
{
    // Qt deletes the window after an accepted close, so pointers to it must not be kept beyond
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(CodePageToQString(Caption(kind_, name_)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    layout->setMenuBar(menuBar_);
    menu_ = LoadUiMenu("EDIT_MENUD31");
    if (menu_) {
        // addAction does not take ownership, so menu_ has to live as long as the bar shows its
        // actions.
        for (QAction* top : menu_->actions())
            menuBar_->addAction(top);
        connect(menu_.get(), &QMenu::triggered, this, [this](QAction* item) { Command(item->data().toInt()); });
        for (QMenu* popup : menu_->findChildren<QMenu*>()) {
            connect(popup, &QMenu::aboutToShow, this, &TItemEditor::UpdateMenu);
            connect(popup, &QMenu::triggered, this, [this](QAction* item) { Command(item->data().toInt()); });
        }
    }
    control_ = new TSourceEditor(this, initialLine);
    control_->EscapePressed = [this] { CloseQuery(); };
    // The filter sees key presses before the control does, so accelerators come before typing.
    control_->installEventFilter(this);
    layout->addWidget(control_);
    setFocusProxy(control_);
    // The smallest editor: two thirds of the screen wide, the screen high less two captions.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // An available area of 1920 by 1040 with frame 1 and caption 24 gives 1280 by 990.
    resize(screen.width() * 2 / 3, std::max(caption, screen.height() - 2 * (frame + caption)));
    move(NextEditorPlace().value_or(screen.topLeft() + QPoint(frame + caption, frame + caption)));
}

TItemEditor::~TItemEditor()
{
    // Covers a window destroyed without a close event. After an ordinary close the flags in Closed
    // make this call do nothing.
    Closed();
    link_.reset();
    EnableAppWindows(disabledWindows_);
}

bool TItemEditor::StartPicture(const QString& program, TValue image)
{
    LocalRoot value(image);
    pictureFolder_ = std::make_unique<QTemporaryDir>();
    pictureFile_ = pictureFolder_->filePath(QStringLiteral("picture.lgw"));
    bool written = pictureFolder_->isValid();
    if (written) {
        // The global ImageFileName names the temporary file only during the write and is put back
        // whether or not the write worked.
        const std::string savedName = ImageFileName;
        ImageFileName = NameFromOsPath(pictureFile_.toStdString());
        TImageFileWriter writer;
        written = writer.WriteImagePhases(value) && writer.Finish("");
        ImageFileName = savedName;
    }
    if (!written) {
        ErrorCode = EditPictureNotWritten;
        ErrorDatum = MakeWord(name_);
        return false;
    }
    link_ = std::make_unique<TPictureLink>(program, pictureFile_, TPictureLink::RandomTopic());
    link_->Ended = [this] {
        // The zero timer lets the link's callback return before Accept can close the window that
        // owns the link. With this as its context, the call is dropped if the window is deleted
        // first.
        QTimer::singleShot(0, this, [this] {
            if (!closing_ && !finished_)
                Accept();
        });
    };
    if (!link_->Start()) {
        link_.reset();
        ErrorCode = PictureProgramNotStarted;
        ErrorDatum = MakeWord(name_);
        return false;
    }
    // Done only once the program has started, so a failed start leaves the other windows usable.
    // The destructor enables them again.
    disabledWindows_ = DisableAppWindows(this);
    return true;
}

bool TItemEditor::AcceptPicture()
{
    closing_ = true;
    // When the link is already gone there is nothing to ask, and the file is read straight away. A
    // refusal clears closing_ so that the editor can be used further.
    if (link_->Linked() && !link_->RunCommand(TPictureLink::AcceptCommand)) {
        closing_ = false;
        return false;
    }
    if (ErrorCode != 0 && memory_)
        memory_->ReportEditorError();
    // If no picture was received the variable keeps its value, and the window still closes.
    if (link_->Received()) {
        const std::string savedName = ImageFileName;
        ImageFileName = NameFromOsPath(pictureFile_.toStdString());
        LocalRoot image = ReadImagePhases(0, MaxImagePhases);
        ImageFileName = savedName;
        if (ErrorCode == 0)
            SetVariable(image, name_);
        if (ErrorCode != 0 && memory_)
            memory_->ReportEditorError();
        RefreshMemoryWindow();
    }
    WorkspaceModified = true;
    CloseNow();
    return true;
}

bool TItemEditor::CloseQueryPicture()
{
    closing_ = true;
    if (!link_->Linked() || link_->RunCommand(TPictureLink::CloseCommand))
        return AcceptPicture();
    closing_ = false;
    if (memory_)
        memory_->SelectEntry(kind_, name_);
    return false;
}

void TItemEditor::Closed()
{
    // Both flags change before the call they guard, so a nested or second call of Closed does not
    // repeat it.
    if (holdsPanel_ && MoveButtonPanelUnder) {
        holdsPanel_ = false;
        MoveButtonPanelUnder(MainAppWindow());
    }
    if (memory_ && !reported_) {
        reported_ = true;
        memory_->EditorClosed(this, definitionsChanged_);
    }
}

bool TItemEditor::Fill(const TItemText& text)
{
    if (!control_->AppendText(text.Text) || !control_->FinishText(kind_ == TItemKind::Procedure))
        return false;
    // The text just filled in must not count as a change, because CloseQuery asks only about
    // modified text.
    control_->Text().ClearModified();
    control_->GoToInitialLine(kind_ == TItemKind::Procedure);
    if (MoveButtonPanelUnder) {
        holdsPanel_ = true;
        MoveButtonPanelUnder(this);
    }
    return true;
}

void TItemEditor::FeedScriptWhileOpen()
{
    // Runs from the event loop, after the caller has returned, and does nothing if the editor has
    // finished by then.
    QTimer::singleShot(0, this, [this] {
        if (!finished_)
            FeedScriptDirectives();
    });
}

// ---- accepting and closing ----

bool TItemEditor::Accept()
{
    if (link_)
        return AcceptPicture();
    closing_ = true;
    const std::string all = control_->Text().WholeText();
    // ReadBackItem gets this as a callback. An answer other than Yes or No counts as Cancel.
    const auto askErase = [this] {
        const std::string question = std::string(MessageText(kEraseQuestion)) + name_ + MessageText(kEraseQuestionEnd);
        const int answer = AskYesNoCancel(memory_, question, MessageText(kEraseTitle));
        return answer == IDYES ? TEraseAnswer::Erase : answer == IDNO ? TEraseAnswer::Keep : TEraseAnswer::Cancel;
    };
    const TReadBack result = ReadBackItem(kind_, name_, all, askErase);
    if (!result.Accepted) {
        closing_ = false;
        // The error is cleared after its report, as the editor stays open and the next attempt
        // must not find the old code.
        if (ErrorCode != 0) {
            ReportErrorInMemoryWindow(0, result.ErrorKind, 0);
            ErrorCode = 0;
            ErrorDatum = Nil;
        }
        if (memory_)
            memory_->SelectEntry(kind_, name_);
        return false;
    }
    // Set before CloseNow, because closing passes it on to the memory window.
    definitionsChanged_ = result.DefinitionsChanged;
    WorkspaceModified = true;
    CloseNow();
    return true;
}

bool TItemEditor::CloseQuery()
{
    if (link_)
        return CloseQueryPicture();
    closing_ = true;
    if (!control_->Text().IsModified()) {
        Discard();
        return true;
    }
    std::string question = MessageText(KindText(kind_, 32)) + name_;
    // Kind text and name together are cut to 79 characters before the ending is added, so a long
    // name cannot push the ending out.
    if (question.size() > kQuestionLimit)
        question.resize(kQuestionLimit);
    question += MessageText(kCloseQuestionEnd);
    const int answer = AskYesNoCancel(memory_, question, MessageText(kCloseTitle));
    // Accept can still refuse, and the window then stays open.
    if (answer == IDYES)
        return Accept();
    if (answer == IDNO) {
        Discard();
        return true;
    }
    closing_ = false;
    if (memory_)
        memory_->SelectEntry(kind_, name_);
    return false;
}

void TItemEditor::Discard()
{
    if (kind_ == TItemKind::PropertyList) {
        const TValue symbol = FindWord(name_);
        // An empty property list is taken off the symbol, so closing without accepting leaves no
        // empty list behind. A list with entries stays as it is.
        if (symbol != Nil && Symbol(symbol).PropertyList != Nil && IsEmptyList(Symbol(symbol).PropertyList)) {
            Symbol(symbol).PropertyList = Nil;
            Symbol(symbol).ChangeBits |= PropertiesChanged;
            WorkspaceChanged = 1;
            definitionsChanged_ = true;
        }
    }
    CloseNow();
}

void TItemEditor::CloseNow()
{
    // Lets closeEvent through without a question and keeps the delayed calls from acting on an
    // editor that is done.
    finished_ = true;
    close();
}

void TItemEditor::closeEvent(QCloseEvent* event)
{
    // The tests run from left to right, so CloseQuery is reached only when the close did not start
    // in this class, for example from the title bar. The position is kept for the next editor.
    if (finished_ || closing_ || CloseQuery()) {
        NextEditorPlace() = pos();
        event->accept();
        Closed();
        return;
    }
    event->ignore();
}

void TItemEditor::changeEvent(QEvent* event)
{
    TLogoAppWindow::changeEvent(event);
    // Minimizing the window accepts its item, unless an accept or close is already running. If
    // Accept refuses, the minimized state is undone below and the window comes back to the front.
    if (event->type() != QEvent::WindowStateChange || !(windowState() & Qt::WindowMinimized) || closing_)
        return;
    BeginBusy(true);
    const bool accepted = Accept();
    EndBusy(true);
    if (!accepted) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        raise();
        activateWindow();
    }
}

// ---- commands and keys ----

bool TItemEditor::Command(int id)
{
    switch (id) {
    case kAccept:
        // Accept is not called here: setting the minimized state leads to changeEvent, which calls
        // it.
        if (!closing_)
            setWindowState(windowState() | Qt::WindowMinimized);
        return true;
    case kCloseCommand:
    case kClose:
        if (!closing_)
            CloseQuery();
        return true;
    case kNextWindow:
        showNormal();
        if (memory_ && memory_->isVisible())
            memory_->activateWindow();
        return true;
    case kHelp: {
        const std::string word = control_->Text().WordForHelp(kHelpWordSize);
        if (word.empty())
            HostBeep();
        else if (ConsoleHost().showHelpKeyword)
            ConsoleHost().showHelpKeyword(word);
        return true;
    }
    case kRestoreCommand:
        showNormal();
        return true;
    default:
        return control_->Command(id);
    }
}

// Runs as a popup is about to show, so the states are current when the user sees them.
void TItemEditor::UpdateMenu()
{
    if (!menu_)
        return;
    for (QAction* item : menu_->findChildren<QAction*>()) {
        const int id = item->data().toInt();
        if (id == CmUndo || id == CmPaste || id == CmCut || id == CmCopy)
            item->setEnabled(control_->CommandEnabled(id));
        if (id == CmToggleHighlight || id == CmToggleIndent) {
            item->setCheckable(true);
            item->setChecked(control_->CommandChecked(id));
        }
    }
}

bool TItemEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == control_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A key found in the table is consumed whatever Command returns, so it does not reach the
        // text control as well.
        if (const auto command = AcceleratorCommand(EditorAccelerators(), key->keyCombination())) {
            Command(*command);
            return true;
        }
    }
    return TLogoAppWindow::eventFilter(watched, event);
}

}  // namespace kestrando
