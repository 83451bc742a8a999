/*
 * Runs four small dialogs that hand the user's choice back to the caller: a command picked from a
 * list, a debug line, a text with a live sample, and a font. Each holds a reference to the
 * caller's variable and fills it in CanClose, which Command calls before closing for the run
 * button; ids that Command does not handle go on to TLogoDialog. The command dialog goes a step
 * further: it runs the picked command's own chooser and joins that answer to the name. Which
 * buttons are offered, and whether help opens, depends on the shared ChooserRunEnabled,
 * ChooserInsertEnabled and ChooserHelp.
 */
#include "choosers/line_choosers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <array>

#include "choosers/chooser_buttons.h"
#include "choosers/chooser_request.h"
#include "choosers/command_chooser_list.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/output/command_text.h"
#include "interpreter/reader/reader.h"
#include "interpreter/vocabulary/primitive_names.h"
#include "interpreter/workspace/workspace.h"
#include "platform/code_page.h"
#include "texts/ui_strings.h"
#include "windows/beep.h"
#include "windows/exec_dialog.h"
#include "windows/ui_menu.h"

namespace kestrando {

namespace {

constexpr int CommandList = 106;
constexpr int LineEdit = 104;
constexpr int TextSample = 111;
constexpr size_t NameLimit = 39;
constexpr size_t DebugLimit = 29;
constexpr int TextLimit = 100;
constexpr int FaceBox = 1136;
constexpr int StyleBox = 1137;
constexpr int SizeBox = 1138;
constexpr int OpaqueBox = 110;
// The same number as TextSample. The two belong to different templates, and DialogControl looks an
// id up within the dialog it is given, so ids need to differ only inside one template.
constexpr int BaselineBox = 111;
constexpr int FontInsert = 113;

constexpr std::array<TControlTemplate, 5> CommandControls = {{
    {CommandList, ControlKind::ListBox, 0, 6, 6, 90, 100},
    {ChooserRun, ControlKind::DefaultButton, 0, 102, 6, 50, 14},
    {ChooserInsert, ControlKind::Button, 0, 102, 24, 50, 14},
    {ChooserCancel, ControlKind::Button, 0, 102, 42, 50, 14},
    {ChooserNothing, ControlKind::Button, 0, 102, 60, 50, 14},
}};
constexpr TDialogTemplate CommandTemplate = {0, 40, 40, 158, 112, CommandControls};

constexpr std::array<TControlTemplate, 5> DebugControls = {{
    {LineEdit, ControlKind::Edit, 0, 6, 6, 200, 12},
    {ChooserRun, ControlKind::DefaultButton, 0, 6, 24, 50, 14},
    {ChooserInsert, ControlKind::Button, 0, 60, 24, 40, 14},
    {ChooserCancel, ControlKind::Button, 0, 104, 24, 40, 14},
    {ChooserNothing, ControlKind::Button, 0, 148, 24, 40, 14},
}};
constexpr TDialogTemplate DebugTemplate = {0, 40, 40, 212, 44, DebugControls};

constexpr std::array<TControlTemplate, 6> TextControls = {{
    {LineEdit, ControlKind::Edit, 0, 6, 6, 200, 12},
    {TextSample, ControlKind::Static, 0, 6, 22, 200, 30},
    {ChooserRun, ControlKind::DefaultButton, 0, 6, 58, 50, 14},
    {ChooserInsert, ControlKind::Button, 0, 60, 58, 40, 14},
    {ChooserCancel, ControlKind::Button, 0, 104, 58, 40, 14},
    {ChooserNothing, ControlKind::Button, 0, 148, 58, 40, 14},
}};
constexpr TDialogTemplate TextTemplate = {0, 40, 40, 212, 78, TextControls};

constexpr std::array<TControlTemplate, 14> FontControls = {{
    {1088, ControlKind::Static, 0, 6, 6, 90, 9},
    {FaceBox, ControlKind::ComboBox, 0, 6, 16, 90, 12},
    {1089, ControlKind::Static, 0, 102, 6, 60, 9},
    {StyleBox, ControlKind::ComboBox, 0, 102, 16, 60, 12},
    {1090, ControlKind::Static, 0, 168, 6, 30, 9},
    {SizeBox, ControlKind::ComboBox, 0, 168, 16, 30, 12},
    {OpaqueBox, ControlKind::CheckBox, 0, 6, 34, 90, 10},
    {BaselineBox, ControlKind::CheckBox, 0, 102, 34, 90, 10},
    {1073, ControlKind::Static, 0, 6, 48, 60, 9},
    {ChooserRun, ControlKind::DefaultButton, 0, 6, 62, 50, 14},
    {FontInsert, ControlKind::Button, 0, 60, 62, 40, 14},
    {IDOK, ControlKind::Button, 0, 0, 0, 0, 0, CS_HIDDEN},
    {ChooserCancel, ControlKind::Button, 0, 104, 62, 40, 14},
    {ChooserNothing, ControlKind::Button, 0, 148, 62, 40, 14},
}};
constexpr TDialogTemplate FontTemplate = {0, 40, 40, 212, 82, FontControls};

struct TFontStyle {
    const char* Name;
    int16_t Weight;
    int16_t Italic;
};
// The order matters: SetupWindow computes an index into this table as 2 for bold plus 1 for
// italic, and CanClose reads the row back by the same index.
constexpr std::array<TFontStyle, 4> FontStyles = {{
    {"Regular", 400, 0},
    {"Italic", 400, 1},
    {"Bold", 700, 0},
    {"Bold Italic", 700, 1},
}};
constexpr std::array<int, 16> FontSizes = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// The cast gives null for a control of another class, and callers use the result unchecked, so
// this fits only dialogs whose template has LineEdit as an Edit control.
QLineEdit* Edit(const QWidget& dialog) { return qobject_cast<QLineEdit*>(DialogControl(dialog, LineEdit)); }

QComboBox* Combo(const QWidget& dialog, int id) { return qobject_cast<QComboBox*>(DialogControl(dialog, id)); }

QCheckBox* Check(const QWidget& dialog, int id) { return qobject_cast<QCheckBox*>(DialogControl(dialog, id)); }

}  // namespace

// ---- command chooser ----

TCommandChooser::TCommandChooser(QWidget* parent, std::string& text)
    : TLogoDialog(parent, CommandTemplate), resultText_(text)
{
}

void TCommandChooser::SetupWindow()
{
    SetWindowTextById(this, 31);
    SetupChooserButtons(*this);
    resultText_.clear();
    auto* list = qobject_cast<QListWidget*>(DialogControl(*this, CommandList));
    for (const uint16_t code : CommandChooserCodes())
        list->addItem(CodePageToQString(PrimitiveNameOfCode(code, 1).substr(0, NameLimit)));
    list->setCurrentRow(0);
    auto* run = DialogControl(*this, ChooserRun);
    // Run stays usable even when running is off, since here it opens the picked command's chooser.
    // In that case only its caption changes, and ChooseCommand closes with ChooserInsert instead.
    // This must follow SetupChooserButtons, which prepares the same buttons.
    run->setEnabled(true);
    if (!ChooserRunEnabled)
        SetWindowText(run, CodePageToQString(MessageText(83)));
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { ChooseCommand(); });
}

