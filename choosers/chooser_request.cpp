#include "choosers/chooser_request.h"

#include <algorithm>
#include <span>

#include "choosers/inputs_chooser.h"
#include "console/console_host.h"
#include "console/console_window.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/vocabulary/primitive_catalogue.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/workspace/workspace.h"

namespace kestrando {

bool ChooserRunEnabled = false;
bool ChooserInsertEnabled = false;
void (*ChooserHelp)(uint16_t topic) = nullptr;

namespace {

constexpr char Escape = 27;
constexpr char CarriageReturn = 13;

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

bool RefuseDefault(const TChooserCall& call) { return call.Default != Nil && SetError(TooManyInputs); }

int RunInputs(TChooserCall& call)
{
    if (RefuseDefault(call))
        return -1;
    return RunInputsChooser(call.Parent, call.Text, call.Code, ChooserInsert);
}

// Choosers whose dialogs this program does not have yet: the request ends as cancelled.
int Unavailable(TChooserCall&) { return ChooserCancel; }

using Code = TPrimitiveCode;
constexpr TChooserRow ChooserTable[] = {
    {Code::EditFile, Unavailable},       {Code::FileP, Unavailable},      {Code::SetShape, Unavailable},
    {Code::MakeTurtle, Unavailable},     {Code::PutImage, Unavailable},   {Code::LoadImage, Unavailable},
    {Code::SaveScreen, Unavailable},     {Code::LoadScreen, Unavailable}, {Code::SetFrame, Unavailable},
    {Code::SetMouseCursor, Unavailable},
};

const TChooserRow* RowOf(uint16_t code)
{
    const auto row = std::find_if(std::begin(ChooserTable), std::end(ChooserTable),
                                  [code](const TChooserRow& r) { return CodeOf(r.Code) == code; });
    return row == std::end(ChooserTable) ? nullptr : row;
}

bool RunBuiltinChooser(QWidget* parent, uint16_t code, std::string& text, const TChooserFlags& flags,
                       TValue defaultValue)
{
    ChooserRunEnabled = flags.RunAllowed;
    ChooserInsertEnabled = flags.InsertAllowed;
    TChooserCall call{parent, code, text, flags, defaultValue};
    const TChooserRow* row = RowOf(code);
    const int button = row ? row->Run(call) : RunInputs(call);
    if (button < 0) {
        text.clear();
        return false;
    }
    if (code == CodeOf(Code::Debug))
        text = '[' + text + ']';
    switch (button) {
    case ChooserInsert:
        break;
    case ChooserRun:
        if (flags.AppendReturn)
            text += CarriageReturn;
        break;
    case ChooserNothing:
        text.clear();
        break;
    default:
        text.clear();
        if (!flags.InsertAllowed && !flags.Restricted && HostRunState() == 1 && ConsoleWindowPtr)
            ConsoleWindowPtr->QueueChar(Escape);
        break;
    }
    return button != ChooserCancel;
}

}  // namespace

bool CodeHasChooser(uint16_t code) { return ChooserKindOfCode(code) != NoChooser || RowOf(code) != nullptr; }

bool (*ExtensionsChooserHook)(QWidget* parent, uint16_t code, std::string& text, const TChooserFlags& flags,
                              TValue defaultValue, bool& result) = nullptr;

bool RunChooser(QWidget* parent, uint16_t code, std::string& text, const TChooserFlags& flags, TValue defaultValue)
{
    bool answer = false;
    if (ExtensionsChooserHook && ExtensionsChooserHook(parent, code, text, flags, defaultValue, answer))
        return answer;
    return RunBuiltinChooser(parent, code, text, flags, defaultValue);
}

bool ChooseForWord(QWidget* parent, std::string_view word, std::string& text, const TChooserFlags& flags)
{
    text = word;
    uint16_t code = 0;
    if (!word.empty()) {
        const TValue symbol = FindWord(word);
        code = symbol == Nil ? 0 : Symbol(symbol).Code;
    }
    return RunChooser(parent, code, text, flags);
}

}  // namespace kestrando
