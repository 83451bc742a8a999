/*
 * Runs the dialog that picks an image from the .lgw files of a folder or from workspace variables,
 * with a choice of its phases if wanted. A selection in either image list goes through
 * UpdateChoice, which records the source in fromNames_ and the text in choiceText_; the phase list
 * is then reloaded into phases_ if it is shown. ShowSummary turns the selected phases into
 * choicePhases_, and Finish ends the dialog with the button's code, after which
 * RunImageFileChooser reads the results. phasesOwned_ tells whether the bitmaps in phases_ must be
 * deleted here, and it has to be kept in step with each reload.
 */
#include "choosers/image_chooser.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <array>
#include <vector>

#include "choosers/chooser_buttons.h"
#include "choosers/chooser_request.h"
#include "choosers/image_cells.h"
#include "graphics/images/image_values.h"
#include "graphics/mouse_cursors.h"
#include "graphics/turtle_shape.h"
#include "interpreter/heap/objects.h"
#include "interpreter/io/folders.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/word_tree.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/workspace/logo_options.h"
#include "interpreter/workspace/workspace.h"
#include "native/ascii_case.h"
#include "platform/code_page.h"
#include "platform/graphics_objects.h"
#include "platform/transcript.h"
#include "texts/ui_strings.h"
#include "windows/beep.h"
#include "windows/busy_cursor.h"
#include "windows/exec_dialog.h"
#include "windows/logo_windows.h"
#include "windows/ui_menu.h"