// The list items carry only their text, so the code is found by looking the shown name up again.
// The answer is 0 when no row is current or the name is unknown.
uint16_t TCommandChooser::SelectedCode() const
{
    const auto* list = qobject_cast<QListWidget*>(DialogControl(*this, CommandList));
    const QListWidgetItem* item = list->currentItem();
    if (!item)
        return 0;
    const TValue symbol = FindWord(QStringToCodePage(item->text()));
    return symbol == Nil ? 0 : Symbol(symbol).Code;
}

// Stores the bare command name. ChooseCommand relies on this and later replaces it with the name
// and its inputs.
bool TCommandChooser::CanClose()
{
    const auto* list = qobject_cast<QListWidget*>(DialogControl(*this, CommandList));
    const QListWidgetItem* item = list->currentItem();
    if (!item)
        return false;
    resultText_ = QStringToCodePage(item->text());
    return !resultText_.empty();
}

// Runs the chooser of the selected command and closes this dialog only if that one succeeds;
// otherwise the list stays open for another pick. With the name "forward" and the inner answer
// "50", the result is "forward 50".
void TCommandChooser::ChooseCommand()
{
    if (!CanClose())
        return;
    const std::string name = resultText_;
    if (FindWord(name) == Nil)
        return;
    // Read once, so that the flags for the inner chooser and the button reported at the end agree
    // even if the shared value changes while the inner chooser runs.
    const bool runEnabled = ChooserRunEnabled;
    std::string inner = name;
    const TChooserFlags flags{false, false, runEnabled, !runEnabled, true};
    // The inner chooser shares this dialog's owner: with this dialog as its owner, disabling the
    // other windows would disable its owner's owner and so the inner dialog itself.
    if (!RunChooser(parentWidget(), SelectedCode(), inner, flags))
        return;
    resultText_ = name + ' ' + inner;
    done(runEnabled ? ChooserRun : ChooserInsert);
}

