/*
 * Keeps the list of primitive codes that the command chooser offers and converts it to and from a
 * Logo list of names. The list lives in Listed, where empty means that none is set;
 * CommandChooserCodes then fills in the defaults on first use. SetCommandChooserList installs a
 * new list only once the names it reads have passed their checks.
 */
#include "choosers/command_chooser_list.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "choosers/chooser_request.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/primitive_names.h"
#include "interpreter/workspace/workspace.h"

namespace kestrando {

namespace {

constexpr size_t MaxCommands = 30;

using Code = TPrimitiveCode;
// This order is also the order in which GetCommandChooserList returns the names.
constexpr std::array DefaultCommands = {
    Code::Forward,      Code::Back,          Code::Left,           Code::Right,         Code::LoadScreen,
    Code::SetPenColour, Code::SetPattern,    Code::SetPenWidth,    Code::SetShape,      Code::SetBackground,
    Code::SetHeading,   Code::SetFillColour, Code::SetFillPattern, Code::MakeTurtle,    Code::SetTextColour,
    Code::LoadImage,    Code::PutImage,      Code::PlayWave,       Code::SetTurtleText, Code::SetMouseCursor,
};

// Empty: no list set, the default list is in force.
std::vector<uint16_t> Listed;

}  // namespace

void InitChoosers() { Listed.clear(); }

std::span<const uint16_t> CommandChooserCodes()
{
    if (Listed.empty())
        for (const Code code : DefaultCommands)
            Listed.push_back(CodeOf(code));
    // The span looks into Listed, so it must not be kept across a call to SetCommandChooserList or
    // InitChoosers.
    return Listed;
}

bool SetCommandChooserList(TValue list)
{
    // Cleared before the checks, so a refused list brings the defaults back, not the previous
    // choice.
    Listed.clear();
    if (CheckList(list))
        return false;
    LocalRoot held(list);
    std::vector<uint16_t> codes;
    size_t index = 0;
    // The limit counts items read, repeats included, so 30 items with one repeat give 29 codes.
    for (TValue rest = held; !IsEmptyList(rest) && index < MaxCommands; rest = Cell(rest).Rest, ++index) {
        const TValue item = Cell(rest).First;
        if (CheckNonEmptyWord(item)) {
            // The error names the whole list, not the single item that failed.
            ErrorDatum = held;
            return false;
        }
        // An unknown word gets code 0 and ends in the same error as a primitive without a chooser.
        const TValue symbol = FindWord(getstring(item));
        const uint16_t code = symbol == Nil ? 0 : Symbol(symbol).Code;
        if (code == 0 || !CodeHasChooser(code))
            return !SetError(WrongListForm, held);
        if (std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
    }
    Listed = std::move(codes);
    return true;
}

TValue GetCommandChooserList()
{
    const std::span<const uint16_t> codes = CommandChooserCodes();
    LocalRoot result;
    // Cons adds at the front, so walking backwards yields the names in listed order. The rooted
    // result keeps the part already built alive across the next Cons.
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) {
        const TValue symbol = SymbolOfCode(*it, 1);
        if (symbol == Nil)
            continue;
        const TValue name = Symbol(symbol).Name;
        result = Cons(0, name, result);
    }
    return NilToEmptyList(result);
}

}  // namespace kestrando
