/*
 * Connects the choosers to the interpreter and the console. InstallChoosers registers the
 * primitive and fills the option and console hooks, each hook choosing the flags that say which
 * buttons its caller can honour. The primitive looks its first input up as a word, runs the
 * matching chooser and parses the name and the chosen text together as its result. It answers Nil
 * when an error has been set and an empty list when the user cancels.
 */
#include "choosers/chooser_primitives.h"

#include <array>
#include <string>

#include "choosers/chooser_request.h"
#include "choosers/command_chooser_list.h"
#include "choosers/inputs_chooser.h"
#include "choosers/turtle_maker.h"
#include "console/console_host.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/reader/reader.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/file_dispatch.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/workspace/logo_options.h"
#include "interpreter/workspace/workspace.h"
#include "windows/logo_windows.h"

namespace kestrando {

namespace {

constexpr TChooserFlags CommandLineFlags{true, true, true, true, false};
constexpr TChooserFlags EnterFlags{false, false, true, false, false};
constexpr TChooserFlags EditorFlags{true, false, false, true, true};
constexpr TChooserFlags PrimitiveFlags{false, false, true, false, false};

TValue ChooserPrimitive(uint16_t, uint8_t count)
{
    std::array<LocalRoot, 2> inputs;
    // The last input lies on top of the stack, so filling runs from the highest index down. Inputs
    // beyond the second are popped too, which leaves the stack balanced before the count is
    // refused.
    for (uint8_t n = count; n > 0; --n) {
        const TValue input = PopValue();
        if (n <= inputs.size())
            inputs[n - 1] = input;
    }
    if (CheckInputCount(count, 1, 2) || CheckWordNotArray(inputs[0]))
        return Nil;
    const std::string name = getstring(inputs[0]);
    const TValue symbol = FindWord(name);
    if (symbol == Nil) {
        SetError(NoChooserForName, inputs[0]);
        return Nil;
    }
    const uint16_t code = Symbol(symbol).Code;
    std::string text = name;
    // A known word with code 0 has no entry for a default value, so a second input is refused and
    // the inputs chooser is run directly.
    if (code == 0) {
        if (count == 2) {
            SetError(TooManyInputs);
            return Nil;
        }
        // RunInputsChooser is called here without RunChooser, which would otherwise set these two
        // globals.
        ChooserRunEnabled = PrimitiveFlags.RunAllowed;
        ChooserInsertEnabled = PrimitiveFlags.InsertAllowed;
        const int button = RunInputsChooser(MainAppWindow(), text, 0, ChooserNothing);
        if (button == ChooserNothing) {
            SetError(NoChooserForName, inputs[0]);
            return Nil;
        }
        if (button == ChooserCancel)
            return EmptyList;
    } else {
        if (!CodeHasChooser(code)) {
            SetError(NoChooserForName, inputs[0]);
            return Nil;
        }
        // RunChooser gives false both for an error and for a cancel; ErrorCode tells them apart.
        if (!RunChooser(MainAppWindow(), code, text, PrimitiveFlags, count == 2 ? TValue(inputs[1]) : Nil))
            return ErrorCode != 0 ? Nil : EmptyList;
    }
    // Word foo with the chosen text "3 4" is parsed from "foo 3 4".
    return ParseText(name + ' ' + text);
}

}  // namespace

void InstallChoosers()
{
    InitChoosers();
    RegisterMakeTurtleCommand();
    SetFileHandler(CodeOf(TPrimitiveCode::Chooser), ChooserPrimitive);
    OptionHooks.SetCommandChooserList = SetCommandChooserList;
    OptionHooks.GetCommandChooserList = GetCommandChooserList;
    ConsoleHost().chooseForWord = [](const TChooserRequest& request, std::string& result) {
        // An editor request takes precedence over one made with Enter; with neither set the
        // command line's flags apply.
        const TChooserFlags& flags =
            request.fromEditor ? EditorFlags : (request.fromEnter ? EnterFlags : CommandLineFlags);
        return ChooseForWord(MainAppWindow(), request.word, result, flags);
    };
    ConsoleHost().chooseFromMenu = [](std::string& result, bool restricted) {
        return ChooseFromMenu(MainAppWindow(), result, restricted);
    };
}

}  // namespace kestrando
