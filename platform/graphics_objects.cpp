/*
 * Keeps graphics objects in a table of slots, where a handle is the slot index plus one, and
 * charges the cost of each to a common budget. The Create functions wrap a value with its kind and
 * cost and pass it to Add, which assigns the handle; later calls reach the object through Find.
 * Select ties objects to a drawing context: bitmaps are drawn on in place and counted while
 * selected, whereas pens, brushes and fonts are copied in. Delete undoes Add, but refuses a bitmap
 * that a context still holds.
 */
#include "platform/graphics_objects.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "platform/raster_target.h"

namespace kestrando {

namespace {

constexpr size_t SmallObjectCost = 64;
constexpr size_t ContextCost = 1024;

size_t ImageCost(const QImage& image) { return size_t(image.sizeInBytes()); }

}  // namespace

// Lives on the heap, owned by its slot, so pointers into Value stay good when FSlots grows;
// contexts rely on this for their target images. Cursors and icons both store a TCursorShape, so
// only Kind tells them apart.
struct TGraphicsObjects::TObject {
    struct TContextRecord {
        // The target until a bitmap is selected. It has no handle, so Selected.Bitmap is 0 during
        // that time.
        QImage OwnBitmap = NewMonoBitmap(1, 1);
        std::unique_ptr<TDrawContext> Context;
    };

