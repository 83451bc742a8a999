/*
 * Lets the user edit one TTurtleSetting in a dialog and turns the result into instruction text or
 * into a turtle. Both entry points take the same path: ReadSetting fills the setting from an
 * existing turtle or from defaults, TMakeTurtleDialog shows it, CanClose writes the controls back,
 * and the entry point uses the setting once ExecDialog returns. MakeTurtleCommand then formats it
 * for its caller, while MakeTurtleAt creates the turtle at once and reports errors. A chosen shape
 * does not wait for CanClose: ChooseShape stores it immediately, so that the preview can paint it.
 */
#include "choosers/turtle_maker.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <array>

#include "choosers/angle_chooser.h"
#include "choosers/chooser_buttons.h"
#include "choosers/chooser_request.h"
#include "choosers/chosen_text.h"
#include "choosers/image_chooser.h"
#include "choosers/shape_choice.h"
#include "choosers/shape_preview.h"
#include "choosers/validating_edit.h"
#include "graphics/graph_window.h"
#include "graphics/turtle_list.h"
#include "graphics/world_extents.h"
#include "interpreter/base/error_state.h"
#include "interpreter/errors/error_context.h"
#include "interpreter/evaluator/error_report.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/io/folders.h"
#include "interpreter/io/source_loading.h"
#include "interpreter/values/number_format.h"
#include "interpreter/values/number_parse.h"
#include "interpreter/values/real6.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/primitive_names.h"
#include "interpreter/workspace/workspace.h"
#include "native/file_names.h"
#include "platform/code_page.h"
#include "windows/beep.h"
#include "windows/exec_dialog.h"
#include "windows/logo_dialog.h"
#include "windows/logo_windows.h"
#include "windows/main_commands.h"
#include "windows/ui_menu.h"

