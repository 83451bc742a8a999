/*
 * Produces the two-phase image, normal then pressed, that a panel button shows. BuildButtonPicture
 * gets an image from the caller, a variable or a file, with the helpers choosing the phases, and
 * then replaces masked phases by flat ones. MakePictureFaces is a separate step that puts 3-D
 * faces around an existing picture. Both assign the finished image at the end, and intermediate
 * heap values are rooted because building images allocates.
 */
#include "buttons/button_picture.h"

#include <array>
#include <string>

#include "graphics/images/image_files.h"
#include "graphics/images/image_values.h"
#include "graphics/turtle_shape.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/io/source_loading.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/workspace/workspace.h"
#include "platform/bitmap_operations.h"
#include "platform/draw_context.h"
#include "platform/gc_wrappers.h"
#include "platform/graphics_objects.h"
#include "platform/raster_target.h"

namespace kestrando {

namespace {

constexpr TColourValue ButtonFaceGrey = Rgb(192, 192, 192);

// The lowest two members (the second 0 when there is none up to the phase limit).
std::array<unsigned, 2> LowestTwo(const TPhaseSet& phases)
{
    std::array<unsigned, 2> found{0, 0};
    size_t n = 0;
    for (unsigned k = 1; k <= MaxImagePhases && n < found.size(); ++k)
        if (phases.test(k))
            found[n++] = k;
    return found;
}

// A two-phase image of phase references.
TValue TwoPhases(TValue normalPhase, TValue pressedPhase)
{
    // The builder allocates, so both phases are rooted before it starts.
    const LocalRoot normal = normalPhase;
    const LocalRoot pressed = pressedPhase;
    TImageBuilder builder;
    builder.AddPhase(normal);
    builder.AddPhase(pressed);
    return builder.Finish();
}

// Expects the name with its colon. The lookup drops it, while most errors show the word with it.
TValue FromVariable(std::string_view name, const TPhaseSet& phases)
{
    LocalRoot word = MakeWord(name);
    const TValue symbol = FindWord(name.substr(1));
    if (symbol == Nil) {
        SetError(VariableWithoutValue, MakeWord(name.substr(1)));
        return Nil;
    }
    LocalRoot image = Symbol(symbol).Value;
    if (!IsArray(image)) {
        SetError(NotAnArray, word);
        return Nil;
    }
    const unsigned count = PhaseCount(image);
    if (count == 0) {
        SetError(EmptyArrayGiven, word);
        return Nil;
    }
    std::array<unsigned, 2> chosen = LowestTwo(phases);
    // With no choice the first two phases are taken, or the first one twice.
    if (phases.none())
        chosen = {1, count >= 2 ? 2u : 1u};
    // A missing or too high second choice falls back to the first. For an image of 3 phases, {2,
    // 5} becomes {2, 2}; {4, 5} becomes {4, 4} and is refused below, since the first choice has
    // nothing to fall back to.
    for (unsigned& k : chosen)
        if (k == 0 || k > count)
            k = chosen[0];
    if (chosen[0] > count) {
        SetError(PhaseBeyondImage, word);
        return Nil;
    }
    return TwoPhases(PhaseOf(image, chosen[0]), PhaseOf(image, chosen[1]));
}

TValue FromFile(std::string_view name, const TPhaseSet& phases)
{
    // ReadImagePhases takes the file from this global, which is why it is set again before the
    // second read.
    ImageFileName = name;
    if (phases.none())
        return ReadImagePhases(0, 2);
    const std::array<unsigned, 2> chosen = LowestTwo(phases);
    // The reader counts phases from 0 and the set from 1: phase 3 is read as index 2, one phase
    // long.
    LocalRoot normal = ReadImagePhases(chosen[0] - 1, 1);
    // A single chosen phase is returned as a one-phase image; BuildButtonPicture uses it for both
    // states.
    if (normal == Nil || chosen[1] == 0)
        return normal;
    ImageFileName = name;
    LocalRoot pressed = ReadImagePhases(chosen[1] - 1, 1);
    if (pressed == Nil)
        return Nil;
    // If one read gave no phases, the other serves alone. If both are empty, the empty image goes
    // back and BuildButtonPicture reports it.
    if (PhaseCount(normal) == 0 || PhaseCount(pressed) == 0)
        return PhaseCount(normal) == 0 ? pressed : normal;
    return TwoPhases(PhaseOf(normal, 1), PhaseOf(pressed, 1));
}

// The phase drawn over the button face grey, without mask; the phase itself when it has none.
TValue Flattened(TValue phase)
{
    const TPhaseData data = PhaseData(phase);
    const QImage* mask = GraphicsObjects().Bitmap(data.Mask);
    const QImage* colour = GraphicsObjects().Bitmap(data.Colour);
    if (!mask || !colour)
        return phase;
    QImage face = NewColourBitmap(data.Width, data.Height);
    const TRect all{0, 0, data.Width, data.Height};
    // The mask is painted first, in black and grey, then the colour bitmap is combined with OR. On
    // black the colour comes through unchanged; on grey a black colour pixel leaves 192 as it is.
    // The other order would overwrite the colours.
    BlitImage(face, all, 0, 0, data.Width, data.Height, *mask, 0, 0, TBlitOp::Copy,
              TBlitColours{Rgb(0, 0, 0), ButtonFaceGrey, ButtonFaceGrey});
    BlitImage(face, all, 0, 0, data.Width, data.Height, *colour, 0, 0, TBlitOp::Or, TBlitColours{});
    const THandle bitmap = GcCreateDIBitmap(face);
    if (bitmap == 0) {
        SetError(ResourceRefused);
        return Nil;
    }
    return MakePhase({bitmap, 0, 0, 0, data.Width, data.Height});
}

}  // namespace

bool MakePictureFaces(TValue& picture)
{
    const unsigned count = PhaseCount(picture);
    if (count == 0)
        return false;
    const TPhaseData normal = PhaseData(PhaseOf(picture, 1));
    // A one-phase picture lends its only bitmap to both faces.
    const THandle pressed = count >= 2 ? PhaseData(PhaseOf(picture, 2)).Colour : normal.Colour;
    std::array<THandle, 2> faces{normal.Colour, pressed};
    int width = 0, height = 0;
    MakeButtonFaces(width, height, faces, normal.Width, normal.Height, true);
    // A face that could not be made keeps the picture's own bitmap in its slot.
    if (faces[0] == normal.Colour || faces[1] == pressed) {
        for (size_t n = 0; n < faces.size(); ++n)
            if (faces[n] != (n == 0 ? normal.Colour : pressed))
                DeleteObject(faces[n]);
        return false;
    }
    TImageBuilder builder;
    for (const THandle face : faces)
        builder.Add({face, 0, 0, 0, width, height});
    picture = builder.Finish();
    return true;
}

bool BuildButtonPicture(std::string_view name, const TPhaseSet& phases, TValue& picture)
{
    LocalRoot image = picture;
    if (name.starts_with(':')) {
        picture = Nil;
        image = FromVariable(name, phases);
    } else if (!name.empty()) {
        image = FromFile(name, phases);
    }
    // The error is tested as well as the image, so an error already standing on entry also stops
    // the building.
    if (ErrorCode != 0 || image == Nil)
        return false;
    if (PhaseCount(image) == 0) {
        SetError(EmptyArrayGiven, image);
        return false;
    }
    LocalRoot normal = Flattened(PhaseOf(image, 1));
    if (normal == Nil)
        return false;
    // One phase, or the same value twice, is flattened once and shared. The panel recognises the
    // equal values and stores no separate pressed bitmap.
    const bool samePhase = PhaseCount(image) == 1 || PhaseOf(image, 2) == PhaseOf(image, 1);
    LocalRoot pressed = samePhase ? TValue(normal) : Flattened(PhaseOf(image, 2));
    if (pressed == Nil)
        return false;
    picture = TwoPhases(normal, pressed);
    return true;
}

}  // namespace kestrando
