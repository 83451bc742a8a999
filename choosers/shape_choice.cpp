/*
 * Turns the chooser's text and phases into an image value, and moves a variable's image to
 * intern.shape. ShapeFromChoice settles empty text itself and leaves the rest to ShapeOrError,
 * whose errors it clears. Values needed across interpreter calls are held in a LocalRoot, so that
 * the collector keeps them.
 */
#include "choosers/shape_choice.h"

#include "graphics/images/image_files.h"
#include "graphics/images/image_primitives.h"
#include "graphics/images/image_values.h"
#include "graphics/turtle_shape.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/turtle_record.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/reader/reader.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/primitive_table.h"
#include "interpreter/workspace/workspace.h"

namespace kestrando {

namespace {

constexpr std::string_view InternShape = "intern.shape";

// The image a variable of that name holds; nil when none.
TValue ImageOfName(std::string_view name)
{
    const TValue symbol = FindWord(name);
    const TValue value = symbol == Nil ? Nil : TValue{Symbol(symbol).Value};
    return IsArray(value) ? value : Nil;
}

TValue ShapeOrError(std::string_view text, const TPhaseSet& phases)
{
    LocalRoot selection = phases.none() ? Nil : ParseString(PhaseSetText(phases));
    if (text.starts_with(':')) {
        LocalRoot image = ImageOfName(text.substr(1));
        if (TValue(image) == Nil || phases.none())
            return image;
        // The Item primitive picks the phases; it finds its two arguments on the value stack, the
        // selection first and the image second.
        PushValue(selection);
        PushValue(image);
        return DispatchPrimitive(CodeOf(TPrimitiveCode::Item), 2);
    }
    // With no phases chosen the whole file is read, its name passed through the global
    // ImageFileName.
    if (phases.none()) {
        ImageFileName = text;
        return ReadImagePhases(0, MaxImagePhases);
    }
    LocalRoot name = MakeWord(text);
    return loadimage(name, selection);
}

}  // namespace

TValue ShapeFromChoice(std::string_view text, const TPhaseSet& phases, TValue current)
{
    if (text.empty()) {
        // The nil test must come first, because Turtle() needs a real turtle record.
        const bool template_ = TurtleTemplate != Nil && current == Turtle(TurtleTemplate).Shape;
        return current == Nil || template_ ? EmptyImage : current;
    }
    LocalRoot shape = ShapeOrError(text, phases);
    if (ErrorCode != 0 || !IsArray(shape)) {
        ErrorCode = 0;
        ErrorDatum = Nil;
        return EmptyImage;
    }
    return shape;
}

void MoveToInternShape(std::string& name, bool move)
{
    // This is a view into name, so name must not change before the last use of variable.
    const std::string_view variable = std::string_view(name).substr(name.starts_with(':') ? 1 : 0);
    // The root keeps the image alive between its erasure from the old variable and its storing in
    // the new one.
    LocalRoot image = ImageOfName(variable);
    if (TValue(image) == Nil)
        return;
    LocalRoot word = MakeWord(variable);
    EraseVariable(word);
    if (!move)
        return;
    SetVariable(image, InternShape);
    LocalRoot intern = MakeWord(InternShape);
    BuryVariable(intern);
    name = ':' + std::string(InternShape);
}

}  // namespace kestrando
