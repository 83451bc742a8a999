/*
 * Routes turtle primitives from their numeric code to a handler function through the Entries
 * table. InstallTurtlePrimitives fills the table, partly through the installers of other modules,
 * and then registers DispatchTurtlePrimitives as the Turtle dispatcher. A dispatch looks up the
 * entry, lets ReadInputs pop and check the inputs in the way the entry names, and calls the
 * handler if that worked. Errors travel in ErrorCode rather than in the result, and a scene update
 * still open after the handler is dropped.
 */
#include "graphics/turtle_dispatch.h"

#include <array>

#include "graphics/background.h"
#include "graphics/drawing_primitives.h"
#include "graphics/motion_primitives.h"
#include "graphics/mouse_events.h"
#include "graphics/page_primitives.h"
#include "graphics/palette_reset.h"
#include "graphics/pen_settings.h"
#include "graphics/shape_primitives.h"
#include "graphics/sprite_compositor.h"
#include "graphics/text_settings.h"
#include "graphics/turtle_creation.h"
#include "graphics/turtle_geometry.h"
#include "graphics/turtle_graphics.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_order.h"
#include "graphics/turtle_shape.h"
#include "graphics/turtle_state.h"
#include "graphics/turtle_surface.h"
#include "graphics/window_modes.h"
#include "graphics/world_extents.h"
#include "interpreter/base/error_state.h"
#include "interpreter/errors/error_context.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/host/console_service.h"
#include "interpreter/host/evaluator_hooks.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/primitive_table.h"
#include "interpreter/vocabulary/truth_words.h"