void TCommandChooser::Command(int id)
{
    if (id == ChooserRun)
        ChooseCommand();
    else if (id == ChooserNothing) {
        // Help is about the selected command, so with no row selected, or a name without a code,
        // the button does nothing.
        if (const uint16_t code = SelectedCode(); code != 0 && ChooserHelp)
            ChooserHelp(code);
    } else
        TLogoDialog::Command(id);
}

// ---- debug chooser ----

TDebugChooser::TDebugChooser(QWidget* parent, std::string& text) : TLogoDialog(parent, DebugTemplate), resultText_(text)
{
}

void TDebugChooser::SetupWindow()
{
    SetWindowTextById(this, 32);
    SetupChooserButtons(*this);
    resultText_.clear();
    Edit(*this)->clear();
}

// A line longer than 29 bytes is cut, not refused; only an empty one keeps the dialog open. The
// cut comes after the conversion, so it counts code page bytes.
bool TDebugChooser::CanClose()
{
    resultText_ = QStringToCodePage(Edit(*this)->text()).substr(0, DebugLimit);
    return !resultText_.empty();
}

void TDebugChooser::Command(int id)
{
    if (id == ChooserRun) {
        if (CanClose())
            done(ChooserRun);
    } else if (id == ChooserNothing) {
        if (ChooserHelp)
            ChooserHelp(719);
    } else {
        TLogoDialog::Command(id);
    }
}

// ---- text chooser ----

TTextChooser::TTextChooser(QWidget* parent, std::string& text, const QFont& font)
    : TLogoDialog(parent, TextTemplate), resultText_(text)
{
    DialogControl(*this, TextSample)->setFont(font);
    // Every change of the line goes through Typed, so the sample follows the typing, and it is
    // drawn in the font set just above.
    connect(Edit(*this), &QLineEdit::textChanged, this, [this] { Typed(); });
}

void TTextChooser::SetupWindow()
{
    SetWindowTextById(this, 159);
    SetupChooserButtons(*this);
    Edit(*this)->setMaxLength(TextLimit);
}

QString TTextChooser::Shown() const { return qobject_cast<QLabel*>(DialogControl(*this, TextSample))->text(); }

// The typed line read as Logo text and printed without its outer brackets.
bool TTextChooser::ReadLine(std::string& printed) const
{
    const std::string typed = QStringToCodePage(Edit(*this)->text()).substr(0, TextLimit);
    // The root keeps the parsed list alive while DatumToCommandText works on it, as printing may
    // use the interpreter's heap.
    LocalRoot list(ParseText(typed));
    if (ErrorCode == 0)
        printed = DatumToCommandText(list);
    const bool read = ErrorCode == 0;
    // A line that cannot be read is an ordinary event while typing, so the error is taken into the
    // return value and cleared here. Left set, it would make the next ReadLine report failure and
    // could surface in the interpreter as an error of its own.
    ErrorCode = 0;
    ErrorDatum = Nil;
    return read;
}

// Runs on each change, so a line that is unreadable halfway through typing beeps and empties the
// sample until it can be read again.
void TTextChooser::Typed()
{
    std::string printed;
    const bool read = ReadLine(printed);
    if (!read)
        MessageBeep();
    qobject_cast<QLabel*>(DialogControl(*this, TextSample))->setText(read ? CodePageToQString(printed) : QString());
}

// Reads the line afresh instead of taking the sample's text, and stores the printed form, not the
// typed one. Unlike the debug chooser, it does not refuse an empty result.
bool TTextChooser::CanClose()
{
    std::string printed;
    if (!ReadLine(printed)) {
        MessageBeep();
        Edit(*this)->setFocus();
        return false;
    }
    resultText_ = printed;
    return true;
}

void TTextChooser::Command(int id)
{
    if (id == ChooserRun) {
        if (CanClose())
            done(ChooserRun);
    } else if (id == ChooserNothing) {
        if (ChooserHelp)
            ChooserHelp(712);
    } else {
        TLogoDialog::Command(id);
    }
}

int RunTextChooser(QWidget* parent, std::string& text, const QFont& font)
{
    int button = 0;
    {
        TTextChooser dialog(parent, text, font);
        button = ExecDialog(dialog);
    }
    // The brackets go on whatever the button was, a cancel included, so callers must go by the
    // returned button and not by the text. An accepted hello world comes back as [hello world].
    text = '[' + text + ']';
    return button;
}

// ---- font chooser ----

TFontChooser::TFontChooser(QWidget* parent, TChosenFont& font) : TLogoDialog(parent, FontTemplate), font_(font) { }