namespace kestrando {

namespace {

constexpr int ChoiceKind = 1221;
constexpr int ChoiceLabel = 1222;
constexpr int FilesLabel = 1224;
constexpr int NamesLabel = 1223;
constexpr int NameList = 1220;
constexpr int ShowPhasesBox = 122;
constexpr int ChoosePhasesBox = 123;
constexpr int PhaseSummary = 124;
constexpr int PhaseList = 110;
constexpr int TrialBox = 125;
constexpr int InsertButton = 113;
constexpr int FoldersButton = 112;
constexpr uint16_t FileKindText = 67;
constexpr uint16_t NameKindText = 68;
constexpr uint16_t TrialText = 179;
constexpr uint16_t TrialStopText = 180;
// Bounds only the text shown under the check boxes; the phase set itself is kept whole.
constexpr size_t SummaryLimit = 25;
constexpr size_t NameLimit = 255;
constexpr int Gap = 4;

// Below the dialog's visible area: the common controls the user does not see.
constexpr int16_t Outside = 280;

// The folder controls start at x 280, to the right of the dialog's 275, and stay hidden until
// ShowFolders widens it. The last rows hold controls the common file dialog works with. Most
// vertical positions here are provisional, as LayOut stacks the lists and check boxes again once
// the font is known.
constexpr std::array<TControlTemplate, 28> ImageControls = {{
    {ChoiceKind, ControlKind::Static, 0, 6, 4, 34, 9},
    {ChoiceLabel, ControlKind::Static, 0, 40, 4, 168, 9},
    {FilesLabel, ControlKind::Static, 35, 6, 16, 100, 9},
    {FileList, ControlKind::ListBox, 0, 6, 26, 204, 40},
    {NamesLabel, ControlKind::Static, 36, 6, 70, 100, 9},
    {NameList, ControlKind::ListBox, 0, 6, 80, 204, 40},
    {ShowPhasesBox, ControlKind::CheckBox, 37, 6, 124, 96, 10},
    {ChoosePhasesBox, ControlKind::CheckBox, 187, 106, 124, 100, 10},
    {PhaseSummary, ControlKind::Static, 0, 6, 136, 204, 9},
    {PhaseList, ControlKind::ListBox, 0, 6, 146, 204, 40},
    {TrialBox, ControlKind::CheckBox, TrialText, 6, 190, 204, 10},
    {ChooserRun, ControlKind::DefaultButton, 3, 214, 6, 56, 14},
    {InsertButton, ControlKind::Button, 4, 214, 24, 56, 14},
    {ChooserCancel, ControlKind::Button, 2, 214, 42, 56, 14},
    {FoldersButton, ControlKind::Button, 34, 214, 60, 56, 14},
    {ChooserNothing, ControlKind::Button, 5, 214, 78, 56, 14},
    {900, ControlKind::Button, 0, 214, 96, 56, 14, CS_HIDDEN | CS_DISABLED},
    {FolderText, ControlKind::Static, 0, 280, 6, 120, 9, CS_HIDDEN},
    {FolderList, ControlKind::ListBox, 0, 280, 16, 120, 150, CS_HIDDEN},
    {DriveList, ControlKind::ComboBox, 0, 280, 170, 120, 12, CS_HIDDEN},
    {IDOK, ControlKind::Button, 1, 6, Outside, 40, 14},
    {1089, ControlKind::Static, 50, 50, Outside, 40, 9, CS_HIDDEN},
    {FileTypeList, ControlKind::ComboBox, 0, 94, Outside, 60, 12},
    {1091, ControlKind::Static, 49, 158, Outside, 40, 9, CS_HIDDEN},
    {1040, ControlKind::CheckBox, 0, 202, Outside, 10, 10, CS_HIDDEN},
    {1038, ControlKind::Button, 5, 216, Outside, 40, 14},
    {FileNameEdit, ControlKind::Edit, 0, 6, Outside + 20, 100, 12},
    {1090, ControlKind::Static, 48, 110, Outside + 20, 40, 9, CS_HIDDEN},
}};
constexpr TDialogTemplate ImageTemplate = {33, 30, 30, 275, 260, ImageControls};

// The file's name up to its first point, in lower case.
std::string FileChoiceName(std::string_view name)
{
    // Without a point find gives npos, and the minimum then takes the whole name. "WALK.V2.LGW"
    // becomes "walk", whereas FileLabel cuts at the last point and leaves "WALK.V2".
    return LowerAToZ(name.substr(0, std::min(name.find('.'), name.size())));
}

// The label of a file: its name without the extension.
QString FileLabel(const QString& name)
{
    const qsizetype point = name.lastIndexOf(QLatin1Char('.'));
    return point < 0 ? name : name.left(point);
}

// A name's phases are the image's own; the cursor form and files give copies to delete.
void DeletePhaseBitmaps(TPhaseTable& table)
{
    for (unsigned k = 0; k < table.Count; ++k) {
        DeleteObject(table.Entries[k].Colour);
        DeleteObject(table.Entries[k].Mask);
    }
    // With the count at zero, a second call finds nothing to delete.
    table.Count = 0;
}

// Whether the variable is listed: a buried one only while buried names are shown.
bool NameShown(const TSymbol& s) { return !(s.Flags & SymbolVariableBuried) || ShowBuried; }

}  // namespace

// A help topic of 0 stands for the code of the command that opened the chooser.
TImageFileChooser::TImageFileChooser(QWidget* parent, const std::string& folder, uint16_t code, bool cursorForm,
                                     uint16_t helpTopic)
    : TOpenFileDialog(parent, ImageTemplate, folder, {{"Logo Image Files", "*.lgw"}}, "lgw"), code_(code),
      cursorForm_(cursorForm), helpTopic_(helpTopic == 0 ? code : helpTopic)
{
}

TImageFileChooser::~TImageFileChooser()
{
    // The lists outlive this part of the dialog and signal while they are torn down.
    for (const int id : {FileList, NameList, PhaseList})
        if (QListWidget* list = List(id)) {
            // Otherwise the handlers connected in SetupWindow would run on a dialog whose own
            // members are already gone.
            list->disconnect(this);
            list->model()->disconnect(this);
        }
    // Phases read from a name outside the cursor form still belong to the variable's image and
    // must outlive the dialog.
    if (phasesOwned_)
        DeletePhaseBitmaps(phases_);
}

// Null when the dialog has no such control or it is not a list.
QListWidget* TImageFileChooser::List(int id) const { return qobject_cast<QListWidget*>(DialogControl(*this, id)); }

bool TImageFileChooser::Checked(int id) const
{
    const auto* box = qobject_cast<QCheckBox*>(DialogControl(*this, id));
    return box && box->isChecked();
}

// The lists get their delegates first, then their places and contents. The signals are connected
// after that, and the first cells are selected last, so that those selections run through the
// handlers and set up the initial choice.
void TImageFileChooser::SetupWindow()
{
    TOpenFileDialog::SetupWindow();
    cellHeight_ = ImageCellHeight(font());
    DialogControl(*this, TrialBox)->setVisible(cursorForm_);
    SetupFileChooserButtons(*this, InsertButton);

    bool anyImage = false;
    // LoadImage picks from files alone, so the names are not even searched. For other commands a
    // single listed variable with at least one phase is enough to show the name list.
    if (code_ != CodeOf(TPrimitiveCode::LoadImage))
        WordTreeWalk(WordTreeRoot, [&anyImage](TValue symbol) {
            const TSymbol& s = Symbol(symbol);
            anyImage = anyImage || (NameShown(s) && PhaseCount(s.Value) > 0);
        });
    const QSize cell(ImageCellWidth, cellHeight_);
    for (const int id : {FileList, NameList})
        MakeCellList(
            *List(id),
            [this, id](QPainter& painter, const QStyleOptionViewItem& option, int row) {
                PaintImageCell(painter, option, id, row);
            },
            cell, 1);
    // Kept because FillPhaseList changes the column width with each image.
    phaseDelegate_ = MakeCellList(
        *List(PhaseList),
        [this](QPainter& painter, const QStyleOptionViewItem& option, int row) {
            PaintPhaseCell(painter, option, row);
        },
        cell, 1);
    List(PhaseList)->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LayOut(anyImage);
    if (anyImage)
        FillNameList();

    QListWidget* files = List(FileList);
    QListWidget* names = List(NameList);
    // A choice made among the files falls with the list's contents, while one made among the names
    // stands.
    connect(files->model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (!fromNames_) {
            choiceText_.clear();
            SetWindowText(DialogControl(*this, ChoiceLabel), {});
        }
        ClearPhaseList();
    });
    for (QListWidget* list : {files, names}) {
        const int id = list == files ? FileList : NameList;
        // UpdateChoice runs first, since it may switch the source. It leaves the source alone when
        // the selection is empty, so the test that follows ignores a list that merely lost its
        // selection while the other one supplies the image.
        connect(list, &QListWidget::itemSelectionChanged, this, [this, id] {
            UpdateChoice(id);
            if ((id == NameList) == fromNames_ && Checked(ShowPhasesBox))
                SourceChanged();
        });
        // Clicking a cell that is already selected changes no selection, so the click itself has
        // to bring the choice back to this list.
        connect(list, &QListWidget::itemClicked, this, [this, id] { UpdateChoice(id); });
    }
    connect(names, &QListWidget::itemDoubleClicked, this, [this] { Command(IDOK); });
    connect(List(PhaseList), &QListWidget::itemSelectionChanged, this, [this] {
        if (Checked(ShowPhasesBox) && Checked(ChoosePhasesBox))
            ShowSummary();
    });
    connect(List(PhaseList), &QListWidget::itemDoubleClicked, this, [this] { Command(IDOK); });
    connect(qobject_cast<QCheckBox*>(DialogControl(*this, ShowPhasesBox)), &QCheckBox::toggled, this,
            [this](bool on) { PhasesShown(on); });
    connect(qobject_cast<QCheckBox*>(DialogControl(*this, ChoosePhasesBox)), &QCheckBox::toggled, this,
            [this](bool on) { PhasesChosen(on); });
    // The trial runs its own event loop inside this handler; the flag keeps a second one from
    // starting within it.
    connect(qobject_cast<QCheckBox*>(DialogControl(*this, TrialBox)), &QCheckBox::toggled, this, [this](bool on) {
        if (on && !trialActive_)
            TryCursor();
    });
    ShowSummary();

