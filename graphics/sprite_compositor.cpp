/*
 * Keeps the window image in step with the picture and its turtles by recomposing only the areas
 * that changed. An update opens with BeginSceneUpdate, gathers rectangles through AddDirtyRect,
 * EraseSprite and PlaceSprite, and closes with FlushSceneUpdate, or with DropSceneUpdate to
 * discard them. Each rectangle is built in Scratch, picture first and turtles over it, and then
 * copied to the window. While SceneBusy is set, functions that would open an update of their own
 * park a request instead, and the flush runs it afterwards.
 */
#include "graphics/sprite_compositor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/headings.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_shape.h"
#include "graphics/turtle_surface.h"
#include "graphics/world_extents.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/values/real6.h"
#include "platform/draw_context.h"
#include "platform/gc_wrappers.h"
#include "platform/raster_target.h"

namespace kestrando {

// True from BeginSceneUpdate until the flush or drop. Updates do not nest: a second begin would
// throw away the rectangles gathered so far.
bool SceneBusy = false;
TSceneRequestQueue PendingSceneRequests;

namespace {

constexpr int StartThreshold = 128;
constexpr int SplitSize = 255;

// Inclusive rectangles in picture pixels, clipped to the drawing area. They may overlap, since
// each one is rebuilt from the picture.
std::vector<TPictureRect> Dirty;
// The widest or tallest a merged rectangle may become. Large rectangles raise it for the rest of
// the update, but not above TileSize.
int Threshold = StartThreshold;
// A single bitmap of TileSize square reused for each rectangle, so no listed rectangle may be
// larger than that.
QImage Scratch;

int Width(const TPictureRect& r) { return r.Right - r.Left + 1; }
int Height(const TPictureRect& r) { return r.Bottom - r.Top + 1; }
bool IsEmpty(const TPictureRect& r) { return r.Right < r.Left || r.Bottom < r.Top; }

TPictureRect Union(const TPictureRect& a, const TPictureRect& b)
{
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

int16_t ClampToInt16(int64_t v) { return int16_t(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX)); }

TPictureRect SpriteRectOf(TValue turtle)
{
    const TTurtle& t = Turtle(turtle);
    return {t.SpriteRect[0], t.SpriteRect[1], t.SpriteRect[2], t.SpriteRect[3]};
}

// The tinted colour bitmap of a phase: from the tint cache, made there when
// missing; without a cache made into spare for this drawing.
const QImage* TintedColour(TValue turtle, unsigned k, const QImage& colour, const QImage* mask, QImage& spare)
{
    const uint8_t flags = Turtle(turtle).ModeFlags;
    const TColourValue from = LogoColour(uint8_t((flags >> 2) & 15)) & 0xFFFFFF;
    const uint32_t to = DevicePixelOf(TurtlePenRgb(turtle), false);
    const TValue cache = Turtle(turtle).TintCache;
    const TValue cached = PhaseCount(cache) >= k ? PhaseOf(cache, k) : Nil;
    if (cached != Nil)
        if (const QImage* image = PhaseColourImage(cached))
            return image;
    // Work on a copy, since the shape's own bitmap must keep its original colours.
    spare = colour.copy();
    for (int y = 0; y < spare.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(spare.scanLine(y));
        const uchar* maskRow = mask && y < mask->height() ? mask->constScanLine(y) : nullptr;
        for (int x = 0; x < spare.width(); ++x) {
            // A nonzero mask pixel is transparent and stays as it is, even if its colour matches.
            const bool transparent = maskRow && x < mask->width() && maskRow[x] != 0;
            // Only the low 24 bits are compared, so the top byte of a pixel cannot prevent a
            // match.
            if (!transparent && (row[x] & 0xFFFFFF) == (DevicePixelOf(from, false) & 0xFFFFFF))
                row[x] = to;
        }
    }
    // The result now points into the caller's spare and is valid only as long as spare lives. The
    // same holds if no handle can be made below.
    if (cached == Nil)
        return &spare;
    LocalRoot phase = cached;
    const THandle handle = GcCreateDIBitmap(spare);
    if (handle == 0)
        return &spare;
    ImagePhase(phase).ColourBitmap = handle;
    return PhaseColourImage(phase);
}

// Draws phase k of the turtle's shape into the scratch area at (x, y),
// clipped to clip (scratch pixels): the mask ANDed, then the colour XORed;
// without a mask the colour copied.
void DrawSprite(TValue turtle, unsigned k, int x, int y, const TRect& clip)
{
    const TValue phase = PhaseOf(Turtle(turtle).Shape, k);
    const QImage* colour = PhaseColourImage(phase);
    if (!colour)
        return;
    const QImage* mask = PhaseMaskImage(phase);
    QImage spare;
    if (Turtle(turtle).ModeFlags & 2)
        colour = TintedColour(turtle, k, *colour, mask, spare);
    const TBlitColours colours{LogoColour(0), LogoColour(15), LogoColour(15)};
    if (mask) {
        // The AND must come first: it blackens the opaque pixels, so that the XOR puts down the
        // pure colour there instead of mixing it with the background.
        BlitImage(Scratch, clip, x, y, mask->width(), mask->height(), *mask, 0, 0, TBlitOp::And, colours);
        BlitImage(Scratch, clip, x, y, colour->width(), colour->height(), *colour, 0, 0, TBlitOp::Xor, colours);
    } else {
        BlitImage(Scratch, clip, x, y, colour->width(), colour->height(), *colour, 0, 0, TBlitOp::Copy, colours);
    }
}

void ComposeTile(TTurtleSurface& surface, const TPictureRect& tile)
{
    const int w = Width(tile), h = Height(tile);
    const TBlitColours colours;
    const TRect scratchClip{0, 0, w, h};
    // Covers the whole tile area, which also removes what the previous rectangle left in Scratch.
    BlitImage(Scratch, scratchClip, 0, 0, w, h, surface.Picture(), tile.Left, tile.Top, TBlitOp::Copy, colours);
    // Turtles later in the list are drawn over earlier ones.
    for (LocalRoot t = TurtleList; t != Nil; t = Turtle(t).Next) {
        const TTurtle& turtle = Turtle(t);
        const unsigned k = turtle.Phase;
        if (k == 0 || !turtle.Shown || PhaseCount(turtle.Shape) < k || !RectsMeet(SpriteRectOf(t), tile))
            continue;
        const TValue phase = PhaseOf(turtle.Shape, k);
        const int hotX = ImagePhase(phase).HotX, hotY = ImagePhase(phase).HotY;
        // Without a window the stored rectangle is unclipped, so its corner is the drawing
        // position. With one, PlaceSprite has clipped it, and the position has to be worked out
        // again from the turtle's coordinates.
        if (turtle.WindowMode == 0) {
            DrawSprite(t, k, turtle.SpriteRect[0] - tile.Left, turtle.SpriteRect[1] - tile.Top, scratchClip);
            continue;
        }
        const TRect window = WindowRectPixels(t).Shifted(-tile.Left, -tile.Top).Intersected(scratchClip);
        if (window.IsEmpty())
            continue;
        const int64_t x = PictureX(FromReal6(turtle.PosX)) - hotX - tile.Left;
        const int64_t y = PictureY(FromReal6(turtle.PosY)) - hotY - tile.Top;
        // Brings far-off positions into the range of int; at this distance from the scratch area
        // the exact value no longer matters.
        DrawSprite(t, k, int(std::clamp<int64_t>(x, -65536, 65536)), int(std::clamp<int64_t>(y, -65536, 65536)),
                   window);
    }
    QImage& windowImage = surface.WindowImage();
    const TPoint scroll = surface.ScrollOrigin();
    const TRect windowClip{0, 0, windowImage.width(), windowImage.height()};
    // TRect excludes its right and bottom edges, hence the +1. A tile over x 0..99 with a scroll
    // of 40 becomes -40..60 and is cut to 0..60.
    const TRect target = TRect{tile.Left, tile.Top, tile.Right + 1, tile.Bottom + 1}
                             .Shifted(-scroll.X, -scroll.Y)
                             .Intersected(windowClip);
    if (target.IsEmpty())
        return;
    BlitImage(windowImage, windowClip, tile.Left - scroll.X, tile.Top - scroll.Y, w, h, Scratch, 0, 0, TBlitOp::Copy,
              colours);
    surface.InvalidateWindow(target);
}

// Composes the listed rectangles and empties the list.
void ComposeListed()
{
    TTurtleSurface* surface = TurtleSurface();
    // With no surface the rectangles are simply discarded.
    if (surface) {
        if (Scratch.isNull())
            Scratch = NewColourBitmap(TileSize, TileSize);
        // Nothing called in this loop may add to Dirty, as that would disturb the iteration.
        for (const TPictureRect& r : Dirty)
            ComposeTile(*surface, r);
    }
    Dirty.clear();
}

void RunRequest(const TParkedRequest& request)
{
    switch (request.Request) {
    case TSceneRequest::ShowTold:
        showturtle(false);
        break;
    case TSceneRequest::HideTold:
        hideturtle(false);
        break;
    case TSceneRequest::ShowAll:
        showturtle(true);
        break;
    case TSceneRequest::HideAll:
        hideturtle(true);
        break;
    case TSceneRequest::PlaceAll:
        PlaceAllSprites();
        break;
    case TSceneRequest::InvalidateAll:
        InvalidateAllTiles();
        break;
    case TSceneRequest::ShowNamed:
        // The name is looked up only now, because the turtle may have gone since the request was
        // parked; then nothing happens.
        if (const TValue turtle = FindTurtle(request.Name))
            SetTurtleShown(turtle, true);
        break;
    }
}

void ShowOrHide(bool show, bool all)
{
    if (SceneBusy) {
        PendingSceneRequests.Park(show ? (all ? TSceneRequest::ShowAll : TSceneRequest::ShowTold)
                                       : (all ? TSceneRequest::HideAll : TSceneRequest::HideTold));
        return;
    }
    UpdateWorldIfResized();
    BeginSceneUpdate();
    const TValue first = all ? TurtleList : ToldTurtles();
    for (TValue t = first; t != Nil; t = all ? Turtle(t).Next : Turtle(t).NextTold) {
        if (show) {
            // Set before placing, because PlaceSprite marks an area only for a shown turtle.
            Turtle(t).Shown = 1;
            PlaceSprite(t);
        } else {
            // Must precede clearing Shown, because EraseSprite ignores hidden turtles.
            EraseSprite(t);
            Turtle(t).Shown = 0;
        }
    }
    FlushSceneUpdate();
}

}  // namespace

void AllocateDirtyRectList()
{
    Dirty.reserve(DirtyRectCapacity);
    Scratch = NewColourBitmap(TileSize, TileSize);
}

void BeginSceneUpdate()
{
    SceneBusy = true;
    // Requests still parked at this point are lost, which is why the flush takes them out before
    // running them.
    PendingSceneRequests.Clear();
    Dirty.clear();
    Threshold = StartThreshold;
}

void AddDirtyRect(const TPictureRect& rect)
{
    if (IsEmpty(rect) || rect.Right < DrawingArea.Left || rect.Left > DrawingArea.Right ||
        rect.Bottom < DrawingArea.Top || rect.Top > DrawingArea.Bottom)
        return;
    const TPictureRect r{std::max(rect.Left, DrawingArea.Left), std::max(rect.Top, DrawingArea.Top),
                         std::min(rect.Right, DrawingArea.Right), std::min(rect.Bottom, DrawingArea.Bottom)};
    const int old = Threshold;
    // Leaves 30 pixels of room for merging: a 150 by 40 rectangle raises the threshold from 128 to
    // 180.
    const int v = std::max(Width(r), Height(r)) + 30;
    if (v > Threshold)
        Threshold = v;
    if (Threshold > TileSize) {
        // A rectangle too big for one tile is cut up and does not raise the threshold. A width of
        // 600 gives pieces of 255, 255 and 90. The recursion ends only if TileSize is at least
        // 285, that is SplitSize plus the 30 above.
        Threshold = old;
        for (int top = r.Top; top <= r.Bottom; top += SplitSize)
            for (int left = r.Left; left <= r.Right; left += SplitSize)
                AddDirtyRect(
                    {left, top, std::min(left + SplitSize - 1, r.Right), std::min(top + SplitSize - 1, r.Bottom)});
        return;
    }
    size_t best = Dirty.size();
    int bestGrowth = 0;
    // Finds the listed rectangle whose edges would move least to take in the new one; on a tie the
    // newer entry wins. Beside a listed x range of 0..49, a new 60..99 on the same rows costs 50
    // and merges, as the span of 99 is below 128.
    for (size_t i = Dirty.size(); i-- > 0;) {
        const TPictureRect& listed = Dirty[i];
        const TPictureRect u = Union(listed, r);
        const int growth =
            (listed.Left - u.Left) + (listed.Top - u.Top) + (u.Right - listed.Right) + (u.Bottom - listed.Bottom);
        // No growth means the area is already covered.
        if (growth == 0)
            return;
        if (u.Right - u.Left < Threshold && u.Bottom - u.Top < Threshold &&
            (best == Dirty.size() || growth < bestGrowth)) {
            best = i;
            bestGrowth = growth;
        }
    }
    if (best != Dirty.size()) {
        Dirty[best] = Union(Dirty[best], r);
        return;
    }
    // A full list is composed at once to make room, so parts of the window image can change before
    // the flush.
    if (Dirty.size() == DirtyRectCapacity)
        ComposeListed();
    Dirty.push_back(r);
}

// Draws nothing itself: it marks the stored rectangle for recomposing. Call it before moving,
// hiding or reshaping the turtle, and make that change before the flush, or the sprite is drawn
// again in the same place.
void EraseSprite(TValue turtle)
{
    if (Turtle(turtle).Shown && PhaseCount(Turtle(turtle).Shape) > 0)
        AddDirtyRect(SpriteRectOf(turtle));
}

// Settles the phase, recomputes the sprite rectangle and marks it if the turtle is shown. It does
// not mark the old rectangle, so a moved turtle needs EraseSprite first.
void PlaceSprite(TValue turtle)
{
    const unsigned n = PhaseCount(Turtle(turtle).Shape);
    if (n == 0) {
        Turtle(turtle).Phase = 0;
        return;
    }
    if (Turtle(turtle).PhaseFixed) {
        const unsigned phase = Turtle(turtle).Phase;
        // Phase 0 becomes the last one, and a phase beyond the count wraps: with 4 phases, 6
        // becomes 2.
        if (phase == 0)
            Turtle(turtle).Phase = uint8_t(n);
        else if (phase > n)
            Turtle(turtle).Phase = uint8_t((phase - 1) % n + 1);
    } else if (n == 1) {
        Turtle(turtle).Phase = 1;
    } else {
        const long double h = NormalizeTurtleHeading(turtle);
        // The small addend lifts an exact half: with 4 phases, heading 45 gives 0.50001, rounds to
        // 1 and selects phase 2. Heading 350 gives about 3.89, hence 5, which wraps to 1 below.
        unsigned phase = unsigned(std::llrintl(h / 360 * n + 0.00001L)) + 1;  // the nearest, a half to even
        if (phase > n)
            phase -= n;
        Turtle(turtle).Phase = uint8_t(phase);
    }
    const TTurtle& t = Turtle(turtle);
    const TImagePhase& p = ImagePhase(PhaseOf(t.Shape, t.Phase));
    const int64_t left = PictureX(FromReal6(t.PosX)) - p.HotX;
    const int64_t top = PictureY(FromReal6(t.PosY)) - p.HotY;
    int64_t right = left + p.Width - 1, bottom = top + p.Height - 1;
    int64_t l = left, tp = top;
    // The stored rectangle is cut to the turtle's window. A sprite wholly outside it ends with
    // right below left or bottom below top, and AddDirtyRect ignores such a rectangle.
    if (t.WindowMode != 0) {
        const TRect window = WindowRectPixels(turtle);
        l = std::max<int64_t>(l, window.Left);
        tp = std::max<int64_t>(tp, window.Top);
        right = std::min<int64_t>(right, window.Right - 1);
        bottom = std::min<int64_t>(bottom, window.Bottom - 1);
    }
    TTurtle& w = Turtle(turtle);
    // Saturates instead of wrapping, so a turtle far to the right at 40000 is stored as 32767 and
    // not as a negative position.
    w.SpriteRect[0] = ClampToInt16(l);
    w.SpriteRect[1] = ClampToInt16(tp);
    w.SpriteRect[2] = ClampToInt16(right);
    w.SpriteRect[3] = ClampToInt16(bottom);
    if (w.Shown)
        AddDirtyRect(SpriteRectOf(turtle));
}

void FlushSceneUpdate()
{
    ComposeListed();
    // Cleared before the requests run, as otherwise they would only be parked again.
    SceneBusy = false;
    // Take returns a separate list and empties the queue, so a request that opens its own update
    // cannot wipe out those still waiting.
    for (const TParkedRequest& request : PendingSceneRequests.Take())
        RunRequest(request);
}

// Ends the update without composing. Parked requests are not run; they stay queued until they are
// taken or the next BeginSceneUpdate clears them.
void DropSceneUpdate()
{
    Dirty.clear();
    SceneBusy = false;
}

// The view is valid only until the list next changes.
std::span<const TPictureRect> DirtyRects() { return Dirty; }

int MergeThreshold() { return Threshold; }

bool RectsMeet(const TPictureRect& a, const TPictureRect& b)
{
    if (IsEmpty(b))
        return false;
    // Edges are inclusive, so rectangles sharing a single row or column of pixels do meet.
    return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

void RedrawTurtlesInRect(const TPictureRect& rect)
{
    if (SceneBusy) {
        // The queue cannot hold a rectangle, so the request widens to all sprites.
        PendingSceneRequests.Park(TSceneRequest::PlaceAll);
        return;
    }
    BeginSceneUpdate();
    // Marks the whole sprite rectangle, not just its overlap with rect.
    for (TValue t = TurtleList; t != Nil; t = Turtle(t).Next)
        if (Turtle(t).Shown && RectsMeet(SpriteRectOf(t), rect))
            AddDirtyRect(SpriteRectOf(t));
    FlushSceneUpdate();
}

void PlaceAllSprites()
{
    if (SceneBusy) {
        PendingSceneRequests.Park(TSceneRequest::PlaceAll);
        return;
    }
    BeginSceneUpdate();
    // Only the new rectangles are marked; an area that a sprite has left must be repainted by
    // other means.
    for (TValue t = TurtleList; t != Nil; t = Turtle(t).Next)
        PlaceSprite(t);
    FlushSceneUpdate();
}

void InvalidateAllTiles()
{
    if (SceneBusy) {
        PendingSceneRequests.Park(TSceneRequest::InvalidateAll);
        return;
    }
    BeginSceneUpdate();
    for (int top = DrawingArea.Top; top <= DrawingArea.Bottom; top += TileSize)
        for (int left = DrawingArea.Left; left <= DrawingArea.Right; left += TileSize) {
            // Tiles go straight into the list, because AddDirtyRect would split a full tile into
            // smaller pieces. The capacity check therefore has to be repeated here.
            if (Dirty.size() == DirtyRectCapacity)
                ComposeListed();
            Dirty.push_back({left, top, std::min(left + TileSize - 1, DrawingArea.Right),
                             std::min(top + TileSize - 1, DrawingArea.Bottom)});
        }
    FlushSceneUpdate();
}

void showturtle(bool all) { ShowOrHide(true, all); }

void hideturtle(bool all) { ShowOrHide(false, all); }

void ShowHideTurtles(bool show, bool all) { ShowOrHide(show, all); }

void SetTurtleShown(TValue turtle, bool shown)
{
    // Showing waits for the open update to end, while hiding joins it. The name is parked in place
    // of the turtle value.
    if (SceneBusy && shown) {
        PendingSceneRequests.Park(TSceneRequest::ShowNamed, TurtleName(turtle));
        return;
    }
    // Remembers whether this call opened the update, so that it never flushes one begun by a
    // caller.
    const bool open = !SceneBusy;
    if (open)
        BeginSceneUpdate();
    if (shown) {
        Turtle(turtle).Shown = 1;
        PlaceSprite(turtle);
    } else {
        EraseSprite(turtle);
        Turtle(turtle).Shown = 0;
    }
    if (open)
        FlushSceneUpdate();
}

}  // namespace kestrando
