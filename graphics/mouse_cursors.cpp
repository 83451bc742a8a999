/*
 * Builds mouse cursors in stages: a picture or program resource gives an AND and an XOR plane, the
 * planes give a cursor object, and the object gives the QCursor that Qt shows. TMouseCursors owns
 * the objects of the released, pressed and move cursors. Its setters create everything new before
 * Replace frees the old pair, so a failure leaves the current cursors working. Show then picks one
 * by the state of the mouse.
 */
#include "graphics/mouse_cursors.h"

#include <QBitmap>
#include <QImage>
#include <QWidget>

#include <array>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "platform/gc_wrappers.h"
#include "platform/graphics_objects.h"
#include "platform/logo_colours.h"
#include "platform/raster_target.h"

namespace kestrando {

namespace {

constexpr std::string_view MoveCursorName = "MOVE_C";

// Cursors 0-15: a system shape, one of the program's cursors, or (0) the class cursor.
struct TNumberedCursor {
    // At most one of the two is set in the table; with neither, the entry means the class cursor.
    std::optional<Qt::CursorShape> Shape;
    std::string_view Resource;
};

// The position in the table is the cursor number, so entries must not be reordered.
const std::array<TNumberedCursor, 16> NumberedCursors = {{
    {std::nullopt, {}},
    {Qt::WaitCursor, {}},
    {Qt::CrossCursor, {}},
    {Qt::IBeamCursor, {}},
    {std::nullopt, "icon_c"},
    {Qt::SizeAllCursor, {}},
    {Qt::SizeBDiagCursor, {}},
    {Qt::SizeVerCursor, {}},
    {Qt::SizeFDiagCursor, {}},
    {Qt::SizeHorCursor, {}},
    {Qt::UpArrowCursor, {}},
    {std::nullopt, "empty_c"},
    {std::nullopt, "arrow2_c"},
    {std::nullopt, "quest_c"},
    {std::nullopt, "help_c"},
    {std::nullopt, "pen_c"},
}};

void SetPlaneBit(std::array<uint8_t, CursorPlaneBytes>& plane, int x, int y, bool on)
{
    // Pixels are packed eight to a byte with the leftmost in the highest bit: x = 10 in row 0 is
    // byte 1, bit 0x20. Taking the bit from x alone relies on CursorSize being a multiple of 8.
    const size_t byte = size_t(y * CursorSize + x) / 8;
    const auto bit = uint8_t(0x80 >> (x % 8));
    plane[byte] = on ? uint8_t(plane[byte] | bit) : uint8_t(plane[byte] & ~bit);
}

// The pixel of an image laid on the cursor square: stretched to it when larger in either
// direction, at its top left otherwise; nothing where it does not reach.
std::optional<QRgb> SquarePixel(const QImage& image, int x, int y)
{
    // One side that is too large is enough to scale both axes, each by its own ratio. A picture
    // twice as wide as the cursor but half as high is squeezed across and stretched down. Single
    // pixels are picked without averaging, which keeps the exact colours that CursorPlanesOf
    // compares.
    const bool stretch = image.width() > CursorSize || image.height() > CursorSize;
    const int sx = stretch ? x * image.width() / CursorSize : x;
    const int sy = stretch ? y * image.height() / CursorSize : y;
    if (sx >= image.width() || sy >= image.height())
        return std::nullopt;
    return image.pixel(sx, sy);
}

QBitmap BitmapOf(const QImage& plane) { return QBitmap::fromImage(plane, Qt::ThresholdDither); }

std::optional<TCursorPlanes> PlanesOfPicture(const TCursorPicture& picture)
{
    const QImage* colour = GraphicsObjects().Bitmap(picture.Colour);
    const QImage* mask = picture.Mask != 0 ? GraphicsObjects().Bitmap(picture.Mask) : nullptr;
    // Mask handle 0 means there is no mask, whereas a handle that leads to no bitmap makes the
    // whole picture fail.
    if (!colour || colour->isNull() || (picture.Mask != 0 && !mask))
        return std::nullopt;
    return CursorPlanesOf(picture.HotX, picture.HotY, *colour, mask);
}

// A cursor object of one of the program's cursors; 0 when there is none or it cannot be made.
THandle LoadCursorObject(std::string_view name)
{
    const std::optional<TCursorPlanes> planes = LoadCursorResource(name);
    if (!planes)
        return 0;
    return GcCreateCursor(planes->HotX, planes->HotY, CursorSize, CursorSize, planes->And.data(), planes->Xor.data());
}

}  // namespace

QCursor QCursorOfObject(THandle cursor)
{
    const TCursorShape* shape = GraphicsObjects().Cursor(cursor);
    if (!shape)
        return {};
    const int width = shape->AndPlane.width(), height = shape->AndPlane.height();
    QImage bitmap(width, height, QImage::Format_Mono), shown(width, height, QImage::Format_Mono);
    for (QImage* plane : {&bitmap, &shown}) {
        // Index 1 is black because a set bit in a QBitmap stands for black, or for a visible pixel
        // when it serves as the mask.
        plane->setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        plane->fill(0);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool andBit = qGray(shape->AndPlane.pixel(x, y)) > 127;
            const bool xorBit = qGray(shape->XorPlane.pixel(x, y)) > 127;
            // As AND/XOR pairs: 0/0 is black and gives 1 and 1; 0/1 is white and gives 0 and 1;
            // 1/0 leaves the screen and gives 0 and 0; 1/1 would invert, which these two bitmaps
            // cannot express, so it gives 1 and 1, black.
            bitmap.setPixel(x, y, andBit == xorBit ? 1 : 0);
            shown.setPixel(x, y, !andBit || xorBit ? 1 : 0);
        }
    return QCursor(BitmapOf(bitmap), BitmapOf(shown), shape->HotX, shape->HotY);
}

TCursorPlanes CursorPlanesOf(int hotX, int hotY, const QImage& colour, const QImage* mask)
{
    TCursorPlanes planes;
    const bool mono = IsMonoBitmap(colour);
    for (int y = 0; y < CursorSize; ++y)
        for (int x = 0; x < CursorSize; ++x) {
            // All three stay false where the picture does not reach, which gives the same bits as
            // a colour other than black, white or Logo colour 7.
            bool white = false, black = false, grey = false;
            if (const std::optional<QRgb> pixel = SquarePixel(colour, x, y)) {
                const TColourValue rgb = ColourOfDevicePixel(mono ? qGray(*pixel) : *pixel, mono);
                white = rgb == LogoColour(15);
                black = rgb == LogoColour(0);
                grey = rgb == LogoColour(7);
            }
            // Without a mask, white gives AND 0, XOR 1 (white) and black 0, 0 (black). Under a
            // white mask pixel the AND bit flips: white becomes 1, 1 (inverting) and black 1, 0
            // (the screen shows through).
            bool andBit = !black && !white;
            if (mask)
                if (const std::optional<QRgb> m = SquarePixel(*mask, x, y); m && qGray(*m) > 127)
                    andBit = !andBit;
            SetPlaneBit(planes.And, x, y, andBit);
            SetPlaneBit(planes.Xor, x, y, white || grey);
        }
    const bool stretch = colour.width() > CursorSize || colour.height() > CursorSize;
    // The hot spot moves with the pixels: in a picture twice the cursor's width, x = 10 becomes 5.
    // An unstretched picture lies at the top left, so its hot spot stays.
    planes.HotX = stretch ? hotX * CursorSize / colour.width() : hotX;
    planes.HotY = stretch ? hotY * CursorSize / colour.height() : hotY;
    return planes;
}

THandle CreateCursorFromBitmaps(int hotX, int hotY, THandle colour, THandle mask)
{
    const std::optional<TCursorPlanes> planes = PlanesOfPicture({hotX, hotY, colour, mask});
    if (!planes)
        return 0;
    return GcCreateCursor(planes->HotX, planes->HotY, CursorSize, CursorSize, planes->And.data(), planes->Xor.data());
}

std::optional<TCursorPlaneBitmaps> CursorPlaneBitmaps(const TCursorPicture& picture)
{
    const std::optional<TCursorPlanes> planes = PlanesOfPicture(picture);
    if (!planes)
        return std::nullopt;
    const THandle andPlane = GcCreateBitmap(CursorSize, CursorSize, 1, 1, planes->And.data());
    const THandle xorPlane = andPlane != 0 ? GcCreateBitmap(CursorSize, CursorSize, 1, 1, planes->Xor.data()) : 0;
    // This covers a failure of either bitmap, since the XOR one is not attempted without the AND
    // one; an AND bitmap already made is given back. On success both handles pass to the caller.
    if (xorPlane == 0) {
        DeleteObject(andPlane);
        return std::nullopt;
    }
    return TCursorPlaneBitmaps{andPlane, xorPlane, planes->HotX, planes->HotY};
}

TMouseCursors::TMouseCursors() : moveObject_(LoadCursorObject(MoveCursorName))
{
    // Without the program's own move cursor a system shape stands in, so move mode has a cursor
    // either way.
    move_ = moveObject_ != 0 ? QCursorOfObject(moveObject_) : QCursor(Qt::SizeAllCursor);
}

TMouseCursors::~TMouseCursors()
{
    // Replacing with empty cursors frees the released and pressed objects by the same sharing rule
    // as any change; the move cursor is not part of that pair and is deleted separately.
    Replace({}, {}, 0);
    DeleteObject(moveObject_);
}

TMouseCursors::TCursor TMouseCursors::OfObject(THandle object)
{
    return {std::nullopt, object, QCursorOfObject(object)};
}

void TMouseCursors::Replace(TCursor released, TCursor pressed, int number)
{
    // Both cursors may hold the same handle, so the pressed one is deleted only when it differs;
    // otherwise the object would be deleted twice. This has to be decided while both old handles
    // are still in place.
    if (pressed_.Object != 0 && pressed_.Object != released_.Object)
        DeleteObject(pressed_.Object);
    if (released_.Object != 0)
        DeleteObject(released_.Object);
    released_ = std::move(released);
    pressed_ = std::move(pressed);
    number_ = number;
}

bool TMouseCursors::SetShape(int number)
{
    if (number < 0 || number > 15)
        number = 0;
    // After FromPictures the number is -1, which matches no valid number, so choosing a numbered
    // cursor then takes effect, 0 included.
    if (number == number_)
        return true;
    const TNumberedCursor& entry = NumberedCursors[size_t(number)];
    // An entry with neither shape nor resource leaves this empty, which IsClass reads as the class
    // cursor.
    TCursor cursor;
    if (entry.Shape) {
        cursor = {entry.Shape, 0, QCursor(*entry.Shape)};
    } else if (!entry.Resource.empty()) {
        const THandle object = LoadCursorObject(entry.Resource);
        if (object == 0) {
            SetError(ResourceRefused);
            return false;
        }
        cursor = OfObject(object);
    }
    // Released and pressed get the same handle here; Replace allows for that when it frees them
    // later.
    Replace(cursor, cursor, number);
    return true;
}

bool TMouseCursors::FromPictures(const std::optional<TCursorPicture>& released,
                                 const std::optional<TCursorPicture>& pressed)
{
    TCursor first;
    if (released) {
        const THandle object =
            CreateCursorFromBitmaps(released->HotX, released->HotY, released->Colour, released->Mask);
        if (object == 0) {
            SetError(ResourceRefused);
            return false;
        }
        first = OfObject(object);
    }
    // The copy includes the handle, so without a second picture both cursors share one object.
    TCursor second = first;
    if (pressed) {
        const THandle object = CreateCursorFromBitmaps(pressed->HotX, pressed->HotY, pressed->Colour, pressed->Mask);
        if (object == 0) {
            // The first object has not been handed to Replace yet, so nothing else would free it.
            DeleteObject(first.Object);
            SetError(ResourceRefused);
            return false;
        }
        second = OfObject(object);
    }
    Replace(first, second, -1);
    return true;
}

void TMouseCursors::Show(QWidget& window, TMouseState state) const
{
    // Move mode, dragging and panning override the chosen cursors; only the released and pressed
    // states go on to use them.
    switch (state) {
    case TMouseState::MoveMode:
        window.setCursor(move_);
        return;
    case TMouseState::Dragging:
        window.setCursor(Qt::CrossCursor);
        return;
    case TMouseState::Panning:
        window.setCursor(Qt::SizeAllCursor);
        return;
    case TMouseState::Released:
    case TMouseState::Pressed:
        break;
    }
    const TCursor& shown = state == TMouseState::Pressed ? pressed_ : released_;
    // The class cursor is shown by removing the widget's own cursor, after which Qt falls back to
    // the inherited one.
    if (shown.IsClass())
        window.unsetCursor();
    else
        window.setCursor(shown.Screen);
}

}  // namespace kestrando
