/*
 * Lists the workspace's items beside their views and carries out the menu, key and mouse commands
 * on them. A list update runs from BeginUpdate, which remembers the selection, through UpdateList
 * and AddItem, which drop and add entries, to EndUpdate, which selects again if entries came or
 * went. The state in an entry, its view in views_ and openEditor_ describe the same item and have
 * to change together. Erasing and burying are sent to the console as Logo instructions, and the
 * list itself is left alone until an update.
 */
#include "editor/memory_window.h"

#include "console/console_host.h"
#include "console/console_window.h"
#include "console/line_editor.h"
#include "editor/edit_accelerators.h"
#include "editor/item_editor.h"
#include "editor/text/item_text.h"
#include "editor/variable_drag.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/base/exit_procedures.h"
#include "interpreter/evaluator/error_report.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/host/evaluator_hooks.h"
#include "interpreter/reader/reader_input.h"
#include "interpreter/values/change_bits.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/workspace/procedure_listing.h"
#include "native/code_page_case.h"
#include "native/profile_strings.h"
#include "platform/code_page.h"
#include "texts/ui_strings.h"
#include "windows/busy_cursor.h"
#include "windows/main_commands.h"
#include "windows/message_box.h"
#include "windows/ui_menu.h"
#include "windows/yes_no_dialogs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrando {

// Null before installation and again after the window's destructor, so the hooks test it on each
// call.
TMemoryWindow* MemoryWindowPtr = nullptr;
// Receives the ids from FirstExtensionCommand to LastExtensionCommand. While it is null they count
// as handled and do nothing; its result is not used.
bool (*MemoryWindowExtensionCommand)(uint16_t command, QWidget* receiver) = nullptr;

namespace {

// Set while edit waits in a procedure: the editor's errors are left for it.
bool EditorReadBackError = false;

// The list codes given to AddItem and RefreshItemView; both take any other value for a property
// list.
constexpr uint8_t ProcedureList = 49;
constexpr uint8_t VariableList = 50;
constexpr uint8_t ReportKind = 6;
constexpr uint16_t kCaption = 81;
constexpr int kHeight = 290;
constexpr uint16_t kStartupName = 466;
constexpr uint16_t kEraseTitle = 17;
constexpr uint16_t kEraseQuestion = 18;
constexpr uint16_t kEraseOne = 19;
constexpr uint16_t kEraseFew = 20;
constexpr uint16_t kEraseMany = 21;
constexpr uint16_t kEntryLetters = 181;
// Where the settings name the picture program.
constexpr std::string_view kPictureSection = "kestrando";
constexpr std::string_view kPictureKey = "PictureEditor";
// The last count that uses the kEraseFew text: 4 entries take it, 5 take kEraseMany.
constexpr int kFewEntries = 4;

// The three CmNew commands must stay consecutive from 901 and in this order, because
// TypedCharacter calculates them as 901 + n.
enum : int {
    CmErase = 900,
    CmNewProcedure = 901,
    CmNewVariable = 902,
    CmNewPropertyList = 903,
    CmShowViews = 904,
    CmHideViews = 905,
    CmHideAll = 912,
    CmViewsBelow = 930,
    CmViewsAtTop = 931,
    CmEdit = 906,
    CmAccept = 907,
    CmBury = 908,
    CmUnbury = 909,
    CmShowBuried = 910,
    CmHide = 304,
    CmNextWindow = 920,
    CmDeleteKey = 24323,
    CmNewWorkspace = 24329,
    CmMerge = 24330,
    MainNewWorkspace = 210,
};

// Commands of the main window that the memory window passes on; those marked beep are
// refused while an editor is open.
struct TForwarded {
    int Command;
    bool BeepWhileEditing;
};

// Command searches this table before its own switch, so an id listed here never reaches a case
// there. CmMerge is such an id and therefore has no case.
constexpr std::array kForwarded = {
    TForwarded{211, true},    TForwarded{2110, true},  TForwarded{995, true},  TForwarded{503, true},
    TForwarded{212, false},   TForwarded{2120, false}, TForwarded{213, false}, TForwarded{997, false},
    TForwarded{24330, false}, TForwarded{301, false},
};

bool IsStartupName(std::string_view name)
{
    // The sizes are compared first, because std::equal takes its length from the first name alone.
    const std::string_view startup = UiString(kStartupName);
    return name.size() == startup.size() && std::equal(name.begin(), name.end(), startup.begin(), [](char a, char b) {
               return LowCaseChar(static_cast<uint8_t>(a)) == LowCaseChar(static_cast<uint8_t>(b));
           });
}

// A quote gives a property list, a colon a variable, and anything else a procedure; callers that
// know they have a procedure pass a space. The start-up procedure has an entry kind of its own, so
// a procedure's kind must come from here before Find is called, not from a cast of TItemKind.
char EntryKindOf(char prefix, std::string_view name)
{
    if (prefix == '"')
        return '3';
    if (prefix == ':')
        return '2';
    return IsStartupName(name) ? StartupKind : '1';
}

bool Hidden(uint8_t flags, uint8_t buried) { return (flags & buried) && ShowBuried == 0; }

// Whether an entry stays in the list; the word's handled bit of its kind is set either way.
bool EntryStays(const TItemRecord& entry, TSymbol& s)
{
    switch (entry.ItemKind()) {
    case TItemKind::Procedure:
        s.ChangeBits |= ProcedureHandled;
        // A secret procedure stays out of the list even while buried items are shown.
        return s.Procedure != Nil && !Hidden(s.Flags, SymbolProcedureBuried) && !(s.Flags & SymbolSecret);
    case TItemKind::Variable:
        s.ChangeBits |= VariableHandled;
        // A bound variable is listed whatever its value and burying; otherwise it needs a value
        // and must not be hidden.
        return (s.ChangeBits & VariableBound) || (s.Value != Nil && !Hidden(s.Flags, SymbolVariableBuried));
    case TItemKind::PropertyList:
        s.ChangeBits |= PropertiesHandled;
        return s.PropertyList != Nil && !Hidden(s.Flags, SymbolPropertiesBuried);
    }
    return false;
}

bool EntryBuried(const TItemRecord& entry)
{
    const TValue symbol = FindWord(entry.Name);
    if (symbol == Nil)
        return false;
    // Indexed by item kind less '1', so the order must be procedure, variable, property list.
    // ItemKind turns the start-up kind into Procedure, which keeps the index from going below 0.
    static constexpr uint8_t buried[] = {SymbolProcedureBuried, SymbolVariableBuried, SymbolPropertiesBuried};
    return Symbol(symbol).Flags & buried[static_cast<char>(entry.ItemKind()) - '1'];
}

void SetError(uint16_t code, std::string_view name)
{
    // Only records the error. EditSelected shows and clears it, while EditItemByName leaves it
    // pending for its caller.
    ErrorCode = code;
    ErrorDatum = MakeWord(name);
}

// The Logo word that names an entry for erase, bury and unbury.
std::string QuotedName(const TItemRecord& entry)
{
    // The prefix tells the kinds apart: variable x becomes ":x after the opening quote, property
    // list x gets a second quote, and procedure x has the single quote alone.
    switch (entry.ItemKind()) {
    case TItemKind::Variable:
        return "\":" + entry.Name;
    case TItemKind::PropertyList:
        return "\"\"" + entry.Name;
    case TItemKind::Procedure:
        break;
    }
    return "\"" + entry.Name;
}

}  // namespace