    // The first cell of each list starts selected, the files' last.
    for (QListWidget* list : {names, files})
        if (!list->isHidden() && list->count() > 0)
            list->setCurrentRow(0);
}

// The lists stacked under their labels, each one cell row high; without names the file list
// is two rows high.
void TImageFileChooser::LayOut(bool names)
{
    // QRect::bottom() is the last row inside the label, hence the added one. Each call of place
    // moves y down past the control and the gap.
    int y = DialogControl(*this, FilesLabel)->geometry().bottom() + 1;
    auto place = [this, &y](int id, int height) {
        QWidget* control = DialogControl(*this, id);
        control->setGeometry(control->x(), y, control->width(), height);
        y += height + Gap;
    };
    const int labelHeight = DialogControl(*this, FilesLabel)->height();
    place(FileList, CellListHeight(*List(FileList), cellHeight_, names ? 1 : 2));
    if (names) {
        place(NamesLabel, labelHeight);
        place(NameList, CellListHeight(*List(NameList), cellHeight_, 1));
    } else {
        // Neither control is placed, so y does not advance and the second row of file cells uses
        // the room.
        DialogControl(*this, NamesLabel)->hide();
        DialogControl(*this, NameList)->hide();
    }
    const int checks = y;
    place(ShowPhasesBox, DialogControl(*this, ShowPhasesBox)->height());
    // Both check boxes share a row. With boxes 20 high at y 300, the first moves y to 324, this
    // puts it back to 300, and the second moves it to 324 again.
    y = checks;
    place(ChoosePhasesBox, DialogControl(*this, ChoosePhasesBox)->height());
    place(PhaseSummary, labelHeight);
    place(PhaseList, CellListHeight(*List(PhaseList), cellHeight_, 1));
    place(TrialBox, DialogControl(*this, TrialBox)->height());
    // The dialog only grows; a layout that fits leaves its size alone.
    if (y > height())
        setFixedSize(width(), y);
}

