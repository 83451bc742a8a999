/*
 * Turns bitmap handles into Logo image values and back, and reports errors for them. MakePhase
 * wraps the handles in a holder that owns them, TImageBuilder gathers holders in a protected list,
 * and Finish moves them into an array atom. CopyPhaseBitmaps provides separate handles wherever a
 * second image needs the same pixels.
 */
#include "graphics/images/image_values.h"

#include "graphics/turtle_shape.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/io/folders.h"
#include "interpreter/values/words.h"
#include "platform/gc_wrappers.h"
#include "platform/graphics_objects.h"
#include "platform/raster_target.h"

namespace kestrando {

TPhaseData PhaseData(TValue phase)
{
    const TImagePhase& p = ImagePhase(phase);
    return {p.ColourBitmap, p.MaskBitmap, p.HotX, p.HotY, p.Width, p.Height};
}

TValue MakePhase(const TPhaseData& data)
{
    const TValue phase = MakeImageHolder(data.Colour, data.Mask);
    TImagePhase& p = ImagePhase(phase);
    // The packed record has 16-bit fields and the casts do not check, so callers must bring values
    // within range first.
    p.HotX = int16_t(data.HotX);
    p.HotY = int16_t(data.HotY);
    p.Width = uint16_t(data.Width);
    p.Height = uint16_t(data.Height);
    return phase;
}

TImageBuilder::TImageBuilder() { Protect(FPhases); }

// Unprotect takes a count and not a name, so builders have to end in the reverse order of their
// creation, as local variables do.
TImageBuilder::~TImageBuilder() { Unprotect(1); }

void TImageBuilder::Add(const TPhaseData& data) { AddPhase(MakePhase(data)); }

void TImageBuilder::AddPhase(TValue phase)
{
    FPhases = Cons(0, phase, FPhases);
    ++FCount;
}

TValue TImageBuilder::Finish()
{
    if (FCount == 0)
        return EmptyImage;
    // The item count is part of the kind byte, so ArrayKind + FCount has to fit in 8 bits; each
    // item takes 4 bytes.
    const TValue image = MakeAtom(uint8_t(ArrayKind + FCount), 4 * size_t(FCount));
    TValue cell = FPhases;
    // The list has the last phase first, so filling from index FCount down to 1 restores the order
    // of adding.
    for (unsigned k = FCount; k >= 1; --k, cell = Cell(cell).Rest)
        SetArrayItem(image, k, Cell(cell).First);
    return image;
}

TValue MakeOnePhaseImage(const TPhaseData& data)
{
    TImageBuilder builder;
    builder.Add(data);
    return builder.Finish();
}

namespace {

THandle CopyBitmap(THandle bitmap)
{
    const QImage* image = GraphicsObjects().Bitmap(bitmap);
    if (!image)
        return 0;
    if (!IsMonoBitmap(*image))
        return GcCreateDIBitmap(*image);
    // Masks stay monochrome: a bitmap of the same size is made first and then given the copied
    // pixels.
    const QImage copy = image->copy();
    const THandle mono = GcCreateBitmap(copy.width(), copy.height(), 1, 1, nullptr);
    if (QImage* made = GraphicsObjects().Bitmap(mono))
        *made = copy;
    return mono;
}

}  // namespace

bool CopyPhaseBitmaps(const TPhaseData& from, TPhaseData& to)
{
    to = from;
    // Clears the handles first, so a failure never leaves the source's handles in the copy. from
    // and to must be different objects, or the handles would be lost before they are read.
    to.Colour = to.Mask = 0;
    if (from.Colour == 0)
        return true;
    to.Colour = CopyBitmap(from.Colour);
    if (to.Colour == 0)
        return false;
    if (from.Mask != 0) {
        to.Mask = CopyBitmap(from.Mask);
        if (to.Mask == 0) {
            DeleteObject(to.Colour);
            to.Colour = 0;
            return false;
        }
    }
    return true;
}

void ReportFileError(uint16_t code)
{
    std::string_view name = ImageFileName;
    if (!ImageFolder.empty() && name.size() > ImageFolder.size() && name.starts_with(ImageFolder)) {
        name.remove_prefix(ImageFolder.size());
        if (!name.empty() && name.front() == '\\')
            name.remove_prefix(1);
    }
    // The word is made before ErrorCode is set, so the file error is the one that stands.
    const TValue datum = MakeWord(name);
    ErrorCode = code;
    ErrorDatum = datum;
}

bool FailWith(uint16_t code, TValue datum)
{
    ErrorCode = code;
    ErrorDatum = datum;
    return true;
}

}  // namespace kestrando
