/*
 * Carries out setlogo and logo through one table, Options, whose rows join a key to a setter and a
 * getter. DispatchOptionPrimitives pops the input; SetLogo then walks key and value pairs and
 * calls each Set, while Logo calls a single Get and passes on its answer. A setter that rejects
 * its value leaves the error pending and returns false, which ends the walk. The option variables
 * are plain globals, and OptionHooks links some of them to the windows. InitLogoOptions restores
 * their start values.
 */
#include "interpreter/workspace/logo_options.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/output/printer.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/number_format.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/primitive_names.h"
#include "interpreter/workspace/workspace.h"
#include "native/code_page_case.h"
#include "native/profile_strings.h"
#include "texts/ui_strings.h"

namespace kestrando {

uint8_t ErrorDialogs = 0;
uint8_t HelpOption = 0;
uint8_t AutoPath = 0;
uint8_t HighlightOption = 1;
uint8_t AutoIndentOption = 1;
uint8_t HideTaskWindows = 1;
uint8_t CodedSave = 0;
uint8_t RightClicks = 1;
uint8_t FunctionKeys = 1;
uint8_t PrintAllowed = 2;
uint8_t SteppingOption = 0;
uint8_t DecimalSeparatorSet = 0;
uint16_t MaxBmpColourBits = 24;
uint16_t MaxImageColourBits = 4;
uint8_t ColourBitsSigns = 0;
uint8_t CompressBmp = 0;
uint8_t KeepPalette = 0;
uint8_t SaveAllowed = 1;
uint8_t SoundOption = 1;
uint8_t BeepEnabled = 1;
uint8_t ShowTurtleOption = 0;
uint8_t PolygonOption = 0;
uint8_t CorrectBmp = 0;
uint8_t TrueTypeCharSet = 1;
uint8_t TryAltFonts = 1;
uint8_t StartPhase = 24;
TValue CommandChooserList = Nil;
TOptionHooks OptionHooks;

namespace {

constexpr size_t KeyLimit = 80;

// An unset hook counts as no, so the options then take the values the user gives.
bool RunOnly() { return OptionHooks.RunOnlyMode && OptionHooks.RunOnlyMode(); }

// A value in lo..hi; false with error 6.
bool ReadRange(TValue v, int32_t lo, int32_t hi, int32_t& result)
{
    result = ValueToIntegerInRange(v, lo, hi);
    return ErrorCode == 0;
}

// The variable is a template argument, so each instantiation is an ordinary function whose address
// fits the Set column of Options. A rejected value leaves the variable as it was.
template <uint8_t& Variable> bool SetFlag(TValue v)
{
    int32_t n = 0;
    if (!ReadRange(v, 0, 1, n))
        return false;
    Variable = static_cast<uint8_t>(n);
    return true;
}

// A 0-or-1 option whose window hears of the change.
template <uint8_t& Variable, void (*TOptionHooks::*Hook)(uint8_t)> bool SetFlagAndTell(TValue v)
{
    if (!SetFlag<Variable>(v))
        return false;
    // The hook receives the stored value, not the input, and runs only after a successful store.
    if (OptionHooks.*Hook)
        (OptionHooks.*Hook)(Variable);
    return true;
}

// A 0-or-1 option that stores the opposite.
template <uint8_t& Variable> bool SetInverted(TValue v)
{
    int32_t n = 0;
    if (!ReadRange(v, 0, 1, n))
        return false;
    // Lets a key read the opposite way from its variable: setting "case" to 1 stores 0 in
    // IgnoreCase, and GetInverted turns that back into 1.
    Variable = static_cast<uint8_t>(1 - n);
    return true;
}

template <uint8_t& Variable> TValue GetFlag() { return LongintToAtom(Variable); }

template <uint8_t& Variable> TValue GetInverted() { return LongintToAtom(1 - Variable); }

bool SetVersion(TValue v)
{
    int32_t n = 0;
    if (!ReadRange(v, 0, 1, n))
        return false;
    SetPrimitiveLanguage(static_cast<uint8_t>(n));
    return true;
}

// Reads the language recorded with the primitive names; this option keeps no variable of its own
// that could drift from it.
TValue GetVersion() { return LongintToAtom(NameLanguage); }

bool SetPicker(TValue v)
{
    // Once the chooser has installed its hook, it owns the list and does its own checking;
    // CommandChooserList is then neither read nor written here.
    if (OptionHooks.SetCommandChooserList)
        return OptionHooks.SetCommandChooserList(v);
    if (CheckList(v))
        return false;
    // An empty list is stored as nil, the mark for no list, and GetPicker turns nil back into an
    // empty list.
    CommandChooserList = IsEmptyList(v) ? Nil : v;
    return true;
}

TValue GetPicker()
{
    if (OptionHooks.GetCommandChooserList)
        return OptionHooks.GetCommandChooserList();
    return NilToEmptyList(CommandChooserList);
}

bool SetRightClicks(TValue v)
{
    int32_t n = 0;
    if (!ReadRange(v, 0, 1, n))
        return false;
    // In run-only mode the input is still range-checked, but 0 is stored whatever it was.
    RightClicks = RunOnly() ? 0 : static_cast<uint8_t>(n);
    return true;
}

bool SetFunctionKeys(TValue v)
{
    int32_t n = 0;
    if (!ReadRange(v, 0, 12, n))
        return false;
    // Only 0, 1 and 12 are ever stored: an input of 7 becomes 1, while 0 and 12 stay. Run-only
    // mode overrides the input with 12, so this step has to come first.
    if (n >= 2 && n <= 11)
        n = 1;
    if (RunOnly())
        n = 12;
    FunctionKeys = static_cast<uint8_t>(n);
    if (OptionHooks.SetRunAccelerators)
        OptionHooks.SetRunAccelerators(FunctionKeys);
    return true;
}

bool SetSecret(TValue v)
{
    if (CheckList(v))
        return false;
    // Keeps the whole list reachable for the collector while the loop looks up symbols and may
    // raise errors.
    LocalRoot list(v);
    for (TValue cell = list; cell != Nil && Cell(cell).First != Nil; cell = Cell(cell).Rest) {
        const TValue element = Cell(cell).First;
        if (CheckNonEmptyWord(element))
            return false;
        const TValue symbol = SymbolOfWord(element);
        // Names are handled one at a time, so those before a rejected name are already secret when
        // the error is raised.
        if (symbol == Nil || Symbol(symbol).Procedure == Nil) {
            SetError(NotAProcedure, element);
            return false;
        }
        TSymbol& s = Symbol(symbol);
        // A procedure that is already secret changes nothing, so repeating the option does not
        // mark the workspace as changed. A buried one counts as a change only while ShowBuried is
        // on; the secret flag itself is set in either case.
        if (!(s.Flags & SymbolSecret) && (ShowBuried || !(s.Flags & SymbolProcedureBuried))) {
            if ((s.ChangeBits & (ProcedureChanged | ProcedureNew)) == (ProcedureChanged | ProcedureNew))
                s.ChangeBits &= ~(ProcedureChanged | ProcedureNew);
            else
                s.ChangeBits |= ProcedureChanged;
            WorkspaceChanged = 1;
        }
        s.Flags |= SymbolSecret;
    }
    RefreshMemoryWindow();
    return true;
}

bool SetPrint(TValue v)
{
    int32_t n = 0;
    return ReadRange(v, 0, 1, n);
}

// Only a PrintAllowed of exactly 1 reads as 1; the start value 2 reads as 0.
TValue GetPrint() { return LongintToAtom(PrintAllowed == 1 ? 1 : 0); }

bool SetDecimal(TValue v)
{
    // The empty list gives up an explicit choice and returns to the separator of the system
    // settings, which also clears DecimalSeparatorSet.
    if (IsEmptyList(v)) {
        ReadDecimalSeparator();
        return true;
    }
    if (CheckNonEmptyWord(v))
        return false;
    // The cut cannot hide an overlong input, since 80 characters still fail the test for exactly
    // one.
    const std::string text = getstring(v).substr(0, KeyLimit);
    if (text.size() != 1) {
        SetError(TextTooLong, v);
        return false;
    }
    if (IsReservedSeparator(static_cast<uint8_t>(text[0]))) {
        SetError(NotAllowedValue, v);
        return false;
    }
    DecimalSeparator = text[0];
    DecimalSeparatorSet = 1;
    return true;
}

TValue GetDecimal() { return MakeWord(std::string_view(&DecimalSeparator, 1)); }

bool SetSave16(TValue v)
{
    int32_t n = 0;
    if (!ReadRange(v, 0, 1, n))
        return false;
    // Sets both depths at once: 1 gives 4 bits, 0 gives 8.
    MaxBmpColourBits = MaxImageColourBits = n == 1 ? 4 : 8;
    return true;
}

// Answers 1 only when both depths are 4. The start values 24 and 4 therefore read as 0, so 0 does
// not imply a depth of 8.
TValue GetSave16() { return LongintToAtom(MaxBmpColourBits == 4 && MaxImageColourBits == 4 ? 1 : 0); }

// A colour depth of 1, 4, 8 or 24 bits, negative to set its sign bit.
template <uint16_t& Variable, uint8_t SignBit> bool SetColourBits(TValue v)
{
    int32_t n = 0;
    if (!ReadRange(v, -24, 24, n))
        return false;
    const int32_t magnitude = n < 0 ? -n : n;
    if (magnitude != 1 && magnitude != 4 && magnitude != 8 && magnitude != 24) {
        SetError(NotAllowedValue, v);
        return false;
    }
    Variable = static_cast<uint16_t>(magnitude);
    // The sign is kept apart from the depth, one bit per option. With SignBit 1, an input of -8
    // stores 8 and sets bit 1; a later 8 clears that bit and leaves the other option's bit alone.
    // GetColourBits answers 8 in both cases.
    ColourBitsSigns = static_cast<uint8_t>(n < 0 ? ColourBitsSigns | SignBit : ColourBitsSigns & ~SignBit);
    return true;
}

template <uint16_t& Variable> TValue GetColourBits() { return LongintToAtom(Variable); }

TValue GetScreenColourBits()
{
    return LongintToAtom(OptionHooks.ScreenColourBits ? OptionHooks.ScreenColourBits() : 24);
}

// The displays this program runs on never use a palette.
TValue GetPalette() { return LongintToAtom(0); }

bool SetCharSet(TValue v)
{
    // The empty list restores the start value 1.
    if (IsEmptyList(v)) {
        TrueTypeCharSet = 1;
        return true;
    }
    int32_t n = 0;
    if (!ReadRange(v, 0, 255, n))
        return false;
    TrueTypeCharSet = static_cast<uint8_t>(n);
    return true;
}

TValue GetState()
{
    // StartPhase counts only while the run state is 0: with its start value 24 the answer is 35,
    // and in any other state it is 11. An unset hook is taken as state 1.
    const int runState = OptionHooks.RunState ? OptionHooks.RunState() : 1;
    return LongintToAtom((runState == 0 ? StartPhase : 0) + 11);
}

// A getter used for its effect: nil tells the evaluator that there is no output.
TValue GetAbout()
{
    if (OptionHooks.ShowAboutBox)
        OptionHooks.ShowAboutBox();
    return Nil;
}

// One row per option. A null function hides the row from that direction of lookup, so the key is
// then reported as a value that is not allowed.
struct TOption {
    std::string_view English;
    std::string_view Variant;   // a second spelling
    uint16_t SecondName;        // UI text number; 0 none
    bool (*Set)(TValue value);  // nullptr: not a setlogo key
    TValue (*Get)();            // nullptr: not a logo key
};

// Searched from top to bottom with the first match taken, so the order matters if a UI text equals
// another row's key. Keys are compared whole, which keeps "save" and "save16" apart.
const TOption Options[] = {
    {"error", "", 502, SetFlagAndTell<ErrorDialogs, &TOptionHooks::SetErrorDialogs>, GetFlag<ErrorDialogs>},
    {"version", "", 503, SetVersion, GetVersion},
    {"help", "", 505, SetFlagAndTell<HelpOption, &TOptionHooks::SetHelpOption>, GetFlag<HelpOption>},
    {"autopath", "", 508, SetFlagAndTell<AutoPath, &TOptionHooks::SetAutoPathOption>, GetFlag<AutoPath>},
    {"highlight", "", 506, SetFlagAndTell<HighlightOption, &TOptionHooks::SetHighlightOption>,
     GetFlag<HighlightOption>},
    {"indent", "", 507, SetFlagAndTell<AutoIndentOption, &TOptionHooks::SetIndentOption>, GetFlag<AutoIndentOption>},
    {"picker", "", 504, SetPicker, GetPicker},
    {"hideproblems", "", 509, SetFlagAndTell<HideTaskWindows, &TOptionHooks::SetHideTasksOption>,
     GetFlag<HideTaskWindows>},
    {"codedsave", "", 510, SetFlag<CodedSave>, GetFlag<CodedSave>},
    {"rightclicks", "", 511, SetRightClicks, GetFlag<RightClicks>},
    {"fkeys", "", 517, SetFunctionKeys, GetFlag<FunctionKeys>},
    {"primitives", "", 0, SetInverted<PrimitivesRedefinable>, GetInverted<PrimitivesRedefinable>},
    {"secret", "", 512, SetSecret, nullptr},
    {"print", "", 513, SetPrint, GetPrint},
    {"stepping", "", 515, SetFlagAndTell<SteppingOption, &TOptionHooks::SetSteppingOption>, GetFlag<SteppingOption>},
    {"decimal", "", 514, SetDecimal, GetDecimal},
    {"case", "", 196, SetInverted<IgnoreCase>, GetInverted<IgnoreCase>},
    {"save16", "", 516, SetSave16, GetSave16},
    {"maxbmpcolourbits", "maxbmpcolorbits", 190, SetColourBits<MaxBmpColourBits, 1>, GetColourBits<MaxBmpColourBits>},
    {"maximagecolourbits", "maximagecolorbits", 3011, SetColourBits<MaxImageColourBits, 2>,
     GetColourBits<MaxImageColourBits>},
    {"colourbits", "colorbits", 3012, nullptr, GetScreenColourBits},
    {"palette", "", 3013, nullptr, GetPalette},
    {"compressbmp", "", 191, SetFlag<CompressBmp>, GetFlag<CompressBmp>},
    {"keeppalette", "", 192, SetFlag<KeepPalette>, GetFlag<KeepPalette>},
    {"save", "", 193, SetFlag<SaveAllowed>, GetFlag<SaveAllowed>},
    {"sound", "", 194, SetFlag<SoundOption>, GetFlag<SoundOption>},
    {"beep", "", 195, SetFlag<BeepEnabled>, GetFlag<BeepEnabled>},
    {"format", "", 3008, SetFlag<FormatOption>, GetFlag<FormatOption>},
    {"showturtle", "", 3009, SetFlag<ShowTurtleOption>, GetFlag<ShowTurtleOption>},
    {"polygon", "", 3010, SetFlag<PolygonOption>, GetFlag<PolygonOption>},
    {"correctbmp", "", 0, SetFlag<CorrectBmp>, GetFlag<CorrectBmp>},
    {"ttcharset", "", 0, SetCharSet, GetFlag<TrueTypeCharSet>},
    {"tryaltfonts", "", 0, SetFlag<TryAltFonts>, GetFlag<TryAltFonts>},
    {"state", "", 0, nullptr, GetState},
    {"about", "", 0, nullptr, GetAbout},
};

bool KeyMatches(const TOption& option, const std::string& key)
{
    // The comparison is exact, so the key must come from NormalisedKey and the table's own
    // spellings must stay lower-case. The same holds for the UI texts, which are compared as
    // stored.
    if (key == option.English || (!option.Variant.empty() && key == option.Variant))
        return true;
    // 0 stands for no second name and must not be looked up as a text number.
    return option.SecondName != 0 && key == UiString(option.SecondName);
}

// The key cut to 80 characters and lower-cased.
std::string NormalisedKey(TValue key)
{
    std::string text = getstring(key).substr(0, KeyLimit);
    // The cast to uint8_t keeps characters above 127 from turning negative where char is signed.
    for (char& c : text)
        c = static_cast<char>(LowCaseChar(static_cast<uint8_t>(c)));
    return text;
}

const TOption* FindOption(const std::string& key, bool forLogo)
{
    if (forLogo) {
        // For logo these two keys are tried before the table order applies, so a UI text of an
        // earlier row cannot take them over. Both rows have a getter, so the null test is not
        // needed here.
        for (std::string_view first : {"version", "about"})
            for (const TOption& option : Options)
                if (option.English == first && KeyMatches(option, key))
                    return &option;
    }
    // Filters on the function the caller is about to use, which is why SetLogo and Logo can call
    // it without a null test.
    for (const TOption& option : Options)
        if ((forLogo ? option.Get != nullptr : option.Set != nullptr) && KeyMatches(option, key))
            return &option;
    return nullptr;
}

TValue SetLogo(TValue input)
{
    if (IsEmptyList(input))
        return Nil;
    if (CheckList(input))
        return Nil;
    // Each step skips a key and its value. [error 1 fkeys 7] stores 1 in ErrorDialogs and then 1
    // in FunctionKeys. Pairs take effect as they are reached, so with [error 1 fkeys 13] the first
    // one stays in force although the second fails.
    for (LocalRoot cell(input); cell != Nil && Cell(cell).First != Nil; cell = Cell(Cell(cell).Rest).Rest) {
        const TValue key = Cell(cell).First;
        if (CheckNonEmptyWord(key))
            return Nil;
        // A key at the end of the list has no value. This must be caught before the setter call
        // and the loop step, which both follow Rest without checking it.
        if (Cell(cell).Rest == Nil) {
            SetError(WrongListForm, cell);
            return Nil;
        }
        const TOption* option = FindOption(NormalisedKey(key), false);
        if (!option) {
            SetError(NotAllowedValue, Cell(cell).First);
            return Nil;
        }
        if (!option->Set(Cell(Cell(cell).Rest).First))
            return Nil;
    }
    // Reached only when every pair was accepted; clears the datum so that none is left from the
    // checks along the way.
    ErrorDatum = Nil;
    return Nil;
}

TValue Logo(TValue key)
{
    if (CheckNonEmptyWord(key))
        return Nil;
    const TOption* option = FindOption(NormalisedKey(key), true);
    if (!option) {
        SetError(NotAllowedValue, key);
        return Nil;
    }
    return option->Get();
}

}  // namespace

void InitLogoOptions()
{
    // Repeats the initial values of the definitions, so a second start begins like the first.
    // OptionHooks is left alone, and so are IgnoreCase, PrimitivesRedefinable and FormatOption,
    // which the table reaches but this code does not define.
    ErrorDialogs = HelpOption = AutoPath = CodedSave = SteppingOption = DecimalSeparatorSet = 0;
    HighlightOption = AutoIndentOption = HideTaskWindows = RightClicks = FunctionKeys = 1;
    PrintAllowed = 2;
    MaxBmpColourBits = 24;
    MaxImageColourBits = 4;
    ColourBitsSigns = CompressBmp = KeepPalette = ShowTurtleOption = PolygonOption = CorrectBmp = 0;
    SaveAllowed = SoundOption = BeepEnabled = TrueTypeCharSet = TryAltFonts = 1;
    StartPhase = 24;
    CommandChooserList = Nil;
    // Registers the variable itself as a collector root, so a list stored later by SetPicker
    // survives without further protection.
    Protect(CommandChooserList);
}

bool IsReservedSeparator(uint8_t c)
{
    constexpr std::string_view reserved = " \"()*+-/0123456789;<=>Ee[]~";
    // Zero needs its own test because the string view ends before the literal's terminating zero.
    // The listed characters include digits, signs, brackets and the exponent letter, so a number
    // such as 1e5 or a list stays readable; the point and the comma are free.
    return c == 0 || reserved.find(static_cast<char>(c)) != std::string_view::npos;
}

void ReadDecimalSeparator()
{
    const std::string text = GetProfileString("intl", "sDecimal", ".");
    // Only the first character of the setting counts. An empty setting becomes 0, which is
    // reserved and so leads to the point, just like an unusable character.
    const uint8_t c = text.empty() ? 0 : static_cast<uint8_t>(text[0]);
    DecimalSeparator = IsReservedSeparator(c) ? '.' : static_cast<char>(c);
    DecimalSeparatorSet = 0;
}

TValue DispatchOptionPrimitives(uint16_t code, uint8_t)
{
    // Popped before the code is examined, so the stack is balanced on every path. The root takes
    // over from the stack in keeping the value alive while options are read or set.
    LocalRoot input = PopValue();
    if (code == CodeOf(TPrimitiveCode::SetLogo))
        return SetLogo(input);
    if (code == CodeOf(TPrimitiveCode::Logo))
        return Logo(input);
    return Nil;
}

void InstallOptionPrimitives() { OptionPrimitives = DispatchOptionPrimitives; }

}  // namespace kestrando