void TImageFileChooser::FillNameList()
{
    QListWidget* names = List(NameList);
    WordTreeWalk(WordTreeRoot, [names](TValue symbol) {
        const TSymbol& s = Symbol(symbol);
        if (!IsArray(s.Value) || !NameShown(s))
            return;
        const std::string name = getstring(s.Name);
        // Names of 255 bytes or more are left out.
        if (name.size() < NameLimit)
            names->addItem(CodePageToQString(name));
    });
    // The tree walk gives no alphabetical order, so the names are sorted once all are in.
    names->sortItems();
}

// IDOK, which double clicks send as well, counts as the run button. The control with the
// ChooserNothing id serves for help here, and ids not handled go on to the common dialog.
void TImageFileChooser::Command(int id)
{
    switch (id) {
    case IDOK:
    case ChooserRun:
        Finish(ChooserRun);
        break;
    case InsertButton:
        Finish(ChooserInsert);
        break;
    case FoldersButton:
        ShowFolders();
        break;
    case ChooserNothing:
        if (ChooserHelp)
            ChooserHelp(helpTopic_);
        break;
    default:
        TOpenFileDialog::Command(id);
        break;
    }
}

// Without a choice it beeps and the dialog stays open. A name needs no file check; a file must
// pass CanClose, and a refusal there also leaves the dialog open. The button's code becomes the
// result of ExecDialog.
void TImageFileChooser::Finish(int button)
{
    if (choiceText_.empty()) {
        MessageBeep();
        return;
    }
    if (fromNames_ || CanClose())
        done(button);
}

void TImageFileChooser::UpdateChoice(int listId)
{
    const bool names = listId == NameList;
    // Compared before fromNames_ is overwritten below.
    const bool switched = names != fromNames_;
    QListWidget* list = List(listId);
    const QList<QListWidgetItem*> selected = list->selectedItems();
    // An empty selection keeps the earlier choice, so clearing one list does not undo a pick made
    // in the other.
    if (selected.isEmpty())
        return;
    fromNames_ = names;
    const std::string text = QStringToCodePage(selected.first()->text());
    // The text takes Logo's own notation: the variable walk gives :walk, and the file WALK.LGW
    // gives "walk with its opening quote only.
    choiceText_ = names ? ':' + text : '"' + FileChoiceName(text);
    SetWindowText(DialogControl(*this, ChoiceLabel), CodePageToQString(choiceText_));
    auto* kind = qobject_cast<QLabel*>(DialogControl(*this, ChoiceKind));
    // The kind label changes only with the source, or the first time, when it is still empty.
    if (switched || kind->text().isEmpty())
        SetWindowText(kind, CodePageToQString(MessageString(names ? NameKindText : FileKindText)));
    // Keeps the common dialog's file name field in step with the selected file; a name leaves it
    // alone.
    if (!names)
        qobject_cast<QLineEdit*>(DialogControl(*this, FileNameEdit))->setText(selected.first()->text());
}