TMemoryWindow::TMemoryWindow()
{
    setWindowTitle(CodePageToQString(MessageText(kCaption)));
    model_.IsBuried = EntryBuried;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    menuBar_ = new QMenuBar(this);
    layout->setMenuBar(menuBar_);
    menu_ = LoadUiMenu("MEM_MENU31");
    if (menu_) {
        for (QAction* top : menu_->actions())
            menuBar_->addAction(top);
        for (QMenu* popup : menu_->findChildren<QMenu*>()) {
            // The states of the items are worked out just before a popup opens, so nothing has to
            // update them when the selection or the editor changes.
            connect(popup, &QMenu::aboutToShow, this, &TMemoryWindow::UpdateMenu);
            connect(popup, &QMenu::triggered, this, [this](QAction* item) { Command(item->data().toInt()); });
        }
    }
    list_ = new QListView(this);
    list_->setModel(&model_);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setFont(TSourceEditor::DefaultEditorFont());
    // The filter goes on both objects because key presses arrive at the list and mouse presses at
    // its viewport.
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);
    connect(list_, &QListView::doubleClicked, this, &TMemoryWindow::DoubleClick);
    // Must come after setModel, which gives the list the selection model connected here.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TMemoryWindow::FollowSelection);
    layout->addWidget(list_, 1);
    container_ = new TItemContainer(this);
    container_->setFont(list_->font());
    layout->addWidget(container_, 2);
    setFocusProxy(list_);
    // Below the main window's caption, across the screen but for two captions each side.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // On a screen 1920 wide that starts at 0, with a caption of 30, the window starts at 60 and is
    // 1800 wide. The lower bound keeps the width positive on a very narrow screen.
    setGeometry(screen.left() + 2 * caption, screen.top() + caption, std::max(caption, screen.width() - 4 * caption),
                kHeight);
}

