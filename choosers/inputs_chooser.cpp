/*
 * Works out which one or two inputs a command needs, asks for them in a dialog and joins the
 * answers into one line of Logo text. RunInputsChooser gathers kinds, labels, caption and help
 * topic into a TInputLines before the dialog exists, from a code's kind byte or a procedure's
 * stored input list, and returns early when there is nothing it can ask. The dialog works from its
 * own copy of those lines. It writes to the caller's string only once CanClose has accepted every
 * line shown.
 */
#include "choosers/inputs_chooser.h"

#include <QLineEdit>

#include <array>

#include "choosers/chooser_buttons.h"
#include "choosers/chooser_request.h"
#include "choosers/chosen_text.h"
#include "interpreter/heap/objects.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/primitive_catalogue.h"
#include "interpreter/vocabulary/primitive_names.h"
#include "interpreter/workspace/workspace.h"
#include "platform/code_page.h"
#include "texts/error_texts.h"
#include "windows/beep.h"
#include "windows/exec_dialog.h"
#include "windows/ui_menu.h"

namespace kestrando {

namespace {

constexpr int Label1Control = 201;
constexpr int Edit1Control = 202;
constexpr int Label2Control = 203;
constexpr int Edit2Control = 204;
constexpr int EditLimit = 128;
constexpr size_t CaptionLimit = 39;
constexpr size_t ProcedureLabelLimit = 30;
constexpr uint16_t ProcedureHelpTopic = 720;

// Both input lines are laid out for every command, and SetupWindow hides the second pair when it
// is not needed. The buttons do not move up, so with one input the space from 28 to 62 stays
// blank.
constexpr std::array<TControlTemplate, 8> Controls = {{
    {Label1Control, ControlKind::Static, 0, 6, 6, 170, 9},
    {Edit1Control, ControlKind::Edit, 0, 6, 16, 170, 12},
    {Label2Control, ControlKind::Static, 0, 6, 32, 170, 9},
    {Edit2Control, ControlKind::Edit, 0, 6, 42, 170, 12},
    {ChooserRun, ControlKind::DefaultButton, 0, 6, 62, 50, 14},
    {ChooserInsert, ControlKind::Button, 0, 60, 62, 36, 14},
    {ChooserCancel, ControlKind::Button, 0, 100, 62, 36, 14},
    {ChooserNothing, ControlKind::Button, 0, 140, 62, 36, 14},
}};
constexpr TDialogTemplate UniversalTemplate = {0, 40, 40, 182, 82, Controls};

// The label, colon included, is held to 30 bytes. A name of 29 bytes just fits with its colon; one
// of 30 or more fills the label and loses the colon.
std::string ProcedureLabel(TValue name)
{
    std::string label = getstring(name).substr(0, ProcedureLabelLimit) + ':';
    return label.substr(0, ProcedureLabelLimit);
}

QLineEdit* Edit(const QWidget& dialog, int id) { return qobject_cast<QLineEdit*>(DialogControl(dialog, id)); }

}  // namespace

TInputsChooser::TInputsChooser(QWidget* parent, std::string& text, const TInputLines& lines)
    : TLogoDialog(parent, UniversalTemplate), resultText_(text), lines_(lines)
{
}

void TInputsChooser::SetupWindow()
{
    SetupChooserButtons(*this);
    std::string caption = lines_.Caption.substr(0, CaptionLimit);
    if (!caption.empty() && caption[0] >= 'a' && caption[0] <= 'z')
        caption[0] = static_cast<char>(caption[0] - 'a' + 'A');
    SetWindowText(this, CodePageToQString(caption));
    Edit(*this, Edit1Control)->setMaxLength(EditLimit);
    SetWindowText(DialogControl(*this, Label1Control), CodePageToQString(lines_.Label1));
    if (lines_.InputCount >= 2) {
        Edit(*this, Edit2Control)->setMaxLength(EditLimit);
        SetWindowText(DialogControl(*this, Label2Control), CodePageToQString(lines_.Label2));
    } else {
        DialogControl(*this, Label2Control)->hide();
        DialogControl(*this, Edit2Control)->hide();
    }
}

// Each line is cut to 128 bytes after conversion and then passed through NormaliseInput for its
// kind; if nothing is left, the line is refused and gets the focus. If 10 and 20 are left, the
// result is "10 20".
bool TInputsChooser::CanClose()
{
    QLineEdit* first = Edit(*this, Edit1Control);
    std::string one = QStringToCodePage(first->text()).substr(0, EditLimit);
    NormaliseInput(one, lines_.Kind1);
    if (one.empty()) {
        MessageBeep();
        first->setFocus();
        return false;
    }
    if (lines_.InputCount >= 2) {
        QLineEdit* second = Edit(*this, Edit2Control);
        std::string two = QStringToCodePage(second->text()).substr(0, EditLimit);
        NormaliseInput(two, lines_.Kind2);
        if (two.empty()) {
            MessageBeep();
            second->setFocus();
            return false;
        }
        one += ' ' + two;
    }
    resultText_ = one;
    return true;
}

void TInputsChooser::Command(int id)
{
    if (id == ChooserRun && CanClose())
        done(ChooserRun);
    else if (id == ChooserNothing && ChooserHelp)
        ChooserHelp(lines_.HelpTopic != 0 ? lines_.HelpTopic : ProcedureHelpTopic);
    else
        TLogoDialog::Command(id);
}

int RunInputsChooser(QWidget* parent, std::string& text, uint16_t code, int fallback)
{
    TInputLines lines;
    TValue symbol = Nil;
    if (code != 0) {
        text.clear();
        symbol = SymbolOfCode(code, 1);
        const uint8_t kinds = ChooserKindOfCode(code);
        if (symbol == Nil || kinds == NoChooser)
            return ChooserNothing;
        // The upper four bits hold the first input's kind and the lower four the second's: 0x23
        // gives Kind1 2 and Kind2 3.
        lines.Kind1 = static_cast<uint8_t>(kinds >> 4);
        lines.Kind2 = static_cast<uint8_t>(kinds & 0x0F);
        if (!InputKindLabels[lines.Kind1])
            return ChooserNothing;
        lines.Label1 = InputKindLabels[lines.Kind1];
        if (InputKindLabels[lines.Kind2])
            lines.Label2 = InputKindLabels[lines.Kind2];
        lines.HelpTopic = code;
    } else {
        // The lookup must come before the clear, because text brings the procedure's name in and
        // later takes the answer out.
        symbol = FindWord(text);
        text.clear();
        if (symbol == Nil || Symbol(symbol).Procedure == Nil)
            return ChooserNothing;
        const TSymbol& s = Symbol(symbol);
        if ((s.Flags & SymbolVariableInputs) || s.Inputs > 2)
            return fallback;
        lines.Kind1 = lines.Kind2 = 2;
        const TValue inputs = Cell(s.Procedure).First;
        // Anything but a list counts as an empty one: the loop stops at once, Label1 stays empty
        // and the check below answers ChooserNothing.
        TValue names = IsList(inputs) ? inputs : EmptyList;
        std::string* const labels[] = {&lines.Label1, &lines.Label2};
        for (std::string* label : labels) {
            if (IsEmptyList(names))
                break;
            if (IsWord(Cell(names).First))
                *label = ProcedureLabel(Cell(names).First);
            names = Cell(names).Rest;
        }
        if (s.Inputs == 0 || lines.Label1.empty())
            return ChooserNothing;
    }
    std::string name;
    lines.Caption = std::string(SymbolNameText(symbol, name));
    lines.InputCount = Symbol(symbol).Inputs;
    TInputsChooser dialog(parent, text, lines);
    return ExecDialog(dialog);
}

}  // namespace kestrando