std::string TImageFileChooser::ItemPath(const QString& name) const
{
    std::string path = Folder();
    if (!path.ends_with('\\'))
        path += '\\';
    return path + QStringToCodePage(name);
}

// The count drops to zero before the items go, so a cell painted in between finds no deleted
// bitmap. Blocking the list's signals keeps the clearing from setting off ShowSummary; callers
// refresh the summary themselves.
void TImageFileChooser::ClearPhaseList()
{
    if (phasesOwned_)
        DeletePhaseBitmaps(phases_);
    phases_.Count = 0;
    phasesOwned_ = false;
    if (QListWidget* list = List(PhaseList)) {
        const QSignalBlocker quiet(list);
        list->clear();
    }
}

void TImageFileChooser::FillPhaseList()
{
    QListWidget* source = List(fromNames_ ? NameList : FileList);
    const QList<QListWidgetItem*> selected = source->selectedItems();
    if (selected.isEmpty())
        return;
    TBusyScope busy;
    ClearPhaseList();
    // Set before reading, so that a read that fails halfway still has its bitmaps deleted below.
    // Only a name outside the cursor form lends its bitmaps instead of giving copies.
    phasesOwned_ = !fromNames_ || cursorForm_;
    bool read = false;
    if (fromNames_) {
        const TValue symbol = FindWord(QStringToCodePage(selected.first()->text()));
        // The variable is looked up by its listed text; Nil means there is no such word.
        read = symbol != Nil && ReadPhaseTableOfName(symbol, phases_, cursorForm_);
    } else {
        read = ReadPhaseTable(ItemPath(selected.first()->text()), phases_, cursorForm_);
    }
    if (!read) {
        if (phasesOwned_)
            DeletePhaseBitmaps(phases_);
        phases_.Count = 0;
        return;
    }
    int widest = 0;
    for (unsigned k = 0; k < phases_.Count; ++k)
        widest = std::max(widest, phases_.Entries[k].Width);
    // Zeros stand in for the digits of the highest phase number. With 12 phases and 8-pixel digits
    // the label needs 4 + 16 = 20 pixels, so a widest phase of 32 sets the column to 32.
    const QString digits(int(std::to_string(phases_.Count).size()), QLatin1Char('0'));
    const int width = std::max(widest, 4 + QFontMetrics(font()).horizontalAdvance(digits));
    QListWidget* list = List(PhaseList);
    SetCellWidth(*list, *phaseDelegate_, width);
    const QSignalBlocker quiet(list);
    // Items are numbered from 1 as the user counts phases, while phases_.Entries and the list's
    // rows start at 0.
    for (unsigned k = 0; k < phases_.Count; ++k)
        list->addItem(QString::number(k + 1));
}

void TImageFileChooser::SelectEveryPhase()
{
    QListWidget* list = List(PhaseList);
    // Silent, so that the selection does not rebuild the summary on its way; each caller runs
    // ShowSummary afterwards.
    const QSignalBlocker quiet(list);
    list->clearSelection();
    list->selectAll();
}

// Works out choicePhases_ afresh as well as the text, so it must run after each change of the
// selection or of the two check boxes. An empty set stands for the image as a whole.
void TImageFileChooser::ShowSummary()
{
    choicePhases_.reset();
    std::string text;
    if (Checked(ShowPhasesBox) && Checked(ChoosePhasesBox)) {
        QListWidget* list = List(PhaseList);
        const QList<QListWidgetItem*> selected = list->selectedItems();
        // None selected and all selected mean the same: no restriction, shown as an empty list.
        if (selected.isEmpty() || selected.size() == list->count()) {
            text = "[]";
        } else {
            for (QListWidgetItem* item : selected)
                if (const int row = list->row(item); row >= 0 && size_t(row) + 1 < choicePhases_.size())
                    choicePhases_.set(size_t(row) + 1);
            text = PhaseSetText(choicePhases_);
            // A longer text shows its first 25 characters and three points.
            if (text.size() > SummaryLimit)
                text = text.substr(0, SummaryLimit) + "...";
        }
    }
    SetWindowText(DialogControl(*this, PhaseSummary), CodePageToQString(text));
    // Cell highlighting depends on the check boxes too, and a change of those alone would not
    // repaint the list.
    List(PhaseList)->viewport()->update();
}

