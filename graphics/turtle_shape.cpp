#include "graphics/turtle_shape.h"

#include <array>
#include <cmath>
#include <vector>

#include "interpreter/heap/objects.h"
#include "interpreter/heap/regions.h"
#include "interpreter/heap/roots.h"
#include "platform/draw_context.h"
#include "platform/gc_wrappers.h"
#include "platform/graphics_objects.h"
#include "platform/raster_target.h"

namespace kestrando {

TValue EmptyImage = Nil;

namespace {

constexpr TColourValue Marker = Rgb(255, 255, 255);
constexpr long double DegreesToRadians = 0.017453292519943295769L;

// The shape heading north, x to the right and y up from the hot spot.
constexpr std::array<std::array<long double, 2>, 7> Outline = {{
    {0, 13},
    {4, 4},
    {10, -8},
    {4, -5},
    {0, -9},
    {-4, -5},
    {-10, -8},
}};

// Mono rows padded to 16 bits, the high bit first, 1 white.
std::vector<uint8_t> MonoBits(const QImage& mask)
{
    const size_t stride = size_t((mask.width() + 15) / 16) * 2;
    std::vector<uint8_t> bits(stride * size_t(mask.height()), 0);
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* row = mask.constScanLine(y);
        for (int x = 0; x < mask.width(); ++x)
            if (row[x])
                bits[size_t(y) * stride + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
    }
    return bits;
}

// An image array of the n phases of the list, the last phase first; the array
// is made after its phases, as the collector needs.
TValue ImageOfPhases(TValue phases, unsigned n)
{
    LocalRoot held(phases);
    const TValue image = MakeAtom(uint8_t(ArrayKind + n), 4 * size_t(n));
    TValue cell = held;
    for (unsigned k = n; k >= 1; --k, cell = Cell(cell).Rest)
        SetArrayItem(image, k, Cell(cell).First);
    return image;
}

}  // namespace

void MakeEmptyImage()
{
    EmptyImage = MakeAtom(ArrayKind, 0);
    Protect(EmptyImage);
}

unsigned PhaseCount(TValue image)
{
    if (image == Nil || TagOf(image) != TTag::Atom)
        return 0;
    const uint8_t kind = Atom(image).Kind;
    return kind >= ArrayKind ? unsigned(kind - ArrayKind) : 0;
}

TValue PhaseOf(TValue image, unsigned n) { return ArrayItem(image, n); }

TValue MakeEmptyPhases(unsigned n)
{
    LocalRoot phases;
    for (unsigned k = 1; k <= n; ++k) {
        const TValue phase = MakeImageHolder(0, 0);
        phases = Cons(0, phase, phases);
    }
    return ImageOfPhases(phases, n);
}

QImage* PhaseColourImage(TValue phase)
{
    const uint16_t handle = ImagePhase(phase).ColourBitmap;
    return handle ? GraphicsObjects().Bitmap(handle) : nullptr;
}

QImage* PhaseMaskImage(TValue phase)
{
    const uint16_t handle = ImagePhase(phase).MaskBitmap;
    return handle ? GraphicsObjects().Bitmap(handle) : nullptr;
}

void DrawBuiltinPhase(unsigned k, QImage& colour, QImage& mask)
{
    const long double angle = 15.0L * (k - 1) * DegreesToRadians;
    const long double s = sinl(angle), c = cosl(angle);
    const int centre = BuiltinShapeSize / 2;
    std::array<TPoint, Outline.size()> points;
    for (size_t i = 0; i < Outline.size(); ++i) {
        const long double x = Outline[i][0], y = Outline[i][1];
        points[i] = {centre + int(std::nearbyintl(x * c + y * s)), centre - int(std::nearbyintl(-x * s + y * c))};
    }
    colour = NewColourBitmap(BuiltinShapeSize, BuiltinShapeSize);
    TDrawContext dc(&colour);
    dc.FillRect({0, 0, BuiltinShapeSize, BuiltinShapeSize}, TBrush{TBrushKind::Solid, Marker, THatchStyle::Horizontal});
    dc.SetPen(TPen{TPenStyle::Solid, 1, LogoColour(0)});
    dc.SetBrush(TBrush{TBrushKind::Solid, LogoColour(2), THatchStyle::Horizontal});
    dc.Polygon(points);

    mask = NewMonoBitmap(BuiltinShapeSize, BuiltinShapeSize);
    for (int y = 0; y < BuiltinShapeSize; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(colour.scanLine(y));
        uchar* maskRow = mask.scanLine(y);
        for (int x = 0; x < BuiltinShapeSize; ++x) {
            const bool transparent = (row[x] & 0xFFFFFF) == (DevicePixelOf(Marker, false) & 0xFFFFFF);
            maskRow[x] = transparent ? 0xFF : 0;
            if (transparent)
                row[x] = DevicePixelOf(0, false);
        }
    }
}

void LoadBuiltinShape()
{
    LocalRoot phases;
    for (unsigned k = 1; k <= BuiltinPhases; ++k) {
        QImage colour, mask;
        DrawBuiltinPhase(k, colour, mask);
        const THandle colourHandle = GcCreateDIBitmap(colour);
        if (!colourHandle)
            return;
        const std::vector<uint8_t> bits = MonoBits(mask);
        const THandle maskHandle = GcCreateBitmap(mask.width(), mask.height(), 1, 1, bits.data());
        if (!maskHandle) {
            DeleteObject(colourHandle);
            return;
        }
        const TValue phase = MakeImageHolder(colourHandle, maskHandle);
        TImagePhase& p = ImagePhase(phase);
        p.HotX = BuiltinShapeSize / 2;
        p.HotY = BuiltinShapeSize / 2;
        p.Width = BuiltinShapeSize;
        p.Height = BuiltinShapeSize;
        phases = Cons(0, phase, phases);
    }
    const TValue image = ImageOfPhases(phases, BuiltinPhases);
    Turtle(TurtleTemplate).Shape = image;
}

void DeleteArrayImages(TValue array)
{
    const unsigned phases = Atom(array).Kind - ArrayKind;
    for (unsigned n = 1; n <= phases; ++n)
        ReleasePhaseBitmaps(ImagePhase(ArrayItem(array, n)));
    Atom(array).Kind = ArrayKind;
    Atom(array).Length = 0;
}

}  // namespace kestrando