TMemoryWindow::~TMemoryWindow()
{
    // Deleted while the list, the model and the views still exist, since EditorClosed works on all
    // three.
    if (openEditor_)
        delete openEditor_.data();
    if (MemoryWindowPtr == this)
        MemoryWindowPtr = nullptr;
    if (MemoryWindowService == this)
        MemoryWindowService = nullptr;
}

// ---- the update protocol ----

void TMemoryWindow::BeginUpdate()
{
    itemsChanged_ = false;
    const int row = SelectedRow();
    rememberedSelection_ = row >= 0;
    if (rememberedSelection_) {
        // The entry is remembered by its text, because its row can move during the update.
        rememberedText_ = model_.Entries()[static_cast<std::size_t>(row)].Text();
        const QModelIndex top = list_->indexAt(QPoint(1, 1));
        // How far the entry lies below the top visible row: row 12 with row 8 at the top gives 4.
        // EndUpdate uses it to restore the scroll position.
        rememberedDistance_ = row - (top.isValid() ? top.row() : 0);
    }
}

void TMemoryWindow::UpdateList()
{
    // The row advances only past an entry that stays; after a removal the next entry has moved
    // into the same row.
    for (int row = 0; row < model_.rowCount();) {
        TItemRecord& entry = model_.Entry(row);
        const TValue symbol = FindWord(entry.Name);
        const bool open = openEditor_ && entry.State == EditorOpenState;
        static constexpr uint16_t changed[] = {ProcedureChanged, ValueChanged, PropertiesChanged};
        const bool wasChanged =
            symbol != Nil && (Symbol(symbol).ChangeBits & changed[static_cast<char>(entry.ItemKind()) - '1']);
        // EntryStays is asked before the open test so that the handled bit is set for an edited
        // entry too. That entry stays listed even if its item has lost its definition, but not if
        // the word itself is gone.
        if (symbol == Nil || (!EntryStays(entry, Symbol(symbol)) && !open)) {
            // The view is closed first, because entry refers into the model and is no longer valid
            // after Remove.
            CloseView(entry.ItemKind(), entry.Name);
            model_.Remove(row);
            itemsChanged_ = true;
            continue;
        }
        // The view of an item being edited is left as it is until the editor closes.
        if (wasChanged && entry.State != EditorOpenState)
            RefreshView(entry.ItemKind(), entry.Name);
        ++row;
    }
}

void TMemoryWindow::AddItem(uint8_t list, TValue symbol)
{
    std::string buffer;
    const std::string name(SymbolNameText(symbol, buffer));
    const char kind = list == ProcedureList ? EntryKindOf(' ', name) : list == VariableList ? '2' : '3';
    // An entry already listed keeps its row and state, and only a variable has its view printed
    // again here.
    if (model_.Find(kind, name) >= 0) {
        if (kind == '2')
            RefreshView(TItemKind::Variable, name);
        return;
    }
    const int row = model_.Insert({kind, name, NoViewState});
    SelectRow(row);
    itemsChanged_ = true;
}

void TMemoryWindow::EndUpdate()
{
    // If no entry came or went, the selection and the scroll position stay as the user left them.
    if (!itemsChanged_)
        return;
    list_->clearSelection();
    const int count = model_.rowCount();
    if (count == 0)
        return;
    int row = 0;
    if (openEditor_) {
        // The entry being edited takes precedence over the remembered one. Find gives -1 for a
        // missing entry, which becomes row 0.
        row = std::max(0, model_.Find(EntryKindOf(' ', openEditor_->Name()), openEditor_->Name()));
        if (openEditor_->Kind() != TItemKind::Procedure)
            row = std::max(0, model_.Find(static_cast<char>(openEditor_->Kind()), openEditor_->Name()));
    } else if (rememberedSelection_) {
        const bool ignoreCase = IgnoreCase != 0;
        row = count - 1;
        for (int r = 0; r < count; ++r) {
            const std::string text = model_.Entries()[static_cast<std::size_t>(r)].Text();
            TItemRecord a{text[0], text.substr(1), '1'};
            TItemRecord b{rememberedText_[0], rememberedText_.substr(1), '1'};
            // Takes the first entry that does not sort before the remembered one. If "1bar 1" was
            // erased from between "1abc 1" and "1cat 1", the selection goes to "1cat 1"; if all
            // sort before it, the last row chosen above stands.
            if (CompareEntries(a, b, ignoreCase) >= 0) {
                row = r;
                break;
            }
        }
    }
    SelectRow(row);
    // With the entry now in row 12 and a distance of 4, row 8 goes to the top.
    list_->scrollTo(model_.index(std::max(0, row - rememberedDistance_)), QAbstractItemView::PositionAtTop);
}