void TImageFileChooser::PhasesShown(bool on)
{
    if (on) {
        FillPhaseList();
        if (Checked(ChoosePhasesBox))
            SelectEveryPhase();
    } else {
        // Choosing may stay checked; ShowSummary asks for both boxes, so the choice falls back to
        // the whole image.
        ClearPhaseList();
    }
    ShowSummary();
}

void TImageFileChooser::PhasesChosen(bool on)
{
    if (on) {
        if (!Checked(ShowPhasesBox)) {
            auto* shown = qobject_cast<QCheckBox*>(DialogControl(*this, ShowPhasesBox));
            // Phases can only be chosen from a list that is shown, so the other box is checked
            // too. Its signal is blocked because PhasesShown would otherwise fill the list a
            // second time.
            const QSignalBlocker quiet(shown);
            shown->setChecked(true);
            FillPhaseList();
        }
        SelectEveryPhase();
    }
    ShowSummary();
}

// The chosen image changed while its phases are shown.
void TImageFileChooser::SourceChanged()
{
    // Needed although FillPhaseList clears as well: that method returns before clearing when
    // nothing is selected, and the old image's phases would stay.
    ClearPhaseList();
    FillPhaseList();
    if (Checked(ChoosePhasesBox))
        SelectEveryPhase();
    ShowSummary();
}

// Works one way only: the button is disabled and the dialog stays wide until it closes. The new
// width reaches the folder list's right edge plus three frame widths; the height is kept.
void TImageFileChooser::ShowFolders()
{
    DialogControl(*this, FoldersButton)->setEnabled(false);
    QWidget* folders = DialogControl(*this, FolderList);
    DialogControl(*this, FolderText)->show();
    folders->show();
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    setFixedSize(folders->geometry().right() + 1 + 3 * frame, height());
    folders->setFocus();
}

// With phases chosen, the first two selected (one serves for both); else phases 1 and 2.
bool TImageFileChooser::TrialPhases(unsigned& first, unsigned& second) const
{
    first = 1;
    second = 2;
    if (!Checked(ChoosePhasesBox))
        return true;
    QListWidget* list = List(PhaseList);
    std::vector<unsigned> rows;
    // Stops at the second hit. With phases 3, 5 and 8 selected the trial uses 3 and 5; with only 4
    // selected, front and back are the same and both are 4.
    for (int row = 0; row < list->count() && rows.size() < 2; ++row)
        if (list->item(row)->isSelected())
            rows.push_back(unsigned(row) + 1);
    // Choosing with nothing selected leaves no phase to try, and the trial does not start.
    if (rows.empty())
        return false;
    first = rows.front();
    second = rows.back();
    return true;
}

namespace {

// The mouse of the cursor trial: the pressed cursor while the left button is down, the other
// one else; a click on the trial box, another button or a key ends it.
class TCursorTrial : public QObject {
public:
    TCursorTrial(QWidget& box, const QCursor& released, const QCursor& pressed)
        : box_(box), released_(released), pressed_(pressed)
    {
    }

    void Run()
    {
        // The button may already be down when the trial begins. The override applies over every
        // widget of the application until it is restored below.
        QGuiApplication::setOverrideCursor(QGuiApplication::mouseButtons() & Qt::LeftButton ? pressed_ : released_);
        // Installed on the application, the filter sees events before the widget they are meant
        // for. It must come off before this object goes.
        qApp->installEventFilter(this);
        loop_.exec();
        qApp->removeEventFilter(this);
        QGuiApplication::restoreOverrideCursor();
    }

protected:
    // Returning true keeps the event from its widget, so clicks and keys during the trial work
    // nothing in the dialog. Other events, painting among them, pass through.
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The event may be addressed to any widget, so the global position is what can be
            // compared with the box.
            const QPoint at = box_.mapFromGlobal(mouse->globalPosition().toPoint());
            if (mouse->button() != Qt::LeftButton || box_.rect().contains(at))
                loop_.quit();
            else
                QGuiApplication::changeOverrideCursor(pressed_);
            return true;
        }
        case QEvent::MouseButtonRelease:
            QGuiApplication::changeOverrideCursor(released_);
            return true;
        case QEvent::KeyPress:
        // Qt sends this ahead of the key press for keys that might be shortcuts, so such a key
        // ends the trial too.
        case QEvent::ShortcutOverride:
            loop_.quit();
            return true;
        default:
            return false;
        }
    }