namespace kestrando {

namespace {

constexpr int NameEdit = 200;
// In the order of TTurtleSetting::Numbers: x, y, heading. The loops pair the two arrays by index.
constexpr std::array<int, 3> NumberEdits = {201, 202, 203};
constexpr int ShapeButton = 206;
constexpr int ShapePreview = 121;
constexpr uint16_t NewTurtleCommand = 350;
// The variable that takes an image built from chosen phases; see ChooseShape.
constexpr std::string_view ChosenShapeVariable = "intern.setsh";
constexpr int HeadingButton = 208;
// In the order of TTurtleSetting::Flags: pen down, shown, told, phase fixed. The loops pair the
// two arrays by index.
constexpr std::array<int, 4> CheckBoxes = {204, 205, 207, 209};
constexpr int ToldBox = 207;
constexpr int NumberEditLimit = 7;
constexpr size_t NameLimit = 16;
constexpr size_t NumberReadLimit = 18;
constexpr uint16_t ExistingCaption = 14;
constexpr uint16_t NewCaption = 16;
constexpr uint16_t NewTurtleHelp = 702;
constexpr uint16_t ExistingTurtleHelp = 582;

// Some ids are written as literals here: 201 to 203 are NumberEdits, 121 is ShapePreview, and 204,
// 205, 207 and 209 are CheckBoxes. An id has to be changed in both places.
constexpr std::array<TControlTemplate, 18> MakerControls = {{
    {300, ControlKind::Static, 17, 6, 7, 40, 10},
    {NameEdit, ControlKind::Edit, 0, 48, 5, 66, 12},
    {301, ControlKind::Static, 18, 6, 23, 40, 10},
    {201, ControlKind::Edit, 0, 48, 21, 50, 12},
    {302, ControlKind::Static, 19, 6, 39, 40, 10},
    {202, ControlKind::Edit, 0, 48, 37, 50, 12},
    {HeadingButton, ControlKind::Button, 20, 4, 52, 42, 14},
    {203, ControlKind::Edit, 0, 48, 53, 50, 12},
    {ShapeButton, ControlKind::Button, 21, 4, 69, 42, 14},
    {121, ControlKind::Custom, 0, 122, 5, 42, 42},
    {204, ControlKind::CheckBox, 22, 6, 90, 76, 12},
    {205, ControlKind::CheckBox, 23, 86, 90, 76, 12},
    {207, ControlKind::CheckBox, 24, 6, 104, 76, 12},
    {209, ControlKind::CheckBox, 13, 86, 104, 76, 12},
    {ChooserRun, ControlKind::Button, 3, 4, 127, 38, 14},
    {ChooserInsert, ControlKind::DefaultButton, 4, 46, 127, 38, 14},
    {ChooserCancel, ControlKind::Button, 2, 88, 127, 38, 14},
    {ChooserNothing, ControlKind::Button, 5, 130, 127, 36, 14},
}};

constexpr TDialogTemplate ChMakeTurtle = {0, 40, 40, 170, 147, MakerControls};

// What the dialog edits.
struct TTurtleSetting {
    std::string Name;
    std::array<long double, 3> Numbers{};                // x, y, heading
    std::array<bool, 4> Flags{true, true, true, false};  // pen down, shown, told, phase fixed
    // Empty (no change), ":" and a variable name, or an image file name.
    std::string ShapeText;
    // What the preview shows for an empty shape text; nil for nothing.
    LocalRoot ShapeImage;
    // A box turtle's shape can't be chosen here: its shape button is disabled.
    bool IsBox = false;
};

// An empty text or "-" reads as 0.
long double ReadTurtleNumber(const QString& text)
{
    long double x = 0;
    const std::string s = QStringToCodePage(text).substr(0, NumberReadLimit);
    // A nonzero answer of ReadReal means failure, so x is set to 0 whatever the call left in it.
    if (ReadReal(s, x) != 0)
        x = 0;
    return x;
}

// Holds the setting by reference, so the setting has to outlive the dialog. The numbers, the flags
// and a new turtle's name are written in CanClose, but a chosen shape at once; after Cancel the
// setting may therefore be half changed and must not be used.
class TMakeTurtleDialog : public TLogoDialog {
public:
    TMakeTurtleDialog(QWidget* parent, TTurtleSetting& setting, bool isNew, bool toldAlready)
        : TLogoDialog(parent, ChMakeTurtle), setting_(setting), isNew_(isNew), toldAlready_(toldAlready)
    {
    }

    void SetupWindow() override
    {
        SetWindowTextById(this, isNew_ ? NewCaption : ExistingCaption);
        SetupChooserButtons(*this);
        if (auto* name = Edit(NameEdit)) {
            name->setMaxLength(static_cast<int>(NameLimit));
            name->setText(CodePageToQString(setting_.Name));
            name->setEnabled(isNew_);
        }
        for (size_t n = 0; n < NumberEdits.size(); ++n) {
            // Allowing just sign, point and digits keeps out forms such as 1e5, whatever ReadReal
            // makes of them.
            TValidatingEdit* edit = ReplaceWithValidatingEdit(*this, NumberEdits[n], [](std::string_view text) {
                return text.find_first_not_of("-.0123456789") == std::string_view::npos && NumberTextValid(text);
            });
            edit->setMaxLength(NumberEditLimit);
            edit->setText(QString::fromStdString(FormatTurtleNumber(setting_.Numbers[n])));
        }
        for (size_t n = 0; n < CheckBoxes.size(); ++n)
            if (auto* box = qobject_cast<QCheckBox*>(DialogControl(*this, CheckBoxes[n])))
                box->setChecked(setting_.Flags[n]);
        // A turtle that is already told can't be untold here: its box stays checked though
        // disabled, and CanClose still reads it as set.
        if (!isNew_ && toldAlready_)
            if (QWidget* told = DialogControl(*this, ToldBox))
                told->setEnabled(false);
        DialogControl(*this, ShapeButton)->setEnabled(!setting_.IsBox);
        // Without this the paint events of the preview would not reach eventFilter, which draws
        // the picture.
        DialogControl(*this, ShapePreview)->installEventFilter(this);
    }

