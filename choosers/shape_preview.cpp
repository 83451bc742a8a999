/*
 * Paints a preview of a shape, centred on white inside a black frame one pixel wide. The picture
 * comes from a variable, an image file or, with empty text, the first phase of the given image.
 * ShapePreviewImage finds the colour and mask bitmaps, and DrawShape crops or scales them and
 * combines them with the ground through Blit.
 */
#include "choosers/shape_preview.h"

#include <algorithm>

#include "graphics/images/image_files.h"
#include "graphics/images/image_values.h"
#include "graphics/turtle_shape.h"
#include "interpreter/workspace/workspace.h"
#include "platform/draw_context.h"
#include "platform/graphics_objects.h"
#include "platform/nearest_stretch.h"

namespace kestrando {

namespace {

constexpr TBlitColours MaskColours{0, Rgb(255, 255, 255), Rgb(255, 255, 255)};
const TBrush Black{TBrushKind::Solid, 0, THatchStyle::Horizontal};

// The clip rectangle leaves out the outermost pixels, so a picture cannot paint over the frame.
void Blit(QImage& target, int x, int y, const QImage& source, TBlitOp op)
{
    BlitImage(target, {1, 1, target.width() - 1, target.height() - 1}, x, y, source.width(), source.height(), source, 0,
              0, op, MaskColours);
}

void DrawShape(QImage& target, const QImage& colour, const QImage* mask, bool isBox)
{
    int w = colour.width(), h = colour.height();
    QImage picture = colour;
    QImage cover = mask ? *mask : QImage();
    // A box is cut to its top left corner, at most PreviewSide each way, before any fitting; other
    // pictures are fitted whole.
    if (isBox) {
        w = std::min(w, PreviewSide);
        h = std::min(h, PreviewSide);
        picture = colour.copy(0, 0, w, h);
        if (mask)
            cover = mask->copy(0, 0, w, h);
    }
    FitPreviewSize(w, h, PreviewSide);
    const bool stretched = w != picture.width() || h != picture.height();
    if (stretched) {
        picture = StretchNearest(picture, w, h);
        if (mask)
            cover = StretchNearest(cover, w, h);
    }
    if (picture.isNull())
        return;
    // Centres within the frame: a target 66 wide and a picture 32 wide give x 17, with 16 white
    // pixels on each side.
    const int x = (target.width() - w - 2) / 2 + 1, y = (target.height() - h - 2) / 2 + 1;
    if (mask && !cover.isNull()) {
        // And must come first: where the cover is black it clears the ground, so that Or then sets
        // the picture's own colours there.
        Blit(target, x, y, cover, TBlitOp::And);
        Blit(target, x, y, picture, TBlitOp::Or);
    } else if (stretched) {
        TDrawContext dc(&target);
        // Or on black gives the picture unchanged, so the area is blackened first.
        dc.FillRect({x, y, x + w, y + h}, Black);
        Blit(target, x, y, picture, TBlitOp::Or);
    } else {
        Blit(target, x, y, picture, TBlitOp::Copy);
    }
}

}  // namespace

QImage ShapePreviewImage(QSize size, std::string_view shapeText, TValue image, bool isBox)
{
    QImage target(size, QImage::Format_RGB32);
    target.fill(Qt::black);
    if (size.width() > 2 && size.height() > 2) {
        TDrawContext dc(&target);
        dc.FillRect({1, 1, size.width() - 1, size.height() - 1},
                    TBrush{TBrushKind::Solid, Rgb(255, 255, 255), THatchStyle::Horizontal});
    }
    TImagePreview preview;
    bool owned = false;
    if (shapeText.starts_with(':')) {
        const TValue symbol = FindWord(shapeText.substr(1));
        if (symbol == Nil || !ReadImagePreviewOfName(symbol, preview))
            preview = {};
    } else if (!shapeText.empty()) {
        // Reading a preview can change LgwComment, so it is saved here and put back whether the
        // read succeeds or not.
        const std::string comment = LgwComment;
        owned = true;
        if (!ReadImagePreview(shapeText, preview, true)) {
            DeleteObject(preview.Colour);
            DeleteObject(preview.Mask);
            // Clearing the handles keeps the deletion at the end from using the same ones again.
            preview = {};
        }
        LgwComment = comment;
    } else if (PhaseCount(image) > 0) {
        const TPhaseData phase = PhaseData(PhaseOf(image, 1));
        preview.Colour = phase.Colour;
        preview.Mask = phase.Mask;
    }
    // Without a colour bitmap the result is just the empty frame.
    if (const QImage* colour = GraphicsObjects().Bitmap(preview.Colour); colour && !colour->isNull())
        DrawShape(target, *colour, GraphicsObjects().Bitmap(preview.Mask), isBox);
    // Bitmaps read from a file are deleted here, after DrawShape has used them. Those of a
    // variable or of the given image are left alone.
    if (owned) {
        DeleteObject(preview.Colour);
        DeleteObject(preview.Mask);
    }
    return target;
}

}  // namespace kestrando