private:
    QWidget& box_;
    QCursor released_;
    QCursor pressed_;
    QEventLoop loop_;
};

}  // namespace

// Reads the image into a table of its own, without the cursor form's variant, so the trial works
// whether or not the phases are shown and leaves phases_ untouched.
void TImageFileChooser::TryCursor()
{
    auto* box = qobject_cast<QCheckBox*>(DialogControl(*this, TrialBox));
    unsigned first = 0, second = 0;
    if (TrialPhases(first, second)) {
        TPhaseTable table;
        bool read = false;
        {
            // The inner block ends the busy state before the trial puts up its own cursor.
            TBusyScope busy;
            QListWidget* source = List(fromNames_ ? NameList : FileList);
            const QList<QListWidgetItem*> selected = source->selectedItems();
            if (!selected.isEmpty()) {
                if (fromNames_) {
                    const TValue symbol = FindWord(QStringToCodePage(selected.first()->text()));
                    read = symbol != Nil && ReadPhaseTableOfName(symbol, table, false);
                } else {
                    read = ReadPhaseTable(ItemPath(selected.first()->text()), table, false);
                }
            }
        }
        // An image with one phase uses it for both states: phases 1 and 2 become 1 and 1.
        if (second > table.Count)
            second = first;
        if (read && first <= table.Count) {
            auto cursorOf = [&table](unsigned phase) {
                // Phase numbers start at 1, table entries at 0.
                const TPhasePreview& entry = table.Entries[phase - 1];
                return CreateCursorFromBitmaps(entry.HotX, entry.HotY, entry.Colour, entry.Mask);
            };
            const THandle released = cursorOf(first);
            // One phase for both states shares one cursor object, which is why the deletion below
            // compares the handles.
            const THandle pressed = second == first ? released : cursorOf(second);
            if (released != 0 && pressed != 0) {
                // With no user to move the mouse the trial would never end, so a transcript line
                // such as [cursor trial 1 2] takes its place.
                if (DialogsAnsweredAutomatically()) {
                    WriteTranscriptLine("[cursor trial " + std::to_string(first) + ' ' + std::to_string(second) + ']');
                } else {
                    trialActive_ = true;
                    SetWindowTextById(box, TrialStopText);
                    // Held for the whole trial, so the mouse is followed outside the dialog too.
                    // Run returns only when the trial has been ended.
                    grabMouse();
                    TCursorTrial(*box, QCursorOfObject(released), QCursorOfObject(pressed)).Run();
                    releaseMouse();
                    SetWindowTextById(box, TrialText);
                    trialActive_ = false;
                }
            }
            DeleteObject(released);
            if (pressed != released)
                DeleteObject(pressed);
        }
        // This also removes what a failed read left behind. A name's bitmaps are the image's own
        // and stay.
        if (!fromNames_)
            DeletePhaseBitmaps(table);
    }
    // Unchecked whether or not a trial took place, so the box can start the next one.
    const QSignalBlocker quiet(box);
    box->setChecked(false);
}

void TImageFileChooser::PaintImageCell(QPainter& painter, const QStyleOptionViewItem& option, int listId, int row) const
{
    const QListWidgetItem* item = List(listId)->item(row);
    if (!item)
        return;
    // The cell is put together off screen at the item's size, then drawn in one piece.
    QImage cell(option.rect.size(), QImage::Format_RGB32);
    cell.fill(option.palette.color(QPalette::Base));
    QString label = listId == NameList ? item->text() : FileLabel(item->text());
    TImagePreview preview;
    if (listId == NameList) {
        // Looked up at each painting, so the cell follows the variable's present value. When there
        // is no image to read, the cell shows just the grid and label.
        const TValue symbol = FindWord(QStringToCodePage(item->text()));
        if (symbol == Nil || !ReadImagePreviewOfName(symbol, preview))
            preview = {};
        DrawPreviewCell(cell, {preview.Colour, preview.Mask});
    } else {
        // Reading a file changes this global comment. It is saved here and put back below, so that
        // painting a cell has no effect on the rest of the program.
        const std::string comment = LgwComment;
        // A file that cannot be read leaves an empty cell; what was read of it is deleted.
        const bool read = ReadImagePreview(ItemPath(item->text()), preview, true);
        DrawPreviewCell(cell, read ? TCellPicture{preview.Colour, preview.Mask} : TCellPicture{});
        DeleteObject(preview.Colour);
        DeleteObject(preview.Mask);
        // A comment stored in the file replaces the file name as its label.
        if (read && !LgwComment.empty())
            label = CodePageToQString(LgwComment);
        LgwComment = comment;
    }
    painter.drawImage(option.rect.topLeft(), cell);
    const bool selected = option.state & QStyle::State_Selected;
    const bool focused = option.state & QStyle::State_HasFocus;
    DrawCellLabel(painter, option.rect, font(), option.palette, {label, selected, focused, false});
}