    // Nothing is run from a double click on the dialog: without run or for a box turtle it beeps.
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (!ChooserRunEnabled || setting_.IsBox)
            MessageBeep();
        event->accept();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QWidget* preview = DialogControl(*this, ShapePreview);
        if (watched != preview || event->type() != QEvent::Paint)
            return TLogoDialog::eventFilter(watched, event);
        QPainter painter(preview);
        painter.drawImage(0, 0,
                          ShapePreviewImage(preview->size(), setting_.ShapeText, setting_.ShapeImage, setting_.IsBox));
        // True ends the event here, so the control does not paint itself over the picture.
        return true;
    }

    // Run closes the dialog with its own result once CanClose accepts the input. Ids not named
    // here, Insert and Cancel among them, are left to the base class.
    void Command(int id) override
    {
        if (id == HeadingButton) {
            ChooseHeading();
        } else if (id == ShapeButton) {
            ChooseShape();
        } else if (id == ChooserNothing) {
            if (ChooserHelp)
                ChooserHelp(isNew_ ? NewTurtleHelp : ExistingTurtleHelp);
        } else if (id == ChooserRun) {
            if (CanClose())
                done(ChooserRun);
        } else {
            TLogoDialog::Command(id);
        }
    }

    // Checks and stores in one go: after a true answer the setting holds what the controls show. A
    // new turtle's name needs at least one character and may hold no blank or control character,
    // so "my turtle" beeps and gets the focus back. An existing turtle's name is neither checked
    // nor stored.
    bool CanClose() override
    {
        if (isNew_) {
            const std::string name = QStringToCodePage(Edit(NameEdit)->text()).substr(0, NameLimit);
            // Compared as unsigned, since an accented letter can be a negative char and would
            // otherwise count as a blank.
            const bool blank = std::any_of(name.begin(), name.end(), [](char c) { return uint8_t(c) <= ' '; });
            if (name.empty() || blank) {
                MessageBeep();
                Edit(NameEdit)->setFocus();
                return false;
            }
            setting_.Name = name;
        }
        for (size_t n = 0; n < CheckBoxes.size(); ++n)
            if (auto* box = qobject_cast<QCheckBox*>(DialogControl(*this, CheckBoxes[n])))
                setting_.Flags[n] = box->isChecked();
        for (size_t n = 0; n < NumberEdits.size(); ++n)
            setting_.Numbers[n] = ReadTurtleNumber(Edit(NumberEdits[n])->text());
        return true;
    }

private:
    QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(DialogControl(*this, id)); }

    void ChooseHeading()
    {
        // The two globals steer the chooser buttons of whichever dialog is open. They are set for
        // the nested angle chooser, which offers Run but not Insert, and put back afterwards
        // because this dialog still depends on them, for example in mouseDoubleClickEvent.
        const bool run = ChooserRunEnabled;
        const bool insert = ChooserInsertEnabled;
        ChooserRunEnabled = true;
        ChooserInsertEnabled = false;
        QLineEdit* heading = Edit(NumberEdits[2]);
        std::string text;
        // Under the main window: disabling the main window disables the windows it owns.
        QWidget* owner = MainAppWindow() ? MainAppWindow() : this;
        const int button = RunAngleChooser(owner, text, ReadTurtleNumber(heading->text()));
        ChooserRunEnabled = run;
        ChooserInsertEnabled = insert;
        heading->setFocus();
        if (button != ChooserCancel)
            heading->setText(CodePageToQString(text.substr(0, 29)));
    }

