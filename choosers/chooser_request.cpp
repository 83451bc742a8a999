/*
 * Finds the chooser for a command code, runs it and turns the button that closed it into the text
 * to insert or run. RunChooser offers the request to an extension hook first, then sets the button
 * flags, looks the code up in ChooserTable and falls back to the inputs chooser when there is no
 * row. Each row's function works out a starting value from the default or from the first told
 * turtle, opens its dialog and returns the button, or -1 after an error. ChooseFromMenu bypasses
 * the table and starts its choosers from fixed values.
 */
#include "choosers/chooser_request.h"

#include <QMenu>

#include <algorithm>
#include <span>

#include "choosers/angle_chooser.h"
#include "choosers/chosen_text.h"
#include "choosers/colour_chooser.h"
#include "choosers/graph_pickers.h"
#include "choosers/image_chooser.h"
#include "choosers/inputs_chooser.h"
#include "choosers/line_choosers.h"
#include "choosers/phase_chooser.h"
#include "choosers/sample_choosers.h"
#include "choosers/turtle_maker.h"
#include "choosers/wave_chooser.h"
#include "console/console_host.h"
#include "console/console_window.h"
#include "graphics/colour_lists.h"
#include "graphics/graph_window.h"
#include "graphics/turtle_list.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/turtle_record.h"
#include "interpreter/io/folders.h"
#include "interpreter/values/real6.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/primitive_catalogue.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/primitive_names.h"
#include "interpreter/workspace/workspace.h"
#include "native/file_names.h"
#include "platform/code_page.h"
#include "texts/ui_strings.h"
#include "windows/exec_dialog.h"

