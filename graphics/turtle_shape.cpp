/*
 * Builds and queries turtle images, which are arrays of phases, each holding a colour bitmap and a
 * mask. The built-in shape passes through an image file in memory: DrawBuiltinPhase renders the
 * pixels, BuiltinShapeFile writes all phases, and LoadBuiltinShape reads them back into heap
 * objects for TurtleTemplate, which must exist by then. An image's phase count is kept in its
 * atom's Kind, as ArrayKind plus the count, and both PhaseCount and DeleteArrayImages rely on
 * that.
 */
#include "graphics/turtle_shape.h"

#include <array>
#include <cmath>
#include <vector>

#include "interpreter/heap/objects.h"
#include "interpreter/heap/regions.h"
#include "interpreter/heap/roots.h"
#include "platform/bitmap_files.h"
#include "platform/bitmap_operations.h"
#include "platform/codec/lgw_format.h"
#include "platform/draw_context.h"
#include "platform/gc_wrappers.h"
#include "platform/graphics_objects.h"
#include "platform/raster_target.h"

namespace kestrando {

TValue EmptyImage = Nil;

namespace {

// Fills the ground of each phase and is then read back as transparent, so the outline and fill
// colours must differ from it.
constexpr TColourValue Marker = Rgb(255, 255, 255);
constexpr long double DegreesToRadians = 0.017453292519943295769L;

// The shape heading north, x to the right and y up from its centre; the
// last point is the tail.
constexpr std::array<std::array<long double, 2>, 7> Outline = {{
    {0, 6.6L},
    {2.4L, 1.2L},
    {6, -6},
    {2.4L, -4.2L},
    {0, -6.6L},
    {-2.4L, -4.2L},
    {-6, -6},
}};
// Index into Outline of the point used as the hot spot; reordering the points must keep it in
// step.
constexpr size_t TailPoint = 4;

// An image array of the n phases of the list, the last phase first; the array
// is made after its phases, as the collector needs.
TValue ImageOfPhases(TValue phases, unsigned n)
{
    // Rooted because MakeAtom allocates; the list is read from the root afterwards.
    LocalRoot held(phases);
    const TValue image = MakeAtom(uint8_t(ArrayKind + n), 4 * size_t(n));
    TValue cell = held;
    // Callers cons each new phase to the front, so phases 1, 2, 3 arrive as 3, 2, 1 and the head
    // belongs in item n.
    for (unsigned k = n; k >= 1; --k, cell = Cell(cell).Rest)
        SetArrayItem(image, k, Cell(cell).First);
    return image;
}

// A point of the outline turned by the heading's sine and cosine, in the
// phase's pixels.
TPoint BuiltinPoint(const std::array<long double, 2>& point, long double s, long double c)
{
    const int centre = BuiltinShapeSize / 2;
    const long double x = point[0], y = point[1];
    // With centre 9, the tail (0, -6.6) lands on (9, 16) for heading 0 and on (2, 9) for heading
    // 90; picture y grows downward.
    return {centre + int(std::nearbyintl(x * c + y * s)), centre - int(std::nearbyintl(-x * s + y * c))};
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
        // Zero handles make PhaseColourImage and PhaseMaskImage return null for this phase.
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
    // Phase 7 stands for 90 degrees, and 24 steps of 15 make the full turn.
    const long double angle = 15.0L * (k - 1) * DegreesToRadians;
    const long double s = sinl(angle), c = cosl(angle);
    std::array<TPoint, Outline.size()> points;
    for (size_t i = 0; i < Outline.size(); ++i)
        points[i] = BuiltinPoint(Outline[i], s, c);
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
            // Only the low 24 bits are compared, so the top byte of a pixel does not matter.
            const bool transparent = (row[x] & 0xFFFFFF) == (DevicePixelOf(Marker, false) & 0xFFFFFF);
            maskRow[x] = transparent ? 0xFF : 0;
            if (transparent)
                row[x] = DevicePixelOf(0, false);
        }
    }
}

std::vector<uint8_t> BuiltinShapeFile()
{
    TMemoryWriter out;
    TLgwWriter writer(out);
    if (!writer.Begin())
        return {};
    for (unsigned k = 1; k <= BuiltinPhases; ++k) {
        QImage colour, mask;
        DrawBuiltinPhase(k, colour, mask);
        const long double angle = 15.0L * (k - 1) * DegreesToRadians;
        // The same rounding as in the drawing puts the hot spot on the drawn tail point, (9, 16)
        // for k = 1.
        const TPoint tail = BuiltinPoint(Outline[TailPoint], sinl(angle), cosl(angle));
        if (!writer.BeginEntry(tail.X, tail.Y, BuiltinShapeSize, BuiltinShapeSize))
            return {};
        const uint64_t colourBytes = WriteDib(out, DibOfBitmap(colour), {4, false});
        if (colourBytes == 0 || WriteDib(out, DibOfBitmap(mask), {1, false}) == 0 ||
            !writer.EndEntry(uint32_t(colourBytes)))
            return {};
    }
    return writer.WriteCount(uint16_t(BuiltinPhases)) ? out.Bytes() : std::vector<uint8_t>{};
}

void LoadBuiltinShape()
{
    const std::vector<uint8_t> file = BuiltinShapeFile();
    TMemoryReader in(file);
    TLgwReader reader(in);
    uint16_t count = 0;
    if (!reader.ReadCount(count))
        return;
    LocalRoot phases;
    for (unsigned k = 1; k <= count; ++k) {
        TLgwEntry entry;
        if (!reader.ReadEntry(entry))
            return;
        const THandle colourHandle = ReadBmpFile(in);
        if (!colourHandle)
            return;
        const THandle maskHandle = MakeMaskBitmap(ReadBmpFile(in));
        if (!maskHandle) {
            // No phase holds the colour bitmap yet, so it must be deleted here or it would leak.
            DeleteObject(colourHandle);
            return;
        }
        const TValue phase = MakeImageHolder(colourHandle, maskHandle);
        TImagePhase& p = ImagePhase(phase);
        p.HotX = entry.HotX;
        p.HotY = entry.HotY;
        p.Width = entry.Width;
        p.Height = entry.Height;
        phases = Cons(0, phase, phases);
        // Goes to the entry's recorded end, so the next read does not depend on where the bitmap
        // readers stopped.
        if (!in.Seek(entry.End()))
            return;
    }
    const TValue image = ImageOfPhases(phases, count);
    // Set only after every phase was read, so an earlier return leaves the old shape whole.
    Turtle(TurtleTemplate).Shape = image;
}

void DeleteArrayImages(TValue array)
{
    // Kind must be at least ArrayKind, and the count has to be read before Kind is reset below.
    const unsigned phases = Atom(array).Kind - ArrayKind;
    for (unsigned n = 1; n <= phases; ++n)
        ReleasePhaseBitmaps(ImagePhase(ArrayItem(array, n)));
    Atom(array).Kind = ArrayKind;
    Atom(array).Length = 0;
}

}  // namespace kestrando
