/*
 * Creates or reopens a named turtle, applies an option list to it, and lists the names of the
 * existing turtles. maketurtle opens the turtle, and ReadOptions walks the list: leading numbers
 * set the home values, images and colon or quote words set the shape, and primitive names set the
 * pen, visibility, telling or phase mode. The home values are then copied to the position before
 * the sprite is placed and flushed. Values held across calls that may allocate sit in LocalRoot.
 */
#include "graphics/turtle_creation.h"

#include <string>
#include <vector>

#include "graphics/sprite_compositor.h"
#include "graphics/turtle_dispatch.h"
#include "graphics/turtle_list.h"
#include "graphics/world_extents.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/real6.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/word_tree.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/primitive_names.h"
#include "interpreter/vocabulary/truth_words.h"

namespace kestrando {

namespace {

constexpr uint16_t BadOption = 2818;

// The option words: each names a primitive in any of its names.
enum class TOptionWord : uint8_t { None, PenState, Shown, Tell, FrameMode };

struct TOptionName {
    TPrimitiveCode Code;
    TOptionWord Kind;
    uint8_t Value;
};

// Value is what ReadOptions stores in PenState or Shown; the Tell and FrameMode branches do not
// read it.
constexpr TOptionName OptionNames[] = {
    {TPrimitiveCode::PenUp, TOptionWord::PenState, 0},      {TPrimitiveCode::PenDown, TOptionWord::PenState, 1},
    {TPrimitiveCode::PenReverse, TOptionWord::PenState, 2}, {TPrimitiveCode::PenErase, TOptionWord::PenState, 3},
    {TPrimitiveCode::HideTurtle, TOptionWord::Shown, 0},    {TPrimitiveCode::ShowTurtle, TOptionWord::Shown, 1},
    {TPrimitiveCode::Tell, TOptionWord::Tell, 0},           {TPrimitiveCode::SetFrameMode, TOptionWord::FrameMode, 1},
};

const TOptionName* OptionNamed(TValue word)
{
    for (const TOptionName& option : OptionNames)
        if (IsKeyword(word, CodeOf(option.Code)))
            return &option;
    return nullptr;
}

// The shape an image item or a colon or quote word gives; nil when the item
// is none of them, with ErrorCode set when it is one that fails.
TValue ShapeOfItem(TValue item, bool& isShape)
{
    isShape = true;
    if (IsArray(item))
        return item;
    const std::string text = IsWord(item) ? getstring(item) : std::string();
    // The length test leaves a lone colon to the option lookup. For :pic the variable pic is
    // looked up, and its value must pass CheckArray.
    if (text.size() > 1 && text.front() == ':') {
        const std::string name = text.substr(1);
        const TValue symbol = WordTreeFindString(WordTreeRoot, name);
        if (symbol == Nil || Symbol(symbol).Value == Nil) {
            const TValue word = MakeWord(name);
            SetError(VariableWithoutValue, word);
            return Nil;
        }
        const TValue value = Symbol(symbol).Value;
        return CheckArray(value) ? Nil : value;
    }
    if (text.size() > 1 && text.front() == '"') {
        // Without a loader the item still counts as a shape, but with Nil and no error, so
        // SetShape leaves the old shape in place.
        if (!ImageFileLoader)
            return Nil;
        return ImageFileLoader(std::string_view(text).substr(1));
    }
    isShape = false;
    return Nil;
}

// Does nothing for Nil or for a turtle whose BoxKind is not 0. The shape is stored before
// UpdateTintCache runs, since that call is handed only the turtle.
void SetShape(TValue turtle, TValue shape)
{
    if (shape == Nil || Turtle(turtle).BoxKind != 0)
        return;
    Turtle(turtle).Shape = shape;
    if (Turtle(turtle).ModeFlags & 2)
        UpdateTintCache(turtle);
}

// Reads the options into the turtle; false on error.
bool ReadOptions(TValue made, TValue options)
{
    LocalRoot turtle = made;
    // Indexed by place: [10 20 90] sets HomeX to 10, HomeY to 20 and HomeHeading to 90. A fourth
    // number fails with BadOption.
    Real6 TTurtle::*const homes[] = {&TTurtle::HomeX, &TTurtle::HomeY, &TTurtle::HomeHeading};
    // Set by the first option word; from then on a number is no longer taken as a home value.
    bool afterWord = false;
    unsigned place = 0;
    for (LocalRoot cell = options; cell != Nil && !IsEmptyList(cell); cell = Cell(cell).Rest, ++place) {
        LocalRoot item = Cell(cell).First;
        if (!afterWord && IsNumber(item)) {
            if (place >= 3) {
                SetError(BadOption, item);
                return false;
            }
            TNumberBuffer number;
            if (!ValueToNumber(item, number))
                return false;
            Turtle(turtle).*homes[place] = ClampToReal6(number.AsReal());
            continue;
        }
        bool isShape = false;
        LocalRoot shape = ShapeOfItem(item, isShape);
        if (ErrorCode != 0)
            return false;
        if (isShape) {
            SetShape(turtle, shape);
            continue;
        }
        const TOptionName* option = IsWord(item) ? OptionNamed(item) : nullptr;
        if (!option) {
            SetError(BadOption, item);
            return false;
        }
        afterWord = true;
        TTurtle& t = Turtle(turtle);
        switch (option->Kind) {
        case TOptionWord::PenState:
            t.PenState = option->Value;
            break;
        case TOptionWord::Shown:
            t.Shown = option->Value;
            break;
        case TOptionWord::Tell:
            if (!TellTurtleHere(turtle))
                return false;
            break;
        case TOptionWord::FrameMode: {
            // The phase is fixed unless a false word follows. A true or false word is consumed
            // here by moving cell and place onto it, so that the loop's own step goes past it; a
            // different next item is left for the next pass.
            t.PhaseFixed = 1;
            const TValue next = Cell(cell).Rest;
            if (next != Nil && !IsEmptyList(next) &&
                (IsKeyword(Cell(next).First, CodeOf(TPrimitiveCode::True)) ||
                 IsKeyword(Cell(next).First, CodeOf(TPrimitiveCode::False)))) {
                t.PhaseFixed = IsKeyword(Cell(next).First, CodeOf(TPrimitiveCode::True)) ? 1 : 0;
                cell = next;
                ++place;
            }
            break;
        }
        case TOptionWord::None:
            break;
        }
    }
    return true;
}

TValue maketurtle(TTurtleArguments& a)
{
    if (!CheckTurtleInputCount(a.Count, 1, 2))
        return Nil;
    LocalRoot options = a.Count == 2 ? PopValue() : Nil;
    LocalRoot name = PopValue();
    if (CheckNonEmptyWord(name) || (options != Nil && CheckList(options)))
        return Nil;
    bool existed = false;
    LocalRoot turtle = OpenTurtle(getstring(name), existed);
    if (turtle == Nil)
        return Nil;
    // Without options the home values and the position stay as OpenTurtle left them.
    if (options == Nil) {
        PlaceSprite(turtle);
        FlushSceneUpdate();
        return Nil;
    }
    // An existing turtle starts again from zero homes, so omitted numbers do not keep old values:
    // with [50] a former home of 10, 20, 90 becomes 50, 0, 0.
    if (existed) {
        const Real6 zero = ClampToReal6(0);
        Turtle(turtle).HomeX = Turtle(turtle).HomeY = Turtle(turtle).HomeHeading = zero;
    }
    // On failure the position is not reset and nothing is placed, but options read before the bad
    // one stay in the record.
    if (!ReadOptions(turtle, options))
        return Nil;
    TTurtle& t = Turtle(turtle);
    t.PosX = t.HomeX;
    t.PosY = t.HomeY;
    t.Heading = t.HomeHeading;
    // Has to run before PlaceSprite, which computes SpriteRect from the turtle as it stands.
    WrapIntoWorld(turtle);
    PlaceSprite(turtle);
    FlushSceneUpdate();
    return Nil;
}

TValue allturtles(TTurtleArguments&)
{
    unsigned count = 0;
    for (TValue t = TurtleList; t != Nil; t = Turtle(t).Next)
        ++count;
    if (count == 0)
        return EmptyList;
    // Built from the end; the names are copied out first, as making words
    // may move the records.
    std::vector<std::string> names;
    names.reserve(count);
    for (TValue t = TurtleList; t != Nil; t = Turtle(t).Next)
        names.push_back(TurtleName(t));
    LocalRoot list = Nil;
    // Cons puts a name in front of the list, so going backwards keeps the order of TurtleList:
    // adding c, b, a gives [a b c].
    for (auto n = names.rbegin(); n != names.rend(); ++n) {
        LocalRoot word = MakeWord(*n);
        list = Cons(0, word, list);
    }
    return list;
}

}  // namespace

void InstallTurtleCreationPrimitives()
{
    SetTurtleHandler(CodeOf(TPrimitiveCode::MakeTurtle), TTurtleInputs::Own, maketurtle);
    SetTurtleHandler(CodeOf(TPrimitiveCode::AllTurtles), TTurtleInputs::None, allturtles);
}

}  // namespace kestrando