    TObjectKind Kind;
    // Set at creation and subtracted unchanged by Delete, which keeps FUsed equal to the sum over
    // live objects.
    size_t Cost;
    int SelectedIn = 0;  // contexts that hold this bitmap
    std::variant<QImage, TPen, TBrush, TFont, std::vector<TPaletteEntry>, TCursorShape, TContextRecord> Value;
};

// Constructor and destructor are defined here because destroying a unique_ptr to TObject needs the
// complete type.
TGraphicsObjects::TGraphicsObjects() = default;
TGraphicsObjects::~TGraphicsObjects() = default;

unsigned TGraphicsObjects::FreePercent() const
{
    // Guards the division by a zero budget and keeps the subtraction below from going under zero.
    if (FBudget == 0 || FUsed >= FBudget)
        return 0;
    const unsigned byBudget = unsigned((FBudget - FUsed) * 100 / FBudget);
    const unsigned byHandles = unsigned((MaxObjects - FCount) * 100 / MaxObjects);
    // The scarcer resource decides: with 400 of 1000 bytes used and 30 percent of the handles
    // left, 60 and 30 give 30.
    return std::min(byBudget, byHandles);
}

THandle TGraphicsObjects::Add(std::unique_ptr<TObject> object)
{
    // On refusal the object is destroyed with the parameter, so callers have nothing to free.
    if (!CanHold(object->Cost))
        return 0;
    THandle handle;
    if (!FFree.empty()) {
        // Delete appends at the back, so the handle freed longest ago is reused first, which puts
        // off the moment a stale handle names a new object.
        handle = FFree.front();
        FFree.pop_front();
    } else {
        FSlots.emplace_back();
        // Taken after the slot is added, so the first object gets handle 1 and 0 stays free to
        // mean none.
        handle = THandle(FSlots.size());
    }
    FUsed += object->Cost;
    ++FCount;
    FSlots[handle - 1] = std::move(object);
    return handle;
}

TGraphicsObjects::TObject* TGraphicsObjects::Find(THandle handle) const
{
    if (handle == 0 || handle > FSlots.size())
        return nullptr;
    // A freed slot holds a null pointer, so a deleted handle gives null until Add reuses it.
    return FSlots[handle - 1].get();
}

THandle TGraphicsObjects::CreateBitmap(QImage image)
{
    if (image.isNull())
        return 0;
    // Must be read before the image is moved away below.
    const size_t cost = ImageCost(image);
    return Add(std::make_unique<TObject>(TObject{TObjectKind::Bitmap, cost, 0, std::move(image)}));
}

THandle TGraphicsObjects::CreatePen(const TPen& pen)
{
    return Add(std::make_unique<TObject>(TObject{TObjectKind::Pen, SmallObjectCost, 0, pen}));
}

THandle TGraphicsObjects::CreateBrush(const TBrush& brush)
{
    return Add(std::make_unique<TObject>(TObject{TObjectKind::Brush, SmallObjectCost, 0, brush}));
}

THandle TGraphicsObjects::CreateFont(const TFont& font)
{
    return Add(std::make_unique<TObject>(TObject{TObjectKind::Font, SmallObjectCost, 0, font}));
}

THandle TGraphicsObjects::CreatePalette(std::vector<TPaletteEntry> entries)
{
    const size_t cost = SmallObjectCost + entries.size() * sizeof(TPaletteEntry);
    return Add(std::make_unique<TObject>(TObject{TObjectKind::Palette, cost, 0, std::move(entries)}));
}

THandle TGraphicsObjects::CreateCursor(TCursorShape shape)
{
    const size_t cost = SmallObjectCost + ImageCost(shape.AndPlane) + ImageCost(shape.XorPlane);
    return Add(std::make_unique<TObject>(TObject{TObjectKind::Cursor, cost, 0, std::move(shape)}));
}

THandle TGraphicsObjects::CreateIcon(TCursorShape shape)
{
    const size_t cost = SmallObjectCost + ImageCost(shape.AndPlane) + ImageCost(shape.XorPlane);
    return Add(std::make_unique<TObject>(TObject{TObjectKind::Icon, cost, 0, std::move(shape)}));
}

THandle TGraphicsObjects::CreateContext()
{
    auto object = std::make_unique<TObject>(TObject{TObjectKind::Context, ContextCost, 0, TObject::TContextRecord{}});
    auto& record = std::get<TObject::TContextRecord>(object->Value);
    // The context keeps a pointer to OwnBitmap, so it is made only once the record sits in its
    // final heap object; the move into Add passes on the unique_ptr and leaves the record in
    // place.
    record.Context = std::make_unique<TDrawContext>(&record.OwnBitmap);
    return Add(std::move(object));
}

bool TGraphicsObjects::Delete(THandle handle)
{
    TObject* object = Find(handle);
    // Select raises SelectedIn for bitmaps only. Pens, brushes and fonts can be deleted while
    // selected, because the context draws with its own copies.
    if (!object || object->SelectedIn > 0)
        return false;
    if (object->Kind == TObjectKind::Context) {
        const THandle bitmap = std::get<TObject::TContextRecord>(object->Value).Context->Selected.Bitmap;
        // Without this the bitmap could not be deleted once its context is gone. Find gives null
        // when none was selected.
        if (TObject* held = Find(bitmap))
            --held->SelectedIn;
    }
    FUsed -= object->Cost;
    --FCount;
    FSlots[handle - 1].reset();
    FFree.push_back(handle);
    return true;
}

std::optional<TObjectKind> TGraphicsObjects::KindOf(THandle handle) const
{
    if (const TObject* object = Find(handle))
        return object->Kind;
    return std::nullopt;
}

QImage* TGraphicsObjects::Bitmap(THandle handle)
{
    TObject* object = Find(handle);
    // A handle of another kind gives null, just like an unknown one; the other typed lookups work
    // the same way. The pointer is good until the object is deleted.
    return object ? std::get_if<QImage>(&object->Value) : nullptr;
}

const TPen* TGraphicsObjects::Pen(THandle handle) const
{
    const TObject* object = Find(handle);
    return object ? std::get_if<TPen>(&object->Value) : nullptr;
}

const TBrush* TGraphicsObjects::Brush(THandle handle) const
{
    const TObject* object = Find(handle);
    return object ? std::get_if<TBrush>(&object->Value) : nullptr;
}

const TFont* TGraphicsObjects::Font(THandle handle) const
{
    const TObject* object = Find(handle);
    return object ? std::get_if<TFont>(&object->Value) : nullptr;
}

const std::vector<TPaletteEntry>* TGraphicsObjects::Palette(THandle handle) const
{
    const TObject* object = Find(handle);
    return object ? std::get_if<std::vector<TPaletteEntry>>(&object->Value) : nullptr;
}

// Answers for icons as well as cursors, since both hold the same type; KindOf tells which it is.
const TCursorShape* TGraphicsObjects::Cursor(THandle handle) const
{
    const TObject* object = Find(handle);
    return object ? std::get_if<TCursorShape>(&object->Value) : nullptr;
}

TDrawContext* TGraphicsObjects::Context(THandle handle)
{
    TObject* object = Find(handle);
    if (!object)
        return nullptr;
    auto* record = std::get_if<TObject::TContextRecord>(&object->Value);
    return record ? record->Context.get() : nullptr;
}

// Gives the handle replaced. 0 comes back for an unknown handle or a kind that cannot be selected,
// but also when nothing of that kind was selected before, so it does not by itself mean failure.
THandle TGraphicsObjects::Select(TDrawContext& dc, THandle handle)
{
    TObject* object = Find(handle);
    if (!object)
        return 0;
    THandle previous = 0;
    switch (object->Kind) {
    case TObjectKind::Bitmap:
        previous = dc.Selected.Bitmap;
        // Releasing the old bitmap before counting the new one keeps the count right when the same
        // bitmap is selected again: 1, 0, 1.
        if (TObject* old = Find(previous))
            --old->SelectedIn;
        ++object->SelectedIn;
        dc.Selected.Bitmap = handle;
        // The context draws straight into the table's image; the count raised above stops Delete
        // from freeing it meanwhile.
        dc.SetTarget(&std::get<QImage>(object->Value));
        break;
    case TObjectKind::Pen:
        previous = std::exchange(dc.Selected.Pen, handle);
        dc.SetPen(std::get<TPen>(object->Value));
        break;
    case TObjectKind::Brush:
        previous = std::exchange(dc.Selected.Brush, handle);
        dc.SetBrush(std::get<TBrush>(object->Value));
        break;
    case TObjectKind::Font:
        previous = std::exchange(dc.Selected.Font, handle);
        dc.SetFont(std::get<TFont>(object->Value));
        break;
    case TObjectKind::Palette:
        // Only the handle is noted; no drawing state of the context changes.
        previous = std::exchange(dc.Selected.Palette, handle);
        break;
    case TObjectKind::Cursor:
    case TObjectKind::Icon:
    case TObjectKind::Context:
        break;
    }
    return previous;
}

TGraphicsObjects& GraphicsObjects()
{
    // Built on the first call; every caller shares this one table and its budget.
    static TGraphicsObjects table;
    return table;
}

}  // namespace kestrando