void TMemoryWindow::RefreshItemView(uint8_t list, TValue symbol)
{
    std::string buffer;
    const std::string name(SymbolNameText(symbol, buffer));
    RefreshView(list == ProcedureList  ? TItemKind::Procedure
                : list == VariableList ? TItemKind::Variable
                                       : TItemKind::PropertyList,
                name);
}

void TMemoryWindow::RepaintList()
{
    // The model works out the grey colour whenever a row is painted, so repainting the viewport is
    // enough and no data change is announced.
    model_.ShowBuriedGrey = ShowBuried != 0;
    list_->viewport()->update();
}

void TMemoryWindow::ClearAll()
{
    // The editor goes first, while its entry and view can still be found by EditorClosed.
    if (openEditor_)
        delete openEditor_.data();
    for (auto& [key, view] : views_)
        delete view.data();
    views_.clear();
    model_.Clear();
}

// ---- views ----

TItemView* TMemoryWindow::ViewOf(TItemKind kind, const std::string& name) const
{
    // The key holds the item kind, not the entry kind, so the view of the start-up procedure is
    // filed under '1' although its entry has '0'.
    const auto at = views_.find({static_cast<char>(kind), name});
    return at == views_.end() ? nullptr : at->second.data();
}

void TMemoryWindow::RefreshView(TItemKind kind, const std::string& name)
{
    if (TItemView* view = ViewOf(kind, name)) {
        view->Refresh();
        // Printing again can change the size of the view, so the scrolling range has to follow.
        container_->UpdateRange();
    }
}

void TMemoryWindow::CloseView(TItemKind kind, const std::string& name)
{
    const auto at = views_.find({static_cast<char>(kind), name});
    if (at == views_.end())
        return;
    // The state of the entry is not touched here: the caller sets it to NoViewState or removes the
    // entry.
    delete at->second.data();
    views_.erase(at);
    container_->UpdateRange();
}

void TMemoryWindow::ShowViews(bool show, bool all)
{
    // Paired with EndBusy at the end; a return added in between would leave the busy state on.
    BeginBusy(true);
    const std::vector<int> rows = all ? std::vector<int>() : SelectedRows();
    std::vector<int> affected = rows;
    if (all)
        for (int row = 0; row < model_.rowCount(); ++row)
            affected.push_back(row);
    for (const int row : affected) {
        const TItemRecord entry = model_.Entry(row);
        // Showing acts only on entries without a view, and hiding only on those with one shown. An
        // entry whose editor is open is passed over both ways, and so keeps its state and any view
        // it has.
        if (show && entry.State == NoViewState) {
            TItemView* view = container_->CreateView(entry.ItemKind(), entry.Name, viewsAtTop_);
            view->Pressed = [this](TItemView& pressed, bool ctrl) { ViewPressed(pressed, ctrl); };
            view->DragStarted = [](TItemView& dragged) {
                // The view reports each such gesture, so the kind and CanDragVariable are tested
                // here.
                if (dragged.Kind() == TItemKind::Variable && CanDragVariable(dragged.Name()))
                    StartVariableDrag(dragged.Name());
            };
            view->DoubleClicked = [this](TItemView& clicked) {
                if (HostRunState() == 1 && !openEditor_) {
                    // EditSelected works on the selection, so the entry of this view must be
                    // selected first.
                    SelectEntry(clicked.Kind(), clicked.Name());
                    EditSelected();
                }
            };
            views_[{static_cast<char>(entry.ItemKind()), entry.Name}] = view;
            model_.SetState(row, ViewShownState);
        } else if (!show && entry.State == ViewShownState) {
            CloseView(entry.ItemKind(), entry.Name);
            model_.SetState(row, NoViewState);
        }
    }
    // Views just made start inactive and no selection change announces them, so the present
    // selection is applied here.
    FollowSelection();
    EndBusy(true);
}

void TMemoryWindow::FollowSelection()
{
    const std::vector<int> rows = SelectedRows();
    for (auto& [key, view] : views_) {
        if (!view)
            continue;
        // Translates the key back to the entry kind, '1' to '0' for the start-up procedure. A view
        // without an entry gives -1, which is never among the selected rows, and so becomes
        // inactive.
        const int row =
            model_.Find(key.first == '1' && IsStartupName(key.second) ? StartupKind : key.first, key.second);
        const bool selected = std::find(rows.begin(), rows.end(), row) != rows.end();
        view->SetActive(selected);
        // With several entries selected the views keep their stacking; only a single one comes to
        // the front.
        if (selected && rows.size() == 1)
            view->raise();
    }
}