namespace kestrando {

namespace {

// Low and High are read for Integer inputs only. A null Handler marks a code with no primitive
// installed.
struct TEntry {
    TTurtleInputs Inputs = TTurtleInputs::None;
    TTurtleHandler Handler = nullptr;
    int32_t Low = 0;
    int32_t High = 0;
};

std::array<TEntry, PrimitiveTableSize> Entries;

void DropInputs(uint8_t count)
{
    for (unsigned n = 0; n < count; ++n)
        PopValue();
}

// Pops the inputs of the entry; true on error.
bool ReadInputs(const TEntry& entry, TTurtleArguments& a)
{
    switch (entry.Inputs) {
    case TTurtleInputs::None:
        DropInputs(a.Count);
        return false;
    // The handler pops its own inputs, with Count telling it how many there are.
    case TTurtleInputs::Own:
        return false;
    case TTurtleInputs::Number:
        return !PopNumber(a.Numbers[0]);
    case TTurtleInputs::TwoNumbers:
        return !PopTwoNumbers(a.Numbers[0], a.Numbers[1]);
    case TTurtleInputs::Value:
        a.Values[0] = PopValue();
        return false;
    case TTurtleInputs::TwoValues:
        // The last input lies on top of the stack, so the second value comes off first.
        a.Values[1] = PopValue();
        a.Values[0] = PopValue();
        return false;
    case TTurtleInputs::Integer:
        a.Integer = PopIntegerInRange(entry.Low, entry.High);
        return ErrorCode != 0;
    case TTurtleInputs::Truth:
        a.Values[0] = PopValue();
        return !ReadTruthWord(a.Values[0], a.Truth);
    case TTurtleInputs::List:
        a.Values[0] = PopValue();
        return CheckList(a.Values[0]);
    }
    return false;
}

// The function is a template argument, so each wrapped primitive gets its own instance with the
// plain TTurtleHandler signature and no stored pointer.
template <void (*F)()> TValue Command(TTurtleArguments&)
{
    F();
    return Nil;
}

template <TValue (*F)()> TValue Query(TTurtleArguments&) { return F(); }

template <void (*F)(const TNumberBuffer&)> TValue NumberCommand(TTurtleArguments& a)
{
    F(a.Numbers[0]);
    return Nil;
}

// State is 0 for pen up, 1 for down, 2 for reverse and 3 for erase, as InstallTurtlePrimitives
// assigns them.
template <uint8_t State> TValue PenStateCommand(TTurtleArguments&)
{
    SetPenState(State);
    return Nil;
}

TValue TellHandler(TTurtleArguments& a)
{
    tell(a.Count, false);
    return Nil;
}

TValue EraseTurtleHandler(TTurtleArguments& a)
{
    eraseturtle(a.Count);
    return Nil;
}

TValue SetXYHandler(TTurtleArguments& a)
{
    setxy(a.Numbers[0], a.Numbers[1]);
    return Nil;
}

TValue SetPosHandler(TTurtleArguments& a)
{
    setpos(a.Values[0]);
    return Nil;
}

TValue SetShapeHandler(TTurtleArguments& a)
{
    setshape(a.Values[0]);
    return Nil;
}

TValue ShowTurtleHandler(TTurtleArguments&)
{
    showturtle(false);
    return Nil;
}

TValue HideTurtleHandler(TTurtleArguments&)
{
    hideturtle(false);
    return Nil;
}

TValue ResetPaletteHandler(TTurtleArguments&)
{
    resetpalette(true);
    return Nil;
}

TValue CleanHandler(TTurtleArguments&)
{
    if (TTurtleSurface* surface = TurtleSurface())
        surface->Clean();
    return Nil;
}

TValue ImagePHandler(TTurtleArguments& a) { return TruthWord(IsArray(a.Values[0])); }

TValue SetImageModeHandler(TTurtleArguments& a)
{
    // The cast loses nothing: the entry is installed with the range 0 to 2, which is checked
    // before the handler runs.
    ImageMode = uint8_t(a.Integer);
    return Nil;
}

TValue EmptyImageHandler(TTurtleArguments&) { return EmptyImage; }

void Install(uint16_t code, TTurtleInputs inputs, TTurtleHandler handler, int32_t low = 0, int32_t high = 0)
{
    SetTurtleHandler(code, inputs, handler, low, high);
}

}  // namespace

// A code past the table is ignored without an error. Installing a code twice keeps the later
// entry.
void SetTurtleHandler(uint16_t code, TTurtleInputs inputs, TTurtleHandler handler, int32_t low, int32_t high)
{
    if (code < Entries.size())
        Entries[code] = {inputs, handler, low, high};
}

// For Own handlers, before they pop anything. On a wrong count it removes all the inputs itself,
// so the caller must return at once; a further PopValue would take a value that is not an input of
// this call.
bool CheckTurtleInputCount(uint8_t count, uint8_t min, uint8_t max)
{
    if (!CheckInputCount(count, min, max))
        return true;
    DropInputs(count);
    return false;
}

TValue DispatchTurtlePrimitives(uint16_t code, uint8_t count)
{
    UpdateWorldIfResized();
    const TEntry entry = code < Entries.size() ? Entries[code] : TEntry{};
    // An error that was pending, or that UpdateWorldIfResized left, stops the call here. The
    // inputs are dropped in both cases, but the question marks are written only for a missing
    // handler.
    if (ErrorCode != 0 || !entry.Handler) {
        if (ErrorCode == 0)
            ConsoleWrite("??????\r\n");
        DropInputs(count);
        return Nil;
    }
    TTurtleArguments arguments;
    arguments.Count = count;
    // Both values are protected before anything is popped into them, so they survive a collection
    // while the handler allocates.
    ProtectGuard guard(arguments.Values[0], arguments.Values[1]);
    TValue result = Nil;
    if (!ReadInputs(entry, arguments))
        result = entry.Handler(arguments);
    // A primitive already recorded is kept; only an empty slot takes this code.
    if (ErrorCode != 0 && FailedPrimitive == 0)
        FailedPrimitive = code;
    // A handler that finished its scene has flushed it by now. An update still open, for instance
    // because an error made the handler return early, is closed without composing so that
    // SceneBusy does not stay set.
    if (SceneBusy)
        DropSceneUpdate();
    return result;
}

void InstallTurtlePrimitives()
{
    using enum TTurtleInputs;
    Install(CodeOf(TPrimitiveCode::Forward), Number, NumberCommand<forward>);
    Install(CodeOf(TPrimitiveCode::Left), Number, NumberCommand<left>);
    Install(CodeOf(TPrimitiveCode::Right), Number, NumberCommand<right>);
    Install(CodeOf(TPrimitiveCode::ClearScreen), None, Command<clearscreen>);
    Install(CodeOf(TPrimitiveCode::Back), Number, NumberCommand<back>);
    Install(CodeOf(TPrimitiveCode::Heading), None, Query<heading>);
    Install(CodeOf(TPrimitiveCode::PenColour), None, Query<pencolour>);
    Install(CodeOf(TPrimitiveCode::PenDown), None, PenStateCommand<1>);
    Install(CodeOf(TPrimitiveCode::PenUp), None, PenStateCommand<0>);
    Install(CodeOf(TPrimitiveCode::Pos), None, Query<pos>);
    Install(CodeOf(TPrimitiveCode::Home), None, Command<home>);
    Install(CodeOf(TPrimitiveCode::HideTurtle), None, HideTurtleHandler);
    Install(CodeOf(TPrimitiveCode::ShowTurtle), None, ShowTurtleHandler);
    Install(CodeOf(TPrimitiveCode::ShownP), None, Query<shownp>);
    Install(CodeOf(TPrimitiveCode::SetHeading), Number, NumberCommand<setheading>);
    // Own with Command suits a function that takes no arguments and pops its inputs from the stack
    // itself.
    Install(CodeOf(TPrimitiveCode::SetPenColour), Own, Command<setpencolour>);
    Install(CodeOf(TPrimitiveCode::SetPos), Value, SetPosHandler);
    Install(CodeOf(TPrimitiveCode::SetX), Number, NumberCommand<setx>);
    Install(CodeOf(TPrimitiveCode::SetXY), TwoNumbers, SetXYHandler);
    Install(CodeOf(TPrimitiveCode::SetY), Number, NumberCommand<sety>);
    Install(CodeOf(TPrimitiveCode::XCor), None, Query<xcor>);
    Install(CodeOf(TPrimitiveCode::YCor), None, Query<ycor>);
    Install(CodeOf(TPrimitiveCode::SetShape), Value, SetShapeHandler);
    Install(CodeOf(TPrimitiveCode::SetPenWidth), Own, Command<setpenwidth>);
    Install(CodeOf(TPrimitiveCode::Tell), Own, TellHandler);
    Install(CodeOf(TPrimitiveCode::Who), None, Query<who>);
    Install(CodeOf(TPrimitiveCode::PenReverse), None, PenStateCommand<2>);
    Install(CodeOf(TPrimitiveCode::PenErase), None, PenStateCommand<3>);
    Install(CodeOf(TPrimitiveCode::ImageP), Value, ImagePHandler);
    Install(CodeOf(TPrimitiveCode::SetImageMode), Integer, SetImageModeHandler, 0, 2);
    Install(CodeOf(TPrimitiveCode::EraseTurtle), Own, EraseTurtleHandler);
    Install(CodeOf(TPrimitiveCode::Clean), None, CleanHandler);
    Install(CodeOf(TPrimitiveCode::ResetPalette), None, ResetPaletteHandler);
    Install(CodeOf(TPrimitiveCode::EmptyImage), None, EmptyImageHandler);
    InstallPagePrimitives();
    // This installer and InstallTextSettingPrimitives below write to the same table through
    // SetTurtleHandler, so a code they shared with the lines above would end up with their
    // handler.
    InstallTurtleCreationPrimitives();
    InstallPenSettingPrimitives();
    InstallDrawingPrimitives();
    InstallBackgroundPrimitives();
    InstallWindowModePrimitives();
    InstallTurtleStatePrimitives();
    InstallShapePrimitives();
    InstallTurtleOrderPrimitives();
    InstallTurtleGeometryPrimitives();
    InstallTextSettingPrimitives();
    InstallMousePrimitives();

    // Registered after the table is filled, so a dispatch does not meet a half-built one.
    SetDispatcher(TDispatcherName::Turtle, DispatchTurtlePrimitives);
    TellLevelHooks.EnterAskLevel = EnterAskLevel;
    TellLevelHooks.EnterEachLevel = EnterEachLevel;
    TellLevelHooks.NextEach = NextEachTurtle;
    TellLevelHooks.LeaveTellLevel = LeaveTellLevel;
}

}  // namespace kestrando
