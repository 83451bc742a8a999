#pragma once

// The table of graphics objects behind 16-bit handles: bitmaps, pens,
// brushes, fonts, palettes, cursors, icons and memory drawing contexts.
// Objects cost a share of a budget that stands in for the system's graphics
// memory, so creation can fail.

#include <QImage>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "platform/draw_context.h"
#include "platform/draw_types.h"
#include "platform/raster_font.h"

namespace kestrando {

enum class TObjectKind : uint8_t { Bitmap, Pen, Brush, Font, Palette, Cursor, Icon, Context };

// A cursor or icon: the AND plane (mono) and the XOR plane (mono for a
// cursor, colour for an icon).
struct TCursorShape {
    int HotX = 0;
    int HotY = 0;
    QImage AndPlane;
    QImage XorPlane;
};

class TGraphicsObjects {
public:
    static constexpr size_t DefaultBudget = size_t(256) << 20;
    static constexpr size_t MaxObjects = 0xFFFF;

    TGraphicsObjects();
    ~TGraphicsObjects();

    void SetBudget(size_t bytes) { FBudget = bytes; }
    size_t Budget() const { return FBudget; }
    size_t Used() const { return FUsed; }
    size_t Count() const { return FCount; }
    // True when an object of bytes would fit the budget now.
    bool CanHold(size_t bytes) const { return FCount < MaxObjects && bytes <= FBudget - std::min(FUsed, FBudget); }
    // The free share of the budget in percent.
    unsigned FreePercent() const;

    // Each gives 0 when the budget or the handles are used up.
    THandle CreateBitmap(QImage image);
    THandle CreatePen(const TPen& pen);
    THandle CreateBrush(const TBrush& brush);
    THandle CreateFont(const TFont& font);
    THandle CreatePalette(std::vector<TPaletteEntry> entries);
    THandle CreateCursor(TCursorShape shape);
    THandle CreateIcon(TCursorShape shape);
    // A memory context holding a 1 x 1 mono bitmap of its own.
    THandle CreateContext();

    // False for a handle that names nothing and for a bitmap selected into a
    // context; deleting a context gives back the bitmap selected into it.
    bool Delete(THandle handle);

    std::optional<TObjectKind> KindOf(THandle handle) const;
    QImage* Bitmap(THandle handle);
    const TPen* Pen(THandle handle) const;
    const TBrush* Brush(THandle handle) const;
    const TFont* Font(THandle handle) const;
    const std::vector<TPaletteEntry>* Palette(THandle handle) const;
    const TCursorShape* Cursor(THandle handle) const;
    TDrawContext* Context(THandle handle);

    // Puts a bitmap, pen, brush, font or palette into dc; the answer is the
    // handle it replaces (0 for the context's own first bitmap, and for a
    // handle that cannot be selected, which changes nothing).
    THandle Select(TDrawContext& dc, THandle object);

private:
    struct TObject;
    THandle Add(std::unique_ptr<TObject> object);
    TObject* Find(THandle handle) const;

    std::vector<std::unique_ptr<TObject>> FSlots;  // slot n - 1 holds handle n
    std::deque<THandle> FFree;                     // freed handles, the oldest reused first
    size_t FBudget = DefaultBudget;
    size_t FUsed = 0;
    size_t FCount = 0;
};

// The one table. Made on first use; it makes the heap delete the bitmaps of
// unreachable image phases through it.
TGraphicsObjects& GraphicsObjects();

inline bool DeleteObject(THandle handle) { return GraphicsObjects().Delete(handle); }
inline THandle SelectObject(TDrawContext& dc, THandle handle) { return GraphicsObjects().Select(dc, handle); }

}  // namespace kestrando