void TMemoryWindow::ViewPressed(TItemView& view, bool ctrl)
{
    const char kind =
        view.Kind() == TItemKind::Procedure ? EntryKindOf(' ', view.Name()) : static_cast<char>(view.Kind());
    const int row = model_.Find(kind, view.Name());
    // Changing the selection runs FollowSelection through its signal, and that marks the views.
    if (row >= 0)
        list_->selectionModel()->select(model_.index(row),
                                        ctrl ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
    // The keys of this window are handled on the list, so it takes the focus back from the view
    // area.
    list_->setFocus();
}

void TMemoryWindow::DoubleClick()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.size() != 1)
        return;
    const char state = model_.Entry(rows.front()).State;
    // Without a view it shows one, and with a view it hides it. For an entry being edited, CmEdit
    // ends in EditEntry, which brings the open editor forward.
    Command(state == EditorOpenState ? CmEdit : state == NoViewState ? CmShowViews : CmHideViews);
}

// ---- selection ----

std::vector<int> TMemoryWindow::SelectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : list_->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    // Ascending whatever the order of selecting, so SelectedRow gives the topmost entry and the
    // erase and bury lines follow the list.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int TMemoryWindow::SelectedRow() const
{
    const std::vector<int> rows = SelectedRows();
    return rows.empty() ? -1 : rows.front();
}

void TMemoryWindow::SelectRow(int row)
{
    list_->selectionModel()->select(model_.index(row), QItemSelectionModel::ClearAndSelect);
    // The current index is where TypedCharacter starts its search. NoUpdate keeps this call from
    // altering the selection just made.
    list_->selectionModel()->setCurrentIndex(model_.index(row), QItemSelectionModel::NoUpdate);
}

void TMemoryWindow::SelectEntry(TItemKind kind, std::string_view name)
{
    const char entryKind = kind == TItemKind::Procedure ? EntryKindOf(' ', name) : static_cast<char>(kind);
    const int row = model_.Find(entryKind, name);
    if (row >= 0)
        SelectRow(row);
}

// ---- editing ----

bool TMemoryWindow::EditEntry(int row, int line)
{
    // The refusals tested below return false with ErrorCode set. Declining to close another item's
    // editor also returns false, and callers then have no new error to show.
    const TItemRecord entry = model_.Entry(row);
    const TItemKind kind = entry.ItemKind();
    if (openEditor_) {
        if (openEditor_->Kind() == kind && openEditor_->Name() == entry.Name) {
            openEditor_->activateWindow();
            openEditor_->Control().setFocus();
            return true;
        }
        // Only one editor may exist, so the editor of another item must agree to close before
        // anything else is done.
        if (!openEditor_->CloseQuery())
            return false;
    }
    const TValue symbol = FindWord(entry.Name);
    // The test for Nil comes first because Symbol must not be applied to a missing word.
    if (kind == TItemKind::Variable && (symbol == Nil || Symbol(symbol).Value == Nil)) {
        SetError(EditVariableWithoutValue, entry.Name);
        return false;
    }
    // Accepting the text would redefine the procedure while it is being carried out.
    if (kind == TItemKind::Procedure && symbol != Nil && IsProcedureRunning(symbol)) {
        SetError(ProcedureRunning, entry.Name);
        return false;
    }
    // A property list that edit has just made has no pairs yet: its editor starts empty.
    const bool newList = kind == TItemKind::PropertyList && (symbol == Nil || Symbol(symbol).PropertyList == Nil);
    const TItemText text = newList ? TItemText() : PrintItemText(kind, entry.Name);
    // PrintItemText reports failure through ErrorCode, so an error left from earlier would look
    // like a failed print. EditItemByName puts such an error aside before it comes here.
    if (ErrorCode != 0)
        return false;
    if (text.Picture)
        return EditPicture(row, entry, Symbol(symbol).Value);
    // A shortened text must not reach the editor: accepting it would replace the item with the
    // part that was printed.
    if (text.Cut) {
        SetError(TextCutWhilePrinting, entry.Name);
        return false;
    }
    if (text.NestedArray) {
        SetError(ArrayInsideList, entry.Name);
        return false;
    }
    auto* editor = new TItemEditor(*this, kind, entry.Name, line);
    // Set before messages are pumped, so that anything handled meanwhile finds the editor open.
    openEditor_ = editor;
    model_.SetState(row, EditorOpenState);
    EditorLine = 0;
    if (!editor->Fill(text)) {
        delete editor;
        return false;
    }
    editor->show();
    editor->raise();
    editor->activateWindow();
    editor->Control().setFocus();
    HostPumpMessages();
    // Events handled by the pump can close the editor. The pointer is used again only if
    // openEditor_ still holds it.
    if (openEditor_ == editor)
        editor->FeedScriptWhileOpen();
    return true;
}

