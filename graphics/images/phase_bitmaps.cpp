/*
 * Carries the colour and mask bitmaps of a phase between memory, a byte stream and single bitmap
 * files. In a stream the colour BMP comes first and the mask directly after it; nothing between
 * them tells whether a mask follows, so reading depends on the mask size the caller passes. Saving
 * to one file goes through a temporary picture over white, which has the mask already worked into
 * its colours.
 */
#include "graphics/images/phase_bitmaps.h"

#include <cstdlib>

#include "interpreter/workspace/logo_options.h"
#include "platform/bitmap_files.h"
#include "platform/bitmap_operations.h"
#include "platform/gc_wrappers.h"
#include "platform/graphics_objects.h"
#include "platform/raster_target.h"

namespace kestrando {

// The option is taken as a signed 16-bit number without its sign, so -8 and 8 both give a limit of
// 8.
unsigned BmpColourBits() { return unsigned(std::abs(int(int16_t(MaxBmpColourBits)))); }

unsigned ImageColourBits() { return unsigned(std::abs(int(int16_t(MaxImageColourBits)))); }

bool GetBitmapSize(THandle bitmap, int& width, int& height)
{
    const QImage* image = GraphicsObjects().Bitmap(bitmap);
    width = image ? image->width() : 0;
    height = image ? image->height() : 0;
    return image != nullptr;
}

bool LoadBitmapPhase(std::string_view name, TPhaseData& phase)
{
    phase = {};
    phase.Colour = LoadBitmapFile(name, CorrectBmp != 0);
    return GetBitmapSize(phase.Colour, phase.Width, phase.Height);
}

bool ReadPhaseBitmaps(TByteReader& file, TPhaseData& phase, uint64_t maskSize)
{
    phase.Mask = 0;
    phase.Colour = ReadBmpFile(file, CorrectBmp != 0);
    if (!GetBitmapSize(phase.Colour, phase.Width, phase.Height))
        return false;
    if (maskSize == 0)
        return true;
    phase.Mask = MakeMaskBitmap(ReadBmpFile(file, CorrectBmp != 0));
    int width = 0, height = 0;
    if (GetBitmapSize(phase.Mask, width, height) && width == phase.Width && height == phase.Height)
        return true;
    // Both handles are cleared after deletion so that the caller cannot free them again; Width and
    // Height still hold the size of the colour bitmap.
    DeleteObject(phase.Colour);
    DeleteObject(phase.Mask);
    phase.Colour = phase.Mask = 0;
    return false;
}

uint64_t WritePhaseBitmaps(TByteWriter& file, const TPhaseData& phase)
{
    const uint64_t colour = WriteBmpFile(file, phase.Colour, ImageColourBits(), CompressBmp != 0);
    if (colour == 0)
        return 0;
    // A failed mask also gives 0, although the colour BMP has already gone to the writer.
    if (phase.Mask != 0 && WriteBmpFile(file, phase.Mask, ImageColourBits(), CompressBmp != 0) == 0)
        return 0;
    return colour;
}

THandle PhasePictureOnWhite(const TPhaseData& phase)
{
    const QImage* colour = GraphicsObjects().Bitmap(phase.Colour);
    if (!colour)
        return 0;
    const THandle result = GcCreateDIBitmap(*colour);
    const QImage* mask = GraphicsObjects().Bitmap(phase.Mask);
    QImage* out = GraphicsObjects().Bitmap(result);
    if (!out || !mask)
        return result;
    // A mask byte other than 0 inverts the colour, the same as XORing it onto white: 000000
    // becomes FFFFFF (transparent) and FFFFFF becomes 000000 (inverting).
    for (int y = 0; y < out->height() && y < mask->height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(out->scanLine(y));
        const uchar* m = mask->constScanLine(y);
        for (int x = 0; x < out->width() && x < mask->width(); ++x)
            if (m[x])
                row[x] = 0xFF000000u | (~row[x] & 0xFFFFFF);
    }
    return result;
}

bool SavePhaseBitmap(std::string_view name, const TPhaseData& phase)
{
    const THandle picture = PhasePictureOnWhite(phase);
    if (!picture)
        return false;
    const bool written = SaveImageFile(name, picture, true, BmpColourBits(), CompressBmp != 0) != 0;
    DeleteObject(picture);
    return written;
}

}  // namespace kestrando