    // A chosen file is kept shortened for the image folder; chosen phases are built into an
    // image kept as intern.shape.
    void ChooseShape()
    {
        // Expanded in a copy, because ShortenChosenPath needs ImageFolder itself unchanged.
        std::string folder = ImageFolder;
        ExpandProjectFileName(folder, "");
        std::string text;
        TPhaseSet phases;
        const int button = ChoosePictureForDialog(*this, ChooserRun, text, folder, phases);
        if (button == ChooserCancel)
            return;
        // A text starting with ":" names a variable and has no path to shorten.
        if (!text.starts_with(':'))
            ShortenChosenPath(text, ImageFolder, ".lgw", BaseFolder);
        setting_.ShapeText = text;
        // The former image belongs to the former choice; from here the preview goes by the new
        // text.
        setting_.ShapeImage = Nil;
        // Chosen phases make a new image out of the chosen picture. ShapeFromChoice has to run
        // while ShapeText still names that picture; only then is the text replaced by the
        // variable's name, so that the instruction refers to the variable and not to the file.
        if (phases.any()) {
            setting_.ShapeImage = ShapeFromChoice(setting_.ShapeText, phases, Nil);
            SetVariable(setting_.ShapeImage, ChosenShapeVariable);
            setting_.ShapeText = ChosenShapeVariable;
            MoveToInternShape(setting_.ShapeText, true);
        }
        DialogControl(*this, ShapePreview)->update();
    }

    TTurtleSetting& setting_;
    bool isNew_;
    bool toldAlready_;
};

// The leading blank lets the parts of the instruction be appended one after the other.
std::string NameOf(TPrimitiveCode code, uint8_t selector) { return ' ' + PrimitiveNameOfCode(CodeOf(code), selector); }

}  // namespace

// The empty text and a lone "-" must pass because a number such as -5 is typed through them, one
// key at a time. ReadTurtleNumber reads both as 0.
bool NumberTextValid(std::string_view text)
{
    long double x = 0;
    return text.empty() || text == "-" || ReadReal(text, x) == 0;
}

std::string FormatTurtleNumber(long double x)
{
    std::string text = FormatFixed(x, 2);
    // 12.50 becomes 12.5, while 100.00 becomes 100. here and 100 below; the point protects the
    // zeros before it.
    for (int n = 0; n < 2 && text.ends_with('0'); ++n)
        text.pop_back();
    if (text.ends_with('.'))
        text.pop_back();
    return text;
}

namespace {

// An existing turtle's values; a new turtle keeps the defaults with the template's shape.
// Answers whether the existing turtle is told.
bool ReadSetting(TValue turtle, TTurtleSetting& setting)
{
    if (turtle == Nil) {
        // ShapeText stays empty, so the template's shape is shown in the preview but not written
        // as a choice.
        setting.ShapeImage = TurtleTemplate == Nil ? Nil : TValue{Turtle(TurtleTemplate).Shape};
        return false;
    }
    const TTurtle& t = Turtle(turtle);
    setting.Name = TurtleName(turtle);
    setting.Numbers = {FromReal6(t.PosX), FromReal6(t.PosY), FromReal6(t.Heading)};
    const bool told = (t.GroupMask & TellMask) != 0;
    setting.Flags = {t.PenState != 0, t.Shown != 0, told, t.PhaseFixed != 0};
    setting.ShapeImage = TValue(t.Shape);
    setting.IsBox = t.BoxKind != 0;
    return told;
}

}  // namespace