bool TMemoryWindow::EditItemByName(std::string_view name, char prefix, int line, bool activate)
{
    // An error pending from before is put aside, so that EditEntry sees only its own. It is put
    // back when this edit raises none; a new error takes its place and stays pending.
    const uint16_t pendingCode = ErrorCode;
    LocalRoot pendingDatum = ErrorDatum;
    ErrorCode = 0;
    int row = model_.Find(EntryKindOf(prefix, name), name);
    // An unlisted property list gets an entry as long as its word exists, and EditEntry then opens
    // it empty. Procedures and variables must already be listed.
    if (row < 0 && prefix == '"' && FindWord(name) != Nil)
        row = model_.Insert({'3', std::string(name), NoViewState});
    if (row < 0) {
        ErrorCode = pendingCode;
        ErrorDatum = pendingDatum;
        return false;
    }
    SelectRow(row);
    if (activate) {
        HostPumpMessages();
        if (ReaderHost().setRunState && HostRunState() == 1)
            ReaderHost().setRunState(1);
    }
    EditorLine = line;
    const bool edited = EditEntry(row, line) && ErrorCode == 0;
    if (ErrorCode == 0) {
        ErrorCode = pendingCode;
        ErrorDatum = pendingDatum;
    }
    return edited;
}

void TMemoryWindow::EditorClosed(TItemEditor* editor, bool definitionsChanged)
{
    // A report from an editor that has since been replaced is ignored, so it cannot reset the new
    // one. A null openEditor_ passes, and the state of the entry is still put right.
    if (openEditor_ && openEditor_ != editor)
        return;
    openEditor_ = nullptr;
    const char kind =
        editor->Kind() == TItemKind::Procedure ? EntryKindOf(' ', editor->Name()) : static_cast<char>(editor->Kind());
    const int row = model_.Find(kind, editor->Name());
    TItemView* view = ViewOf(editor->Kind(), editor->Name());
    // Must precede the refresh below, because UpdateList skips the views of entries still marked
    // as being edited.
    if (row >= 0)
        model_.SetState(row, view ? ViewShownState : NoViewState);
    if (view && !definitionsChanged)
        view->Refresh();
    EditorLine = 0;
    RefreshMemoryWindow();
    // Activation goes to the main window when this one is hidden, since a hidden window cannot
    // take it.
    if (isVisible())
        activateWindow();
    else if (QWidget* main = MainAppWindow())
        main->activateWindow();
}

bool TMemoryWindow::EditPicture(int row, const TItemRecord& entry, TValue image)
{
    const std::string program = GetProfileString(kPictureSection, kPictureKey, "");
    // There is no default program: an empty setting is reported as a program that could not be
    // started.
    if (program.empty()) {
        SetError(PictureProgramNotStarted, entry.Name);
        return false;
    }
    auto* editor = new TItemEditor(*this, TItemKind::Variable, entry.Name, 0);
    openEditor_ = editor;
    if (!editor->StartPicture(QString::fromLocal8Bit(program.c_str()), image)) {
        delete editor;
        return false;
    }
    // Marked only once StartPicture has succeeded, so a failure does not leave the entry showing
    // an open editor.
    model_.SetState(row, EditorOpenState);
    HostPumpMessages();
    return true;
}

void TMemoryWindow::ReportEditorError()
{
    // While edit waits inside a procedure the error stays pending for that procedure. Otherwise it
    // is shown and cleared here, so that later work does not take it for its own.
    if (EditorReadBackError || ErrorCode == 0)
        return;
    ReportErrorInMemoryWindow(0, ReportKind, 0);
    ErrorCode = 0;
    ErrorDatum = Nil;
}

void TMemoryWindow::EditSelected()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.size() != 1 || HostRunState() != 1)
        return;
    // A false result without an error means the user kept the other editor open, which needs no
    // message.
    if (!EditEntry(rows.front(), EditorLine) && ErrorCode != 0) {
        ReportErrorInMemoryWindow(0, ReportKind, 0);
        ErrorCode = 0;
        ErrorDatum = Nil;
    }
}

// ---- erasing and burying ----

void TMemoryWindow::RunInstruction(const std::string& line)
{
    if (!ConsoleWindowPtr)
        return;
    // The text must be in place before the character is queued. Without a console window the
    // instruction is dropped.
    CommandLineText = line + '\0';
    ConsoleWindowPtr->QueueChar(31);
}