void TImageFileChooser::PaintPhaseCell(QPainter& painter, const QStyleOptionViewItem& option, int row) const
{
    // The list can still hold items while the table is already empty, between the two steps of
    // ClearPhaseList.
    if (row < 0 || unsigned(row) >= phases_.Count)
        return;
    const bool light = cursorForm_;
    QImage cell(option.rect.size(), QImage::Format_RGB32);
    cell.fill(light ? QColor(240, 240, 240) : option.palette.color(QPalette::Base));
    const TPhasePreview& phase = phases_.Entries[size_t(row)];
    DrawPhaseCell(cell, {phase.Colour, phase.Mask});
    painter.drawImage(option.rect.topLeft(), cell);
    // The list may keep a selection while choosing is off; it is then not painted, as it does not
    // count.
    const bool highlight = Checked(ShowPhasesBox) && Checked(ChoosePhasesBox);
    const bool selected = highlight && (option.state & QStyle::State_Selected);
    const bool focused = highlight && (option.state & QStyle::State_HasFocus);
    DrawCellLabel(painter, option.rect, font(), option.palette,
                  {QString::number(row + 1), selected && !light, focused, light});
}

int RunImageFileChooser(QWidget* parent, std::string& text, uint16_t code, const std::string& folder, bool cursorForm,
                        TPhaseSet& phases, uint16_t helpTopic)
{
    TImageFileChooser dialog(parent, folder, code, cursorForm, helpTopic);
    const int button = ExecDialog(dialog);
    // Cleared after the dialog has run, so a cancelled chooser leaves neither a text nor phases
    // behind.
    text.clear();
    phases.reset();
    // Any other way out, such as closing the window, is reported as a cancel.
    if (button != ChooserRun && button != ChooserInsert)
        return ChooserCancel;
    phases = dialog.ChoicePhases();
    if (dialog.ChoiceFromNames()) {
        // A name is returned as its Logo text, such as :walk, but a file as its full path and not
        // as the short quoted form shown in the dialog.
        text = dialog.ChoiceText();
        return button;
    }
    text = dialog.ChosenPath();
    // Remembers the folder of the picked file: C:\LOGO\PICS\CAT.LGW leaves C:\LOGO\PICS in
    // ImageFolder. Names and cancelled dialogs never reach this.
    if (AutoPath) {
        const size_t slash = text.find_last_of('\\');
        if (slash != std::string::npos)
            ImageFolder = text.substr(0, slash);
    }
    return button;
}

int ChoosePictureForDialog(QWidget& dialog, int focusId, std::string& text, const std::string& folder,
                           TPhaseSet& phases)
{
    // These flags are global and belong to the chooser request in progress, so they are switched
    // off for this nested chooser and put back whatever it returns.
    const bool run = ChooserRunEnabled;
    const bool insert = ChooserInsertEnabled;
    ChooserRunEnabled = ChooserInsertEnabled = false;
    QWidget* owner = MainAppWindow() ? MainAppWindow() : &dialog;
    const int button =
        RunImageFileChooser(owner, text, CodeOf(TPrimitiveCode::SetShape), folder, false, phases, ImageHelpTopic);
    ChooserRunEnabled = run;
    ChooserInsertEnabled = insert;
    // Focus goes back to the given control of the calling dialog, also after a cancel; an id
    // without a control is passed over.
    if (QWidget* focus = DialogControl(dialog, focusId))
        focus->setFocus();
    return button;
}

}  // namespace kestrando
