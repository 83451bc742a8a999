/*
 * Supplies the handlers that report or set a turtle's shape phase and stamp its shape into the
 * picture. InstallShapePrimitives binds them to their primitive codes. Handlers that alter turtles
 * or the picture walk the told turtles between BeginSceneUpdate and FlushSceneUpdate, so the
 * touched areas are recomposed together. Stamping shares each turtle's tint cache with the sprite
 * drawing, so a tinted bitmap can be used again.
 */
#include "graphics/shape_primitives.h"

#include "graphics/graph_window.h"
#include "graphics/sprite_compositor.h"
#include "graphics/turtle_dispatch.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_pens.h"
#include "graphics/turtle_shape.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "platform/graphics_objects.h"

namespace kestrando {

namespace {

TValue getshape(TTurtleArguments&)
{
    TValue t;
    if (!RequireToldTurtles(t))
        return Nil;
    const TValue shape = Turtle(t).Shape;
    return shape == Nil || PhaseCount(shape) == 0 ? EmptyImage : shape;
}

// Phase n of p: 1 to p counting from 1 upwards, 0 the last, -1 the one
// before it.
uint8_t PhaseNumber(int32_t n, unsigned p)
{
    if (p == 0)
        return 0;
    const int32_t count = int32_t(p);
    // The remainder takes the sign of n. With p = 4, 5 gives 1, 0 gives 4, -1 gives 3 and -4 gives
    // 4.
    return uint8_t(n > 0 ? (n - 1) % count + 1 : n % count + count);
}

TValue setframe(TTurtleArguments& a)
{
    BeginSceneUpdate();
    for (LocalRoot t = ToldTurtles(); t != Nil; t = Turtle(t).NextTold) {
        // Without a fixed phase PlaceSprite derives it from the heading, so a number set here
        // would be overwritten.
        if (!Turtle(t).PhaseFixed)
            continue;
        // Erasing must come first, because it marks the stored rectangle that PlaceSprite then
        // replaces.
        EraseSprite(t);
        Turtle(t).Phase = PhaseNumber(a.Integer, PhaseCount(Turtle(t).Shape));
        PlaceSprite(t);
    }
    FlushSceneUpdate();
    return Nil;
}

TValue frame(TTurtleArguments&)
{
    TValue t;
    if (!RequireToldTurtles(t))
        return Nil;
    return LongintToAtom(Turtle(t).Phase);
}

TValue setframemode(TTurtleArguments& a)
{
    BeginSceneUpdate();
    for (LocalRoot t = ToldTurtles(); t != Nil; t = Turtle(t).NextTold) {
        Turtle(t).PhaseFixed = a.Truth ? 1 : 0;
        // Leaving the fixed mode needs a new phase from the heading; entering it keeps the current
        // phase, so nothing has to be redrawn.
        if (!a.Truth) {
            EraseSprite(t);
            PlaceSprite(t);
        }
    }
    FlushSceneUpdate();
    return Nil;
}

// The tinted colour bitmap of phase k kept in the turtle's tint cache; 0
// when none is kept yet.
THandle CachedTint(TValue turtle, unsigned k)
{
    const TValue cache = Turtle(turtle).TintCache;
    return PhaseCount(cache) >= k ? ImagePhase(PhaseOf(cache, k)).ColourBitmap : 0;
}

// Takes over the handle: it is either stored in an empty cache slot or deleted, so the caller must
// not use it afterwards.
void KeepTint(TValue turtle, unsigned k, THandle tinted)
{
    const TValue cache = Turtle(turtle).TintCache;
    if (PhaseCount(cache) >= k && ImagePhase(PhaseOf(cache, k)).ColourBitmap == 0)
        ImagePhase(PhaseOf(cache, k)).ColourBitmap = tinted;
    else
        DeleteObject(tinted);
}

TValue stamp(TTurtleArguments&)
{
    TGraphWindow* window = CurrentGraphWindow();
    if (!window)
        return Nil;
    BeginSceneUpdate();
    for (LocalRoot t = ToldTurtles(); t != Nil; t = Turtle(t).NextTold) {
        const unsigned k = Turtle(t).Phase;
        // Phase 0 means there is nothing to draw, and a phase beyond the shape's count has no
        // bitmap.
        if (k == 0 || PhaseCount(Turtle(t).Shape) < k)
            continue;
        const TImagePhase phase = ImagePhase(PhaseOf(Turtle(t).Shape, k));
        const TPicturePoint point = TurtlePoint(t);
        // Puts the hot spot of the phase, not its corner, on the turtle's point.
        const int x = point.X - phase.HotX, y = point.Y - phase.HotY;
        TCapturedBitmaps bitmaps{phase.ColourBitmap, phase.MaskBitmap};
        std::optional<TTint> tint;
        const uint8_t flags = Turtle(t).ModeFlags;
        // Bit 1 switches tinting on and bits 2 to 5 hold the colour index to replace with the pen
        // colour: flags of 42 tint index 10.
        if (flags & 2) {
            if (const THandle cached = CachedTint(t, k))
                bitmaps.Colour = cached;
            else
                tint = TTint{uint8_t((flags >> 2) & 15), TurtlePenRgb(t)};
        }
        THandle made = 0;
        // A bitmap is asked back only when a tint had to be made; a cached one already has an
        // owner.
        window->StampPicture(x, y, bitmaps, true, true, tint, TurtleClip(t), tint ? &made : nullptr);
        if (made != 0)
            KeepTint(t, k, made);
        // The picture has changed, so the window must be recomposed here; the edges are inclusive,
        // hence the -1.
        AddDirtyRect({x, y, x + phase.Width - 1, y + phase.Height - 1});
    }
    FlushSceneUpdate();
    return Nil;
}

}  // namespace

void InstallShapePrimitives()
{
    using enum TTurtleInputs;
    SetTurtleHandler(CodeOf(TPrimitiveCode::GetShape), None, getshape);
    SetTurtleHandler(CodeOf(TPrimitiveCode::SetFrame), Integer, setframe, -32767, 32767);
    SetTurtleHandler(CodeOf(TPrimitiveCode::Frame), None, frame);
    SetTurtleHandler(CodeOf(TPrimitiveCode::SetFrameMode), Truth, setframemode);
    SetTurtleHandler(CodeOf(TPrimitiveCode::Stamp), None, stamp);
}

}  // namespace kestrando