// A new turtle t at 10, 20 with heading 90 and the default flags gives "t [10 20 90, then the
// words for show and tell, then ]. Nothing is written for its lowered pen or its unfixed phase.
int MakeTurtleCommand(QWidget* parent, std::string& text)
{
    constexpr uint8_t Short = SelectSecondLanguage | SelectSynonym;
    // The name of an existing turtle opens the dialog on that turtle. An empty or unknown name
    // starts a new one, with the typed text as the proposed name.
    const TValue turtle = text.empty() ? Nil : FindTurtle(text);
    TTurtleSetting setting;
    const bool toldAlready = ReadSetting(turtle, setting);
    if (turtle == Nil)
        setting.Name = text.substr(0, NameLimit);
    TMakeTurtleDialog dialog(parent, setting, turtle == Nil, toldAlready);
    const int button = ExecDialog(dialog);
    // Cleared before the test for Cancel, so that cancelling hands back an empty text.
    text.clear();
    if (button == ChooserCancel)
        return button;
    long double number = 0;
    // A name that reads as a number is written bare, any other with a quote in front.
    if (ReadReal(setting.Name, number) != 0)
        text = '"';
    text += setting.Name + " [" + FormatTurtleNumber(setting.Numbers[0]) + ' ' +
            FormatTurtleNumber(setting.Numbers[1]) + ' ' + FormatTurtleNumber(setting.Numbers[2]);
    // Looked up again, because the name typed for a new turtle may belong to one that already
    // exists.
    const bool exists = FindTurtle(setting.Name) != Nil;
    const auto [penDown, shown, told, phaseFixed] = setting.Flags;
    // An existing turtle may have its pen in either state, so the chosen one is written both ways;
    // a new turtle gets a word just for a raised pen.
    if (!penDown)
        text += NameOf(TPrimitiveCode::PenUp, Short);
    else if (exists)
        text += NameOf(TPrimitiveCode::PenDown, Short);
    // Here a new turtle gets its word when it is shown and none when it is hidden.
    if (shown)
        text += NameOf(TPrimitiveCode::ShowTurtle, Short);
    else if (exists)
        text += NameOf(TPrimitiveCode::HideTurtle, Short);
    if (!setting.ShapeText.empty())
        text += ' ' + (setting.ShapeText.starts_with(':') ? ChosenVariableText(setting.ShapeText)
                                                          : QuotedChosenPath(setting.ShapeText));
    // An unchecked box writes nothing, even for an existing turtle.
    if (told)
        text += NameOf(TPrimitiveCode::Tell, SelectSecondLanguage);
    // The word alone stands for a fixed phase, the word followed by false for a free one. A new
    // turtle with a free phase needs neither.
    if (phaseFixed || exists) {
        text += NameOf(TPrimitiveCode::SetFrameMode, SelectSecondLanguage);
        if (!phaseFixed)
            text += NameOf(TPrimitiveCode::False, Short);
    }
    text += ']';
    return button;
}

void MakeTurtleAt(QWidget* parent, int x, int y)
{
    const TValue turtle = TurtleAtPoint(x, y);
    TTurtleSetting setting;
    const bool toldAlready = ReadSetting(turtle, setting);
    // Turtle coordinates count from PageOrigin with y growing upwards, while the point's y grows
    // downwards: with the origin at 200, 150 the point 250, 100 becomes 50, 50.
    if (turtle == Nil)
        setting.Numbers = {static_cast<long double>(x - PageOrigin.X), static_cast<long double>(PageOrigin.Y - y), 0};
    // The turtle is made at once and no text is handed back, so Run is offered and Insert is not.
    ChooserRunEnabled = true;
    ChooserInsertEnabled = false;
    TMakeTurtleDialog dialog(parent, setting, turtle == Nil, toldAlready);
    if (ExecDialog(dialog) == ChooserCancel)
        return;
    const auto [penDown, shown, told, phaseFixed] = setting.Flags;
    CreateTurtle(setting.Name, setting.Numbers[0], setting.Numbers[1], setting.Numbers[2], penDown, shown, told,
                 phaseFixed, setting.ShapeText);
    // A failure shows in the global ErrorCode. It is reported under the name of maketurtle, and
    // the workspace is then not marked as modified.
    if (ErrorCode != 0) {
        SetErrorMessage(PrimitiveNameOfCode(CodeOf(TPrimitiveCode::MakeTurtle), SelectSecondLanguage));
        ReportErrorInMainWindow(0, 6, CodeOf(TPrimitiveCode::MakeTurtle));
        return;
    }
    WorkspaceModified = true;
}

void RegisterMakeTurtleCommand()
{
    // The pop-up point is read when the command runs, not when it is registered, so the turtle
    // lands where the menu was opened.
    RegisterMainCommand(NewTurtleCommand,
                        [](uint16_t) { MakeTurtleAt(MainAppWindow(), PopupMenuPoint.X, PopupMenuPoint.Y); });
}

}  // namespace kestrando