namespace kestrando {

// Global state of the current request: the code that starts a chooser sets both flags first, and
// dialogs read them while they are being set up.
bool ChooserRunEnabled = false;
bool ChooserInsertEnabled = false;
void (*ChooserHelp)(uint16_t topic) = nullptr;
// While this is null the file commands behave as if cancelled. A negative answer is passed on as
// an error, like the -1 of the functions below.
int (*FileDialogChooser)(QWidget* parent, uint16_t code, std::string& path, const std::string& folder,
                         TValue datum) = nullptr;

namespace {

using Code = TPrimitiveCode;

constexpr char Escape = 27;
constexpr char CarriageReturn = 13;

// The arguments of one run. Text goes in as the starting text and comes back as the choice; it and
// Flags are references and must stay alive until the run returns.
struct TChooserCall {
    QWidget* Parent;
    uint16_t Code;
    std::string& Text;
    const TChooserFlags& Flags;
    TValue Default;
};

// Runs one chooser: the button that ended it, or -1 when the default was refused (error set).
using TChooserRun = int (*)(TChooserCall& call);

struct TChooserRow {
    TPrimitiveCode Code;
    TChooserRun Run;
};

// Relies on SetError returning true, so the expression both reports the error and gives the
// answer.
bool RefuseDefault(const TChooserCall& call) { return call.Default != Nil && SetError(TooManyInputs); }

int RunInputs(TChooserCall& call)
{
    if (RefuseDefault(call))
        return -1;
    const int button = RunInputsChooser(call.Parent, call.Text, call.Code, ChooserInsert);
    // ChooserNothing from the inputs chooser means it has nothing to offer, so the command list
    // opens instead when the flags ask for it.
    if (button != ChooserNothing || !call.Flags.OfferCommandList)
        return button;
    TCommandChooser dialog(call.Parent, call.Text);
    return ExecDialog(dialog);
}

// A Logo colour is this base plus its index: index 4 becomes 0x01000004, and index 15 gives
// LogoColourWhite. A colour from red, green and blue is built by Rgb instead.
constexpr TColourValue LogoColourZero = 0x01000000;
constexpr TColourValue LogoColourWhite = 0x0100000F;

// The default as an integer in lo..hi; false with the range error.
bool ReadDefault(const TChooserCall& call, int32_t lo, int32_t hi, int32_t& value)
{
    // With no default the caller's starting value stays in place, so callers must fill it in
    // beforehand.
    if (call.Default == Nil)
        return true;
    value = ValueToIntegerInRange(call.Default, lo, hi);
    return ErrorCode == 0;
}

// A colour default: a Logo colour 0 to 15 or a list of red, green and blue.
bool ReadColourDefault(const TChooserCall& call, TColourValue& colour)
{
    if (call.Default == Nil)
        return true;
    if (IsList(call.Default)) {
        uint8_t rgb[3] = {0, 0, 0};
        // ParseRgbList answers true on failure, the reverse of this function.
        if (ParseRgbList(call.Default, rgb))
            return false;
        colour = Rgb(rgb[0], rgb[1], rgb[2]);
        return true;
    }
    const int32_t n = ValueToIntegerInRange(call.Default, 0, 15);
    // After a failed conversion this colour is meaningless; the return value tells the caller to
    // drop it.
    colour = LogoColourZero + uint32_t(n);
    return ErrorCode == 0;
}

TColourValue TurtleColour(uint8_t index, const uint8_t (&rgb)[3])
{
    // Index 255 marks a colour held as red, green and blue; other values are Logo colour indices.
    return index == 255 ? Rgb(rgb[0], rgb[1], rgb[2]) : LogoColourZero + index;
}

TColourValue PenColourNow()
{
    // The current settings come from the first told turtle. Nil means none is told, and reading a
    // turtle record through it must be avoided, so the helpers like this one test for it first.
    const TValue first = ToldTurtles();
    return first == Nil ? LogoColourZero : TurtleColour(Turtle(first).PenColour, Turtle(first).PenRgb);
}

TColourValue FillColourNow()
{
    const TValue first = ToldTurtles();
    return first == Nil ? LogoColourZero : TurtleColour(Turtle(first).FillColour, Turtle(first).FillRgb);
}

TColourValue BackgroundNow()
{
    const TGraphWindow* window = CurrentGraphWindow();
    return window ? window->Background() : LogoColourWhite;
}

// One byte holds two settings: the line style in the low four bits and the fill pattern in the
// high four. 0x32 means line style 2 and fill pattern 3.
uint8_t PatternsNow()
{
    const TValue first = ToldTurtles();
    return first == Nil ? 0 : Turtle(first).Patterns;
}

int RunLineStyle(TChooserCall& call)
{
    int32_t value = PatternsNow() & 0x0F;
    if (!ReadDefault(call, 0, 4, value))
        return -1;
    TLineStyleChooser dialog(call.Parent, call.Text, call.Code, uint8_t(value));
    return ExecDialog(dialog);
}

int RunFillPattern(TChooserCall& call)
{
    int32_t value = PatternsNow() >> 4;
    if (!ReadDefault(call, 0, 15, value))
        return -1;
    TFillPatternChooser dialog(call.Parent, call.Text, call.Code, uint8_t(value));
    return ExecDialog(dialog);
}

int RunPenWidth(TChooserCall& call)
{
    const TValue first = ToldTurtles();
    int32_t width = first == Nil ? 1 : Turtle(first).PenWidth;
    if (!ReadDefault(call, 0, 65535, width))
        return -1;
    // A width of 0 is accepted as a default but opens the dialog at 1.
    TPenWidthChooser dialog(call.Parent, call.Text, call.Code, uint16_t(std::max(width, 1)));
    return ExecDialog(dialog);
}

template <TColourValue (*Now)(), TColourValue Otherwise> int RunColour(TChooserCall& call)
{
    // The turtle's or window's present colour is the starting point when the choice may be run at
    // once; otherwise the fixed colour is used. ChooserRunEnabled must therefore be set before
    // this runs, as RunBuiltinChooser does.
    TColourValue colour = ChooserRunEnabled ? Now() : Otherwise;
    if (!ReadColourDefault(call, colour))
        return -1;
    TColourChooser dialog(call.Parent, call.Text, call.Code, colour);
    return ExecDialog(dialog);
}

int RunShapeColour(TChooserCall& call)
{
    TColourValue colour = LogoColourZero;
    if (!ReadColourDefault(call, colour))
        return -1;
    // The low four bits recover the index from a Logo colour: 0x01000007 gives 7.
    TColourIndexChooser dialog(call.Parent, call.Text, call.Code, uint8_t(colour & 15));
    return ExecDialog(dialog);
}

int RunTextColour(TChooserCall& call)
{
    if (RefuseDefault(call))
        return -1;
    // Without a console window the attribute starts at 0x0F.
    TTextColourChooser dialog(call.Parent, call.Text, call.Code,
                              ConsoleWindowPtr ? ConsoleWindowPtr->GetTextAttr() : 0x0F);
    return ExecDialog(dialog);
}

// The default, an integer -360 to 360, else the first told turtle's heading in 0 to 360.
bool ReadHeading(const TChooserCall& call, long double& heading)
{
    int32_t value = 0;
    // A given default is passed on with its sign, so -90 stays -90; the folding below applies to
    // the turtle's heading alone.
    if (call.Default != Nil) {
        if (!ReadDefault(call, -360, 360, value))
            return false;
        heading = value;
        return true;
    }
    const TValue first = ToldTurtles();
    heading = first == Nil ? 0 : FromReal6(Turtle(first).Heading);
    // Brings the heading into 0 to 360 with both ends kept: -90 becomes 270, 725 becomes 5, and
    // 360 stays 360.
    while (heading < 0)
        heading += 360;
    while (heading > 360)
        heading -= 360;
    return true;
}

// Left and right share this function and differ in Sign. The heading goes in as the third argument
// with 0 after it, while RunHeading swaps the two.
template <int Sign> int RunTurn(TChooserCall& call)
{
    long double heading = 0;
    if (!ReadHeading(call, heading))
        return -1;
    TAngleChooser dialog(call.Parent, call.Text, heading, 0, Sign);
    return ExecDialog(dialog);
}

int RunHeading(TChooserCall& call)
{
    long double heading = 0;
    if (!ReadHeading(call, heading))
        return -1;
    TAngleChooser dialog(call.Parent, call.Text, 0, heading, 1);
    return ExecDialog(dialog);
}

int RunDebug(TChooserCall& call)
{
    if (RefuseDefault(call))
        return -1;
    TDebugChooser dialog(call.Parent, call.Text);
    return ExecDialog(dialog);
}

// With no turtle told the result is a default TChosenFont. The face name is copied by its stored
// length, and two flags are unpacked from LabelFlags: bit 0 is Opaque and bit 1 is Baseline, so 2
// gives Opaque 0 and Baseline 1.
TChosenFont LabelFontNow()
{
    TChosenFont font;
    const TValue first = ToldTurtles();
    if (first == Nil)
        return font;
    const TTurtle& t = Turtle(first);
    font.Face.assign(t.LabelFace.Chars, t.LabelFace.Length);
    font.Size = t.LabelSize;
    font.Weight = t.LabelWeight;
    font.Italic = t.LabelItalic;
    font.Opaque = t.LabelFlags & 1;
    font.Baseline = (t.LabelFlags >> 1) & 1;
    return font;
}

int RunTurtleText(TChooserCall& call)
{
    if (RefuseDefault(call))
        return -1;
    const TChosenFont label = LabelFontNow();
    QFont font(CodePageToQString(label.Face));
    // A size of 0 or less keeps Qt's default point size, because setPointSize needs a positive
    // value.
    if (label.Size > 0)
        font.setPointSize(label.Size);
    // The numeric weight is reduced to two steps: 600 and above shows as bold, anything lower as
    // normal.
    font.setWeight(label.Weight >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(label.Italic != 0);
    return RunTextChooser(call.Parent, call.Text, font);
}

int RunTurtleFont(TChooserCall& call)
{
    if (RefuseDefault(call))
        return -1;
    TChosenFont font = LabelFontNow();
    const int button = RunFontChooser(call.Parent, font);
    // Writes two lists, the face and then size, weight, italic, opaque and baseline. Size 12,
    // weight 400, opaque and nothing else gives [12 400 0 1 0] as the second. After a cancel the
    // text is left for the caller to clear.
    if (button != ChooserCancel)
        call.Text = '[' + EscapeFaceName(font.Face) + "] [" + std::to_string(font.Size) + ' ' +
                    std::to_string(font.Weight) + ' ' + std::to_string(font.Italic) + ' ' +
                    std::to_string(font.Opaque) + ' ' + std::to_string(font.Baseline) + ']';
    return button;
}

int RunPoint(TChooserCall& call)
{
    // A restricted request may not use the picker, so the inputs are asked for in a dialog. This
    // test comes before RefuseDefault, and RunInputs makes that check itself.
    if (call.Flags.Restricted)
        return RunInputs(call);
    if (RefuseDefault(call))
        return -1;
    return RunPointPicker(call.Code, call.Text);
}

int RunRuler(TChooserCall& call)
{
    if (call.Flags.Restricted)
        return RunInputs(call);
    if (RefuseDefault(call))
        return -1;
    return RunRulerPicker(call.Code, call.Text);
}

int RunRect(TChooserCall& call)
{
    // Window and Wrap keep their picker even in a restricted request; the other rectangle commands
    // fall back to the inputs dialog.
    if (call.Flags.Restricted && call.Code != CodeOf(TPrimitiveCode::Window) &&
        call.Code != CodeOf(TPrimitiveCode::Wrap))
        return RunInputs(call);
    if (RefuseDefault(call))
        return -1;
    return RunRectPicker(call.Code, call.Text);
}

// The chosen wave file, shortened for the sound folder and quoted.
int RunWave(QWidget* parent, std::string& text, const std::string& folder)
{
    const int button = RunWaveChooser(parent, text, folder);
    if (button != ChooserCancel) {
        // Shortening must come before quoting, since it works on the bare path. On a cancel the
        // text is not touched.
        ShortenChosenPath(text, SoundFolder, ".wav", BaseFolder);
        text = QuotedChosenPath(text);
    }
    return button;
}

int RunWaveRow(TChooserCall& call)
{
    // A copy, so a folder given as the default applies to this one dialog and SoundFolder keeps
    // its value.
    std::string folder = SoundFolder;
    if (call.Default != Nil) {
        SetFolderFromInput(call.Default, folder);
        if (ErrorCode != 0)
            return -1;
    }
    return RunWave(call.Parent, call.Text, folder);
}

// A file dialog starting in the folder (or the folder word of the default), its path finished by
// the primitive.
int RunFileDialog(TChooserCall& call)
{
    const bool pictures = call.Code == CodeOf(Code::SaveScreen) || call.Code == CodeOf(Code::LoadScreen);
    std::string folder = pictures ? *PictureFolder : ProjectFolder;
    // For FileP the default is not read as a folder; it still reaches the dialog as its last
    // argument.
    if (call.Default != Nil && call.Code != CodeOf(Code::FileP)) {
        SetFolderFromInput(call.Default, folder);
        if (ErrorCode != 0)
            return -1;
    }
    if (!FileDialogChooser)
        return ChooserCancel;
    const int button = FileDialogChooser(call.Parent, call.Code, call.Text, folder, call.Default);
    // After a cancel or an error there is no path to finish, so the text stays raw;
    // RunBuiltinChooser clears it in both cases.
    if (button == ChooserCancel || button < 0)
        return button;
    call.Text =
        pictures ? PictureFileText(call.Text, ProjectFolder, *PictureFolder, BaseFolder) : EditFileText(call.Text);
    return button;
}

int RunMakeTurtle(TChooserCall& call)
{
    // The starting text is replaced: by the default when that is a word, otherwise by an empty
    // string. A default that is not a word is ignored without an error.
    call.Text = call.Default != Nil && IsWord(call.Default) ? getstring(call.Default) : std::string();
    return MakeTurtleCommand(call.Parent, call.Text);
}

constexpr uint16_t CursorHelpTopic = 716;

// A chosen name stays one word, with chosen phases taken from it by item; a chosen file is shortened for
// the image folder and quoted, with chosen phases read by loadimage. loadimage itself always
// gets the phases after the file.
std::string ImageChoiceText(std::string text, const TPhaseSet& phases, bool load)
{
    const std::string selection = PhaseSetText(phases);
    // A leading colon marks a variable name, which must not be shortened or quoted like a path.
    if (text.starts_with(':')) {
        const std::string variable = ChosenVariableText(text);
        return phases.none()
                   ? variable
                   : PrimitiveNameOfCode(CodeOf(Code::Item), SelectSecondLanguage) + ' ' + selection + ' ' + variable;
    }
    ShortenChosenPath(text, ImageFolder, ".lgw", BaseFolder);
    const std::string file = QuotedChosenPath(text);
    // For loadimage the selection is appended even when no phase is chosen, unlike the two cases
    // that test phases.none().
    if (load)
        return file + ' ' + selection;
    return phases.none()
               ? file
               : PrimitiveNameOfCode(CodeOf(Code::LoadImage), SelectSecondLanguage) + ' ' + file + ' ' + selection;
}

int RunImage(TChooserCall& call)
{
    const bool load = call.Code == CodeOf(Code::LoadImage);
    const bool cursor = call.Code == CodeOf(Code::SetMouseCursor);
    std::string folder = ImageFolder;
    // A default is looked at for loadimage alone, where it names the starting folder. The other
    // image commands start in ImageFolder whatever default was given.
    if (load && call.Default != Nil) {
        SetFolderFromInput(call.Default, folder);
        if (ErrorCode != 0)
            return -1;
    }
    TPhaseSet phases;
    // The dialog fills phases as well as the text; both are needed to build the final wording, and
    // a cancel skips that step.
    const int button = RunImageFileChooser(call.Parent, call.Text, call.Code, folder, cursor, phases,
                                           cursor ? CursorHelpTopic : ImageHelpTopic);
    if (button != ChooserCancel)
        call.Text = ImageChoiceText(call.Text, phases, load);
    return button;
}

// The phases of the first told turtle's shape; with no turtle told nothing opens.
int RunSetFrame(TChooserCall& call)
{
    if (RefuseDefault(call))
        return -1;
    const TValue first = ToldTurtles();
    if (first == Nil)
        return ChooserCancel;
    const TValue shape = Turtle(first).Shape;
    const unsigned phase = Turtle(first).Phase;
    TPhaseChooser dialog(call.Parent, call.Text, shape, phase);
    return ExecDialog(dialog);
}

// Links command codes to their choosers. Several codes share a function, which then tells them
// apart by call.Code. A code without a row gets the inputs chooser, and a row here is also enough
// for CodeHasChooser to say yes.
constexpr TChooserRow ChooserTable[] = {
    {Code::EditFile, RunFileDialog},
    {Code::FileP, RunFileDialog},
    {Code::SetShape, RunImage},
    {Code::MakeTurtle, RunMakeTurtle},
    {Code::PutImage, RunImage},
    {Code::LoadImage, RunImage},
    {Code::SaveScreen, RunFileDialog},
    {Code::LoadScreen, RunFileDialog},
    {Code::SetFrame, RunSetFrame},
    {Code::SetMouseCursor, RunImage},
    {Code::SetPattern, RunLineStyle},
    {Code::SetFillPattern, RunFillPattern},
    {Code::SetPenWidth, RunPenWidth},
    {Code::SetPenColour, RunColour<PenColourNow, LogoColourZero>},
    {Code::SetFillColour, RunColour<FillColourNow, LogoColourZero>},
    {Code::SetBackground, RunColour<BackgroundNow, LogoColourWhite>},
    {Code::SetShapeColour, RunShapeColour},
    {Code::SetTextColour, RunTextColour},
    {Code::Left, RunTurn<-1>},
    {Code::Right, RunTurn<1>},
    {Code::SetHeading, RunHeading},
    {Code::Debug, RunDebug},
    {Code::TurtleText, RunTurtleText},
    {Code::SetTurtleText, RunTurtleFont},
    {Code::SetPos, RunPoint},
    {Code::Forward, RunRuler},
    {Code::Back, RunRuler},
    {Code::PlayWave, RunWaveRow},
    {Code::SetXY, RunPoint},
    {Code::GetImage, RunRect},
    {Code::InsideP, RunRect},
    {Code::OutsideP, RunRect},
    {Code::Window, RunRect},
    {Code::Wrap, RunRect},
};

// Takes the first row with the code, so a second row for the same code would never be reached. The
// pointer refers to the constant table and stays valid.
const TChooserRow* RowOf(uint16_t code)
{
    const auto row = std::find_if(std::begin(ChooserTable), std::end(ChooserTable),
                                  [code](const TChooserRow& r) { return CodeOf(r.Code) == code; });
    return row == std::end(ChooserTable) ? nullptr : row;
}

bool RunBuiltinChooser(QWidget* parent, uint16_t code, std::string& text, const TChooserFlags& flags,
                       TValue defaultValue)
{
    // Set before the row runs, because the dialogs and RunColour read these globals rather than
    // the flags in the call.
    ChooserRunEnabled = flags.RunAllowed;
    ChooserInsertEnabled = flags.InsertAllowed;
    TChooserCall call{parent, code, text, flags, defaultValue};
    const TChooserRow* row = RowOf(code);
    const int button = row ? row->Run(call) : RunInputs(call);
    // The -1 case is kept apart from a cancel: no Escape is queued, and the error already set
    // stays for the caller to see through ErrorCode.
    if (button < 0) {
        text.clear();
        return false;
    }
    // Done before the switch so that a carriage return ends up after the closing bracket; the
    // cases that clear the text remove the brackets too.
    if (code == CodeOf(Code::Debug))
        text = '[' + text + ']';
    switch (button) {
    case ChooserInsert:
        break;
    case ChooserRun:
        // The return is added for the run button alone, so inserted text waits in the line while
        // run text can be submitted.
        if (flags.AppendReturn)
            text += CarriageReturn;
        break;
    // Counts as success with empty text, since the function returns false just for ChooserCancel
    // and errors.
    case ChooserNothing:
        text.clear();
        break;
    default:
        text.clear();
        // On a cancel, an Escape is queued to the console if inserting was not allowed, the
        // request is not restricted, the host's run state is 1 and there is a console window. The
        // four conditions must hold together.
        if (!flags.InsertAllowed && !flags.Restricted && HostRunState() == 1 && ConsoleWindowPtr)
            ConsoleWindowPtr->QueueChar(Escape);
        break;
    }
    return button != ChooserCancel;
}

}  // namespace

// Either source is enough: the catalogue's chooser kind or a row in ChooserTable.
bool CodeHasChooser(uint16_t code) { return ChooserKindOfCode(code) != NoChooser || RowOf(code) != nullptr; }

// Returning true means the hook has dealt with the request and its result is the answer; returning
// false lets the built-in choosers run. A hook that takes the request must set the button flags
// itself if its dialogs read them, because that happens later in RunBuiltinChooser.
bool (*ExtensionsChooserHook)(QWidget* parent, uint16_t code, std::string& text, const TChooserFlags& flags,
                              TValue defaultValue, bool& result) = nullptr;

bool RunChooser(QWidget* parent, uint16_t code, std::string& text, const TChooserFlags& flags, TValue defaultValue)
{
    bool answer = false;
    if (ExtensionsChooserHook && ExtensionsChooserHook(parent, code, text, flags, defaultValue, answer))
        return answer;
    return RunBuiltinChooser(parent, code, text, flags, defaultValue);
}

namespace {

// One menu entry. After is added to the UI text to separate entries that share it, as the two rows
// with text 25 or the two with 189 do.
struct TMenuRow {
    Code Command;
    uint16_t Text;  // UI text
    const char* After;
    bool Picker;  // left out when restricted
};

// Rows that need a picker stand together at the end, because the separator is added once, before
// the first of them. A plain row placed after them would land below the separator.
constexpr TMenuRow ChooserMenu[] = {
    {Code::SetPenColour, 25, "", false}, {Code::SetShapeColour, 25, " 16", false},
    {Code::SetHeading, 30, "", false},   {Code::SetPenWidth, 28, "", false},
    {Code::SetPattern, 27, "", false},   {Code::SetFillPattern, 29, "", false},
    {Code::SetShape, 33, "", false},     {Code::Forward, 482, "", true},
    {Code::SetXY, 189, " X Y", true},    {Code::SetPos, 189, " [X Y]", true},
    {Code::Window, 188, "", true},
};

// The chooser of a menu command, from its fixed starting value.
int RunMenuChooser(QWidget* parent, uint16_t code, std::string& text)
{
    // Dialogs here take constants instead of the told turtle's settings, so the menu gives the
    // same start whatever the turtle's state.
    switch (TPrimitiveCode(code)) {
    case Code::SetPenColour: {
        TColourChooser dialog(parent, text, code, LogoColourZero);
        return ExecDialog(dialog);
    }
    case Code::SetShapeColour: {
        TColourIndexChooser dialog(parent, text, code, 0);
        return ExecDialog(dialog);
    }
    case Code::SetHeading: {
        TAngleChooser dialog(parent, text, 0, 0, 1);
        return ExecDialog(dialog);
    }
    case Code::SetPenWidth: {
        TPenWidthChooser dialog(parent, text, code, 1);
        return ExecDialog(dialog);
    }
    case Code::SetPattern: {
        TLineStyleChooser dialog(parent, text, code, 0);
        return ExecDialog(dialog);
    }
    case Code::SetFillPattern: {
        TFillPatternChooser dialog(parent, text, code, 0);
        return ExecDialog(dialog);
    }
    case Code::Forward:
        return RunRulerPicker(code, text);
    case Code::SetXY:
    case Code::SetPos:
        return RunPointPicker(code, text);
    case Code::Window:
        return RunRectPicker(code, text);
    case Code::PlayWave:
        return RunWave(parent, text, SoundFolder);
    case Code::SetShape: {
        TPhaseSet phases;
        const int button = RunImageFileChooser(parent, text, code, ImageFolder, false, phases, ImageHelpTopic);
        // Passing false for load means phases are written just when some were chosen.
        if (button != ChooserCancel)
            text = ImageChoiceText(text, phases, false);
        return button;
    }
    default:
        return ChooserCancel;
    }
}

}  // namespace

bool ChooseFromMenu(QWidget* parent, std::string& text, bool restricted)
{
    text.clear();
    // Menu choices can be inserted but not run. The flags are set before the menu opens, so they
    // hold for whichever chooser follows.
    ChooserRunEnabled = false;
    ChooserInsertEnabled = true;
    QMenu menu(parent);
    bool separated = false;
    for (const TMenuRow& row : ChooserMenu) {
        if (row.Picker && restricted)
            continue;
        if (row.Picker && !separated) {
            menu.addSeparator();
            separated = true;
        }
        QAction* item = menu.addAction(CodePageToQString(std::string(UiString(row.Text)) + row.After));
        // The command code travels as the item's data and comes back from RunPopupMenu, where 0 is
        // taken to mean that nothing was picked.
        item->setData(CodeOf(row.Command));
    }
    const int command = RunPopupMenu(menu);
    const int button = command == 0 ? ChooserCancel : RunMenuChooser(parent, uint16_t(command), text);
    // A cancelled dialog may have left something in the text, so it is emptied to match the false
    // answer.
    if (button == ChooserCancel)
        text.clear();
    return button != ChooserCancel;
}

bool ChooseForWord(QWidget* parent, std::string_view word, std::string& text, const TChooserFlags& flags)
{
    // The word itself is the starting text. An empty or unknown word keeps code 0 and still goes
    // to RunChooser, where a code without a table row leads to the inputs chooser.
    text = word;
    uint16_t code = 0;
    if (!word.empty()) {
        const TValue symbol = FindWord(word);
        code = symbol == Nil ? 0 : Symbol(symbol).Code;
    }
    return RunChooser(parent, code, text, flags);
}

}  // namespace kestrando
