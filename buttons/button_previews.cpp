/*
 * Paints one phase of an image into a preview bitmap: border and background first, then the phase,
 * scaled if needed, so a missing phase leaves an empty grey field.
 */
#include "buttons/button_previews.h"

#include "graphics/images/image_values.h"
#include "graphics/turtle_shape.h"
#include "platform/draw_context.h"
#include "platform/nearest_stretch.h"
#include "platform/raster_target.h"

namespace kestrando {

void DrawPhaseCentred(QImage& area, TValue image, unsigned phase)
{
    area.fill(DevicePixelOf(Rgb(0, 0, 0), false));
    const TRect inside{1, 1, area.width() - 1, area.height() - 1};
    TDrawContext dc(&area);
    // Filling all but the outermost pixels leaves the black fill as the border.
    dc.FillRect(inside, TBrush{TBrushKind::Solid, Rgb(128, 128, 128)});
    const QImage* colour = phase <= PhaseCount(image) ? PhaseColourImage(PhaseOf(image, phase)) : nullptr;
    if (!colour || colour->isNull())
        return;
    int width = colour->width(), height = colour->height();
    FitPreviewSize(width, height, PreviewSide);
    const QImage shown =
        width == colour->width() && height == colour->height() ? *colour : StretchNearest(*colour, width, height);
    // A picture 64 wide in an area 100 wide starts at x 18; the inside rectangle keeps the drawing
    // off the border.
    const int x = (area.width() - width) / 2, y = (area.height() - height) / 2;
    BlitImage(area, inside, x, y, width, height, shown, 0, 0, TBlitOp::Copy, TBlitColours{});
}

}  // namespace kestrando