void TMemoryWindow::EraseSelected()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    const auto n = rows.size();
    std::string question = MessageText(kEraseQuestion);
    if (n == 1)
        question += MessageText(kEraseOne);
    else
        question += std::to_string(n) + MessageText(n <= kFewEntries ? kEraseFew : kEraseMany);
    if (AskYesNo(this, question, MessageText(kEraseTitle)) != IDYES)
        return;
    std::string line;
    // One line with a complete instruction for each entry: procedure foo and variable x give erase
    // "foo erase ":x. The names are gathered before anything runs, so the later removal of rows
    // does not matter.
    for (const int row : rows)
        line += (line.empty() ? "erase " : " erase ") + QuotedName(model_.Entry(row));
    RunInstruction(line);
}

void TMemoryWindow::BurySelected(bool bury)
{
    std::string line;
    for (const int row : SelectedRows())
        line += (line.empty() ? "" : " ") + std::string(bury ? "bury " : "unbury ") + QuotedName(model_.Entry(row));
    // With nothing selected no instruction is sent.
    if (!line.empty())
        RunInstruction(line);
}

// ---- commands and keys ----

bool TMemoryWindow::Command(int id)
{
    // The result tells whether the id is known here, not whether anything was done: a command
    // refused with a beep or ignored during an edit also gives true.
    if (id >= FirstExtensionCommand && id <= LastExtensionCommand) {
        if (MemoryWindowExtensionCommand)
            MemoryWindowExtensionCommand(static_cast<uint16_t>(id), this);
        return true;
    }
    const bool editing = !openEditor_.isNull();
    for (const TForwarded& forwarded : kForwarded) {
        if (forwarded.Command != id)
            continue;
        if (forwarded.BeepWhileEditing && editing)
            HostBeep();
        else if (ConsoleHost().mainCommand)
            ConsoleHost().mainCommand(id);
        return true;
    }
    switch (id) {
    case CmErase:
    case CmDeleteKey:
        EraseSelected();
        return true;
    case CmEdit:
        EditSelected();
        return true;
    case CmNewProcedure:
        NewProcedure();
        return true;
    case CmNewVariable:
        NewVariable();
        return true;
    case CmNewPropertyList:
        NewPropertyList();
        return true;
    case CmShowViews:
    case CmHideViews:
    case CmHideAll:
        ShowViews(id == CmShowViews, id == CmHideAll);
        return true;
    case CmViewsBelow:
    case CmViewsAtTop:
        // Only views made from now on are affected; those already shown stay where they are.
        viewsAtTop_ = id == CmViewsAtTop;
        return true;
    case CmAccept:
        if (openEditor_)
            openEditor_->Command(CmAccept);
        return true;
    case CmBury:
    case CmUnbury:
        // The menu items are disabled during an edit, but an accelerator can still bring the
        // command here, so it is tested again.
        if (!editing)
            BurySelected(id == CmBury);
        return true;
    case CmShowBuried:
        // Asks for the opposite of the present setting. ShowBuried itself is not changed here but
        // left to the instruction.
        if (!editing)
            RunInstruction(ShowBuried ? "setbury \"false" : "setbury \"true");
        return true;
    case CmNewWorkspace:
        if (ConsoleHost().mainCommand)
            ConsoleHost().mainCommand(MainNewWorkspace);
        activateWindow();
        return true;
    case CmHide:
        // Hiding is left to the main window when it has installed its handler. An open editor is
        // then activated, so that the work goes on there.
        if (ConsoleHost().mainCommand)
            ConsoleHost().mainCommand(CmHide);
        else
            hide();
        if (openEditor_)
            openEditor_->activateWindow();
        return true;
    case CmNextWindow:
        showNormal();
        if (openEditor_)
            openEditor_->activateWindow();
        else if (QWidget* main = MainAppWindow())
            main->activateWindow();
        return true;
    default:
        return false;
    }
}

void TMemoryWindow::UpdateMenu()
{
    if (!menu_)
        return;
    const std::size_t selected = SelectedRows().size();
    const bool editing = !openEditor_.isNull();
    for (QAction* item : menu_->findChildren<QAction*>()) {
        switch (item->data().toInt()) {
        case CmErase:
            item->setEnabled(selected > 0);
            break;
        case CmEdit:
            item->setEnabled(selected == 1);
            break;
        case CmShowViews:
        case CmHideViews:
        case CmHideAll:
            item->setEnabled(selected > 0);
            break;
        case CmViewsBelow:
        case CmViewsAtTop:
            item->setCheckable(true);
            // Exactly one of the two items is checked. With viewsAtTop_ false the item for views
            // below compares false with false and gets the mark.
            item->setChecked(viewsAtTop_ == (item->data().toInt() == CmViewsAtTop));
            break;
        case CmBury:
        case CmUnbury:
            item->setEnabled(selected > 0 && !editing);
            break;
        case CmShowBuried:
            item->setEnabled(!editing);
            item->setCheckable(true);
            item->setChecked(ShowBuried != 0);
            break;
        case CmAccept:
            item->setEnabled(editing);
            break;
        case CmNewWorkspace:
        case CmMerge:
            item->setEnabled(!editing);
            break;
        default:
            break;
        }
    }
}