// Fills the lists first and then shows the caller's font in them. The button captions are set here
// one by one, since this dialog has FontInsert in place of ChooserInsert.
void TFontChooser::SetupWindow()
{
    SetWindowTextById(this, 138);
    constexpr std::array<std::pair<int, uint16_t>, 9> Texts = {{{1088, 139},
                                                                {1089, 140},
                                                                {1090, 141},
                                                                {1073, 142},
                                                                {ChooserRun, 3},
                                                                {ChooserNothing, 5},
                                                                {FontInsert, 4},
                                                                {ChooserCancel, 2},
                                                                {OpaqueBox, 177}}};
    for (const auto& [id, text] : Texts)
        SetWindowTextById(DialogControl(*this, id), text);
    SetWindowTextById(DialogControl(*this, BaselineBox), 178);
    QComboBox* faces = Combo(*this, FaceBox);
    faces->addItems(QFontDatabase::families());
    // Must come before setCurrentText: on a box that is not editable, Qt only selects a matching
    // entry, so a face missing from the list would not be shown. The size box below needs the same
    // order, for example for size 13.
    faces->setEditable(true);
    faces->setCurrentText(CodePageToQString(font_.Face));
    QComboBox* styles = Combo(*this, StyleBox);
    for (const TFontStyle& style : FontStyles)
        styles->addItem(QString::fromLatin1(style.Name));
    // Weights are reduced to two classes: 700 with italic gives 2 + 1 = 3, "Bold Italic", while
    // 500 upright gives 0, "Regular". Accepting the dialog then stores the table's weight, so 500
    // comes back as 400.
    styles->setCurrentIndex((font_.Weight >= 600 ? 2 : 0) + (font_.Italic ? 1 : 0));
    QComboBox* sizes = Combo(*this, SizeBox);
    for (const int size : FontSizes)
        sizes->addItem(QString::number(size));
    sizes->setEditable(true);
    sizes->setCurrentText(QString::number(font_.Size));
    Check(*this, OpaqueBox)->setChecked(font_.Opaque != 0);
    Check(*this, BaselineBox)->setChecked(font_.Baseline != 0);
    QWidget* run = DialogControl(*this, ChooserRun);
    QWidget* insert = DialogControl(*this, FontInsert);
    // With neither running nor inserting on offer, the dialog serves as a plain font picker:
    // Insert disappears and the run button, under another caption, is the one that confirms.
    if (ChooserRunEnabled || ChooserInsertEnabled) {
        run->setEnabled(ChooserRunEnabled);
        insert->setEnabled(ChooserInsertEnabled);
    } else {
        insert->setEnabled(false);
        insert->hide();
        SetWindowTextById(run, 1);
    }
    if (!ChooserRunEnabled) {
        qobject_cast<QPushButton*>(run)->setDefault(false);
        qobject_cast<QPushButton*>(insert)->setDefault(true);
    }
}

bool TFontChooser::CanClose()
{
    bool sized = false;
    const int size = Combo(*this, SizeBox)->currentText().trimmed().toInt(&sized);
    const QString face = Combo(*this, FaceBox)->currentText().trimmed();
    // The upper bound is the largest value int16_t can hold, as the size is stored in that type
    // below. Text that is not a whole number, such as 12.5, fails in toInt. All checks come before
    // the first write, so a refused entry leaves the caller's font unchanged.
    if (!sized || size <= 0 || size > 32767 || face.isEmpty()) {
        MessageBeep();
        return false;
    }
    // A box with no current entry reports -1, which max turns into 0, "Regular"; the remainder
    // keeps the index inside the table.
    const TFontStyle& style =
        FontStyles[size_t(std::max(0, Combo(*this, StyleBox)->currentIndex())) % FontStyles.size()];
    font_.Face = QStringToCodePage(face);
    font_.Size = int16_t(size);
    font_.Weight = style.Weight;
    font_.Italic = style.Italic;
    font_.Opaque = Check(*this, OpaqueBox)->isChecked() ? 1 : 0;
    font_.Baseline = Check(*this, BaselineBox)->isChecked() ? 1 : 0;
    return true;
}

void TFontChooser::Command(int id)
{
    if (id == ChooserRun || id == FontInsert) {
        // FontInsert exists only inside this dialog; callers get ChooserInsert, the same answer as
        // from the other choosers.
        if (CanClose())
            done(id == ChooserRun ? ChooserRun : ChooserInsert);
    } else if (id == ChooserNothing) {
        if (ChooserHelp)
            ChooserHelp(708);
    } else {
        TLogoDialog::Command(id);
    }
}

// The font serves as both the starting values and the result, and it is changed only when CanClose
// accepts the entries.
int RunFontChooser(QWidget* parent, TChosenFont& font)
{
    TFontChooser dialog(parent, font);
    return ExecDialog(dialog);
}

}  // namespace kestrando
