/*
 * Draws and measures a row of phases, walking them by number from 1. Drawing advances by the real
 * width of each colour bitmap while measuring adds the widths stored in the phase data, so the two
 * agree as long as the stored sizes match the bitmaps.
 */
#include "graphics/images/phase_drawing.h"

#include <algorithm>

#include "graphics/images/image_values.h"
#include "graphics/turtle_shape.h"
#include "platform/graphics_objects.h"

namespace kestrando {

void DrawImagePhases(TDrawContext& dc, int x, int y, int gap, TValue image, unsigned first, unsigned last)
{
    if (!dc.Target())
        return;
    constexpr TBlitColours MaskColours{0, Rgb(255, 255, 255), Rgb(255, 255, 255)};
    const TRect clip = dc.DeviceClip();
    for (unsigned k = std::max(first, 1u); k <= std::min(last, PhaseCount(image)); ++k) {
        const TPhaseData phase = PhaseData(PhaseOf(image, k));
        const QImage* colour = GraphicsObjects().Bitmap(phase.Colour);
        // A phase without a colour bitmap takes no room here, not even a gap.
        if (!colour)
            continue;
        const int dx = x - dc.Origin().X, dy = y - dc.Origin().Y;
        if (const QImage* mask = GraphicsObjects().Bitmap(phase.Mask)) {
            // The AND has to come first: it clears the pixels that the OR then fills, and in the
            // other order it would wipe out colour just drawn.
            BlitImage(*dc.Target(), clip, dx, dy, mask->width(), mask->height(), *mask, 0, 0, TBlitOp::And,
                      MaskColours);
            BlitImage(*dc.Target(), clip, dx, dy, colour->width(), colour->height(), *colour, 0, 0, TBlitOp::Or,
                      MaskColours);
        } else {
            BlitImage(*dc.Target(), clip, dx, dy, colour->width(), colour->height(), *colour, 0, 0, TBlitOp::Copy,
                      MaskColours);
        }
        x += colour->width() + gap;
    }
}

void MeasureImagePhases(TValue image, int gap, int& width, int& height)
{
    width = height = 0;
    const unsigned n = PhaseCount(image);
    for (unsigned k = 1; k <= n; ++k) {
        const TPhaseData phase = PhaseData(PhaseOf(image, k));
        // The gap counts from the second phase on: widths 10 and 20 with gap 4 give 10 + 24 = 34.
        width += phase.Width + (k > 1 ? gap : 0);
        height = std::max(height, phase.Height);
    }
}

}  // namespace kestrando