bool TMemoryWindow::TypedCharacter(const QString& text)
{
    const std::string typed = QStringToCodePage(text);
    // Text that is not a single byte in the code page is left to the list view.
    if (typed.size() != 1)
        return false;
    const auto ch = static_cast<uint8_t>(typed[0]);
    if (ch < 32) {
        for (uint16_t n = 0; n < 3; ++n) {
            const char* letters = UiString(static_cast<uint16_t>(kEntryLetters + n));
            // A control character is 64 below its capital letter: Ctrl+P arrives as 16 and is
            // compared as 80, 'P'. The letters come from three consecutive interface texts, in the
            // order of the commands from 901.
            if (*letters && UpCaseChar(static_cast<uint8_t>(*letters)) == ch + 64) {
                Command(901 + n);
                return true;
            }
        }
        return false;
    }
    if (ch == ' ')
        return false;
    const int count = model_.rowCount();
    const int from = list_->currentIndex().isValid() ? list_->currentIndex().row() : -1;
    // Starts behind the current row and wraps round to end on it, so typing a letter again goes to
    // the next match. With 5 rows and row 3 current the order is 4, 0, 1, 2, 3; with no current
    // row it starts at 0. An empty list skips the loop, and with it the division by count.
    for (int step = 1; step <= count; ++step) {
        const int row = (from + step) % count;
        const std::string& name = model_.Entries()[static_cast<std::size_t>(row)].Name;
        if (!name.empty() && UpCaseChar(static_cast<uint8_t>(name[0])) == UpCaseChar(ch)) {
            SelectRow(row);
            return true;
        }
    }
    // Handled even without a match, so that the list view does not start its own search by typed
    // text.
    return true;
}

void TMemoryWindow::DragEntryAt(QPoint point)
{
    const QModelIndex index = list_->indexAt(point);
    if (!index.isValid()) {
        HostBeep();
        return;
    }
    // Selected before the test, so the user sees which entry was meant even if the drag is refused
    // with a beep.
    SelectRow(index.row());
    const TItemRecord& entry = model_.Entries()[static_cast<std::size_t>(index.row())];
    if (entry.ItemKind() == TItemKind::Variable && CanDragVariable(entry.Name))
        StartVariableDrag(entry.Name);
    else
        HostBeep();
}

bool TMemoryWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true below keeps the press from the list view, which would otherwise apply its own
    // selection rules. During an edit the press takes its normal way.
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonPress && !openEditor_) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton && (mouse->modifiers() & Qt::ShiftModifier)) {
            DragEntryAt(mouse->position().toPoint());
            return true;
        }
    }
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Accelerators come first, so a key with a command is never taken for Enter or for a
        // letter to search.
        if (const auto command = AcceleratorCommand(MemoryAccelerators(), key->keyCombination())) {
            Command(*command);
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Command(key->modifiers() & Qt::ControlModifier ? CmHideViews : CmShowViews);
            return true;
        }
        // Keys with Alt are passed on, which leaves the menu's mnemonics working.
        if (!(key->modifiers() & Qt::AltModifier) && !key->text().isEmpty() && TypedCharacter(key->text()))
            return true;
    }
    return TLogoAppWindow::eventFilter(watched, event);
}

// ---- installation ----

void InstallItemEditing()
{
    MemoryWindowPtr = new TMemoryWindow;
    // The window has no parent to delete it, so the exit procedure does; deleting a null pointer
    // does nothing.
    AddExitProc([] { delete MemoryWindowPtr; });
    MemoryWindowService = MemoryWindowPtr;
    EditHooks.EditItemByName = [](char kind, TValue name, uint8_t line) {
        return MemoryWindowPtr && MemoryWindowPtr->EditItemByName(getstring(name), kind, line, true);
    };
    EditHooks.ActivateMainWindow = [] {
        if (QWidget* main = MainAppWindow())
            main->activateWindow();
    };
    // Only an edit inside a procedure waits for the editor; a top-level one leaves no caller.
    ItemEditorHooks.SetReadBackError = [](uint8_t on) { EditorReadBackError = on != 0 && CallDepth > 0; };
    // Without a memory window there can be no editor, so the answer is true.
    ItemEditorHooks.NoItemEditorOpen = [] { return !MemoryWindowPtr || MemoryWindowPtr->NoItemEditorOpen(); };
    ErrorReportHooks.MemoryWindowVisible = [] { return MemoryWindowPtr && MemoryWindowPtr->isVisible(); };
}

}  // namespace kestrando
