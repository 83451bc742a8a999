/*
 * Runs the primitives that capture, measure, load and save images, turning Logo values into phase
 * bitmaps and back. Handlers at the end unpack the dispatcher's arguments and call the public
 * functions, which check their inputs, set ErrorCode and return early on a bad one, and otherwise
 * build new images through TImageBuilder or MakeOnePhaseImage. ImageFileName is the shared state:
 * loadimage and saveimage leave their file name in it, and a later "*" reads it back, while the
 * bitmap and cursor functions restore it when they return. InstallImagePrimitives must run before
 * the dispatcher can reach any of this.
 */
#include "graphics/images/image_primitives.h"

#include <cmath>
#include <string>

#include "graphics/graph_window.h"
#include "graphics/images/image_commands.h"
#include "graphics/images/image_cursor.h"
#include "graphics/images/image_files.h"
#include "graphics/images/image_values.h"
#include "graphics/images/phase_bitmaps.h"
#include "graphics/turtle_dispatch.h"
#include "graphics/turtle_graphics.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_shape.h"
#include "graphics/world_extents.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/io/clipboard_bridge.h"
#include "interpreter/io/folders.h"
#include "interpreter/primitives/word_list_primitives.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/real6.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/core_dispatch.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/workspace/logo_options.h"
#include "native/file_access.h"
#include "native/file_names.h"
#include "platform/bitmap_operations.h"
#include "platform/graphics_objects.h"
#include "texts/clipboard_name.h"
#include "windows/busy_cursor.h"

namespace kestrando {

namespace {

constexpr uint16_t OutOfMemory = 9;
constexpr uint16_t ValueOutOfRange = 6;
constexpr uint16_t NoSuchPhase = 1282;
// Besides a rectangle that is too large or off the drawing area, this code also reports a
// misplaced phase number in the input of sethotspot.
constexpr uint16_t BadRectangle = 3074;
constexpr uint16_t SaveNotAllowed = 809;
constexpr uint16_t TooFewInputs = 7;
constexpr uint16_t NotTwoItems = 4354;
// Bounds each side before the sides are added, so left + right + 1 is at most 20001 and cannot
// overflow.
constexpr uint16_t GetImageLimit = 10000;
// MakePhase stores hot spots as int16_t, so a wider limit here would let values wrap there.
constexpr int HotSpotLimit = 32767;
constexpr unsigned MaxRangeFirst = 32000;

// Builds the list [x y] from its tail forwards. Each new value is held in a LocalRoot because the
// next allocation may collect anything that is not reachable.
TValue IntegerPair(int x, int y)
{
    LocalRoot second = LongintToAtom(y);
    LocalRoot tail = Cons(0, second, Nil);
    LocalRoot first = LongintToAtom(x);
    return Cons(0, first, tail);
}

std::string WordText(TValue word)
{
    std::string text;
    text = getstring(word);
    return text;
}

// The name "*": ImageFileName without its extension; for a bitmap also
// without the image folder, as file errors name it.
std::string StarName(bool image)
{
    std::string name = ImageFileName;
    // A .TMP name is returned whole, because without its extension it would no longer name the
    // same file.
    if (image && HasExtension(name, ".TMP"))
        return name;
    // The length test requires at least one character after the separator, so a name that is just
    // the folder is left alone.
    if (!image && name.size() > ImageFolder.size() + 1 && name.starts_with(ImageFolder) &&
        name[ImageFolder.size()] == '\\')
        name.erase(0, ImageFolder.size() + 1);
    const size_t dot = name.rfind('.');
    const size_t slash = name.rfind('\\');
    // Only a dot after the last backslash starts an extension: "a.b\cat" stays as it is, while
    // "a.b\cat.lgw" becomes "a.b\cat".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        name.erase(dot);
    return name;
}

}  // namespace

// Captures the page around the told turtle. The four numbers are distances from the turtle's pixel
// to the left, up, right and down, and the pixel itself adds one: [10 5 10 5] gives 21 x 11
// pixels. A negative distance moves that edge past the turtle, so left -5 with right 10 gives 6
// columns that start 5 pixels to its right.
TValue getimage(TValue rectangle)
{
    if (CheckFourItems(rectangle))
        return Nil;
    // Keeps the input reachable, as it becomes the error datum when the rectangle is refused
    // further down.
    LocalRoot held(rectangle);
    int sides[4];
    const std::vector<TValue> items = ListItems(rectangle, 4);
    for (size_t k = 0; k < 4; ++k) {
        sides[k] = ValueToIntegerInRange(items[k], -GetImageLimit, GetImageLimit);
        if (ErrorCode != 0)
            return Nil;
    }
    const int left = sides[0], up = sides[1], right = sides[2], down = sides[3];
    const int width = left + right + 1, height = up + down + 1;
    if (width < 1 || width > MaxPhaseSide || width > WorldExtents.Width || height < 1 || height > MaxPhaseSide ||
        height > WorldExtents.Height) {
        FailWith(BadRectangle, held);
        return Nil;
    }
    TValue turtle;
    if (!RequireToldTurtles(turtle))
        return Nil;
    const int px = PageOrigin.X + int(RoundToPixel(FromReal6(Turtle(turtle).PosX)));
    // Turtle y grows upwards and pixel y downwards, hence the minus sign.
    const int py = PageOrigin.Y - int(RoundToPixel(FromReal6(Turtle(turtle).PosY)));
    TRect box{px - left, py - up, px - left + width, py - up + height};
    // DrawingArea has inclusive edges while TRect excludes its right and bottom, so one is added
    // to each.
    const TRect area{DrawingArea.Left, DrawingArea.Top, DrawingArea.Right + 1, DrawingArea.Bottom + 1};
    // The box must lie wholly inside the drawing area; a partly visible one is an error and is not
    // clipped.
    if (box.Intersected(area) != box) {
        FailWith(BadRectangle, held);
        return Nil;
    }
    // With a window mode set, the box is clipped to the turtle's window instead, and only an empty
    // remainder is an error.
    if (Turtle(turtle).WindowMode != 0) {
        box = box.Intersected(WindowRectPixels(turtle));
        if (box.IsEmpty()) {
            FailWith(BadRectangle, held);
            return Nil;
        }
    }
    TGraphWindow* window = CurrentGraphWindow();
    // CapturePicture takes inclusive corners, so the exclusive right and bottom go back by one.
    // Having no window gives a zero Colour and so ends in the same error as a failed capture.
    const TCapturedBitmaps captured =
        window ? window->CapturePicture(box.Left, box.Top, box.Right - 1, box.Bottom - 1, ImageMode)
               : TCapturedBitmaps{};
    if (captured.Colour == 0) {
        FailWith(OutOfMemory);
        return Nil;
    }
    return MakeOnePhaseImage({captured.Colour, captured.Mask, left, up, box.Width(), box.Height()});
}

// Returns a new image with changed hot spots; the input image keeps its own. Two leading numbers,
// as in [3 4], set phase 1. Otherwise the list holds pairs for successive phases, and a number
// before a pair chooses its phase: with three phases, [[1 2] 3 [4 5]] sets phase 1 to 1,2 and
// phase 3 to 4,5, and phase 2 keeps its spot.
TValue sethotspot(TValue image, TValue spots)
{
    if (CheckArray(image))
        return Nil;
    // An empty list asks for no change, so the same image comes back without copying bitmaps.
    if (IsEmptyList(spots))
        return image;
    if (CheckList(spots))
        return Nil;
    const unsigned n = PhaseCount(image);
    if (n == 0)
        return image;
    LocalRoot source(image), list(spots);
    // Starts from the present hot spots, so phases the list does not mention keep theirs.
    std::vector<std::pair<int, int>> hot(n);
    for (unsigned k = 0; k < n; ++k) {
        const TPhaseData p = PhaseData(PhaseOf(source, k + 1));
        hot[k] = {p.HotX, p.HotY};
    }
    const std::vector<TValue> items = ListItems(list);
    const auto coordinate = [](TValue v) { return ValueToIntegerInRange(v, -HotSpotLimit, HotSpotLimit); };
    // Both items must be non-lists: [2 [5 6]] is a phase number and its pair, not two coordinates.
    // Items after the first two are ignored in this form.
    if (items.size() >= 2 && !IsList(items[0]) && !IsList(items[1])) {
        const int x = coordinate(items[0]);
        const int y = coordinate(items[1]);
        if (ErrorCode != 0)
            return Nil;
        hot[0] = {x, y};
    } else {
        // j is the phase, counted from 1, that the next pair applies to. numbered is true while a
        // phase number still waits for its pair.
        unsigned j = 1;
        bool numbered = false;
        for (const TValue item : items) {
            if (IsList(item)) {
                if (CheckTwoItems(item))
                    return Nil;
                // Reached when pairs run past the last phase, for instance three pairs for a
                // two-phase image, or a further pair after one for phase n.
                if (j > n) {
                    FailWith(NoSuchPhase, list);
                    return Nil;
                }
                const std::vector<TValue> pair = ListItems(item, 2);
                const int x = coordinate(pair[0]);
                const int y = coordinate(pair[1]);
                if (ErrorCode != 0)
                    return Nil;
                hot[j - 1] = {x, y};
                ++j;
                numbered = false;
            } else {
                // Two phase numbers in a row leave the first without a pair.
                if (numbered) {
                    FailWith(BadRectangle, list);
                    return Nil;
                }
                j = unsigned(ValueToIntegerInRange(item, 1, int32_t(n)));
                if (ErrorCode != 0)
                    return Nil;
                numbered = true;
            }
        }
        // A number at the very end has no pair either, so a lone [5] fails here or on the range
        // check above.
        if (numbered) {
            FailWith(BadRectangle, list);
            return Nil;
        }
    }
    // Building starts only once the whole list has been accepted, so a bad item costs no bitmap
    // copies.
    TImageBuilder builder;
    for (unsigned k = 0; k < n; ++k) {
        TPhaseData copy;
        // Each phase holder owns its bitmaps and they are deleted with it, so the new phases need
        // copies; sharing handles would leave one image pointing at bitmaps deleted with the
        // other.
        if (!CopyPhaseBitmaps(PhaseData(PhaseOf(source, k + 1)), copy)) {
            FailWith(BitmapRefused);
            return Nil;
        }
        copy.HotX = hot[k].first;
        copy.HotY = hot[k].second;
        builder.Add(copy);
    }
    return builder.Finish();
}

// Lists the hot spot of every phase as [x y] pairs, phase 1 first. The result is always a list of
// pairs, even for one phase, and an empty list for an image without phases.
TValue hotspot(TValue image)
{
    if (CheckArray(image))
        return Nil;
    LocalRoot source(image);
    LocalRoot list = Nil;
    // Runs from the last phase down because Cons adds at the front. With no phases k starts at 0
    // and the body is skipped, so the unsigned counter never goes below zero.
    for (unsigned k = PhaseCount(image); k >= 1; --k) {
        const TPhaseData p = PhaseData(PhaseOf(source, k));
        LocalRoot pair = IntegerPair(p.HotX, p.HotY);
        list = Cons(0, pair, list);
    }
    return NilToEmptyList(list);
}

// Reports the width and height of phase 1 only, as later phases may differ in size; an image
// without phases gives [0 0].
TValue imagesize(TValue image)
{
    if (CheckArray(image))
        return Nil;
    if (PhaseCount(image) == 0)
        return IntegerPair(0, 0);
    const TPhaseData p = PhaseData(PhaseOf(image, 1));
    return IntegerPair(p.Width, p.Height);
}

// Writes phase 1 of an image to a bitmap file or the clipboard; other phases are not saved. A
// plain name is completed with the picture folder and .bmp, while a clipboard name must stay
// unchanged to be recognised.
void savebitmap(TValue name, TValue image)
{
    if (CheckNonEmptyWord(name))
        return;
    if (SaveAllowed == 0) {
        FailWith(SaveNotAllowed);
        return;
    }
    // Restores the former name on every return, so saving a bitmap does not change what "*" means.
    // It ends after ReportFileError has run, which needs the bitmap's name still in place.
    TImageFileNameKeeper keeper;
    ImageFileName = WordText(name);
    if (!IsClipboardName(ImageFileName))
        ExpandFileName(ImageFileName, *PictureFolder, ".bmp");
    if (CheckArray(image))
        return;
    if (PhaseCount(image) == 0) {
        FailWith(6146, image);
        return;
    }
    TBusyScope busy;
    if (!SavePhaseBitmap(ImageFileName, PhaseData(PhaseOf(image, 1))))
        ReportFileError(ImageWriteError);
}

// Reads a bitmap as a one-phase image. "*" stands for the current image's name without folder and
// extension, so after "cat.lgw" in the image folder it looks for "cat.bmp" in the picture folder.
TValue loadbitmap(TValue name)
{
    if (CheckNonEmptyWord(name))
        return Nil;
    TImageFileNameKeeper keeper;
    std::string text = WordText(name);
    if (text == "*")
        text = StarName(false);
    if (!IsClipboardName(text))
        ExpandFileName(text, *PictureFolder, ".bmp");
    ImageFileName = text;
    TBusyScope busy;
    TPhaseData phase;
    if (!LoadBitmapPhase(ImageFileName, phase)) {
        ReportFileError(ImageReadError);
        return Nil;
    }
    // Each side is limited separately, so 510 x 100 becomes 255 x 100 and the proportions are not
    // kept.
    if (phase.Width > MaxPhaseSide || phase.Height > MaxPhaseSide) {
        THandle bitmap = phase.Colour;
        phase.Width = std::min(phase.Width, MaxPhaseSide);
        phase.Height = std::min(phase.Height, MaxPhaseSide);
        ResizeBitmap(bitmap, phase.Width, phase.Height);
        // ResizeBitmap reports success by changing the handle it was given. An unchanged handle
        // means it failed, and the loaded bitmap is deleted here because no phase holder owns it
        // yet.
        if (bitmap == phase.Colour) {
            DeleteObject(bitmap);
            FailWith(BitmapRefused);
            return Nil;
        }
        phase.Colour = bitmap;
    }
    return MakeOnePhaseImage(phase);
}

namespace {

// One range of loadimage: first (from 1) and count; false with the error set.
bool ReadRange(TValue range, unsigned& first, unsigned& count)
{
    // Defaults for missing items: an empty range reads from phase 1 up to the image limit, and [3]
    // reads from phase 3 on.
    first = 1;
    count = MaxImagePhases;
    const std::vector<TValue> items = ListItems(range, 2);
    if (!items.empty())
        first = unsigned(ValueToIntegerInRange(items[0], 1, MaxRangeFirst));
    if (items.size() > 1)
        count = unsigned(ValueToIntegerInRange(items[1], 0, MaxImagePhases));
    // Both conversions report through ErrorCode, so this one test covers them.
    return ErrorCode == 0;
}

// Reads one range into an image. Phases count from 1 in Logo and from 0 in ReadImagePhases, so [3
// 2] becomes a call with 2 and 2.
TValue ReadOneRange(TValue range)
{
    unsigned first, count;
    if (!ReadRange(range, first, count))
        return Nil;
    TBusyScope busy;
    return ReadImagePhases(first - 1, count);
}

}  // namespace

// Loads phases of an image file. A flat or empty range such as [3 2] gives one image; a list of
// ranges such as [[1 2] [5 1]] reads each in turn and joins the results into one image in that
// order. ImageFileName is not restored afterwards, which is what lets a later "*" mean this file.
TValue loadimage(TValue name, TValue range)
{
    if (CheckNonEmptyWord(name))
        return Nil;
    const std::string text = getstring(name);
    const std::string file = text == "*" ? StarName(true) : text;
    ImageFileName = file;
    if (CheckList(range))
        return Nil;
    if (IsEmptyList(range) || !IsList(Cell(range).First))
        return ReadOneRange(range);
    LocalRoot pieces = Nil;  // the last piece first
    unsigned n = 0;
    for (LocalRoot cell = range; TValue(cell) != Nil; cell = Cell(cell).Rest) {
        if (CheckList(Cell(cell).First))
            return Nil;
        // Each range starts from the same name, whatever the previous read left in ImageFileName.
        ImageFileName = file;
        LocalRoot image = ReadOneRange(Cell(cell).First);
        // An error in any range drops the pieces read so far.
        if (ErrorCode != 0)
            return Nil;
        pieces = Cons(0, image, pieces);
        ++n;
    }
    // JoinWords asks for piece k counted from 0, but pieces runs backwards, so piece k is n - 1 -
    // k steps from its head: with three pieces, k = 0 walks two steps to the last cell.
    return JoinWords(n, [&](unsigned k) {
        TValue cell = pieces;
        for (unsigned j = n - 1; j > k; --j)
            cell = Cell(cell).Rest;
        return Cell(cell).First;
    });
}

// Saves the phases of one or more images to a single file. The first input is the file name, or a
// list of the name and a comment, and the rest are the images. For a clipboard name the file is
// only an intermediate, copied to the clipboard and then erased.
void saveimage(unsigned count)
{
    // The values are put in a rooted list before any is popped, so they stay reachable once off
    // the stack. The deepest one ends at the head and is the name.
    LocalRoot held = Nil;
    for (unsigned k = 0; k < count; ++k)
        held = Cons(0, PeekValue(k), held);
    // Popping comes before every check, so the stack is left balanced on the error returns too.
    for (unsigned k = 0; k < count; ++k)
        PopValue();
    if (SaveAllowed == 0) {
        FailWith(SaveNotAllowed);
        return;
    }
    if (count < 2) {
        FailWith(TooFewInputs);
        return;
    }
    // Cleared first so that a comment from an earlier file is not written into this one.
    LgwComment.clear();
    TValue name = Cell(held).First;
    if (IsList(name)) {
        const std::vector<TValue> parts = ListItems(name);
        if (parts.size() != 2) {
            FailWith(NotTwoItems, name);
            return;
        }
        if (CheckNonEmptyWord(parts[1]))
            return;
        LgwComment = WordText(parts[1]).substr(0, LgwCommentLength);
        name = parts[0];
    }
    if (CheckNonEmptyWord(name))
        return;
    ImageFileName = WordText(name);
    const bool clipboard = IsClipboardName(ImageFileName);
    std::string target = ImageFileName;
    ResolveFileName(target, ImageFolder, ".lgw", ImageTempPrefix, 0);
    if (ErrorCode != 0)
        return;
    // For the clipboard, target is a different, temporary file, and ImageFileName keeps the
    // clipboard name for error reports.
    if (!clipboard)
        ImageFileName = target;
    // All images are checked before the writer exists, so a wrong input does not leave a
    // half-written file.
    for (TValue cell = Cell(held).Rest; cell != Nil; cell = Cell(cell).Rest)
        if (CheckArray(Cell(cell).First)) {
            if (clipboard)
                EraseFileByName(target);
            return;
        }
    TBusyScope busy;
    const std::string shown = ImageFileName;
    // ImageFileName must name the real target while writing, and goes back to the name the user
    // knows before an error is reported.
    ImageFileName = target;
    TImageFileWriter writer;
    bool written = true;
    for (TValue cell = Cell(held).Rest; cell != Nil && written; cell = Cell(cell).Rest)
        written = writer.WriteImagePhases(Cell(cell).First);
    if (written)
        written = writer.Finish(LgwComment);
    ImageFileName = shown;
    if (ErrorCode != 0)
        ReportFileError(ErrorCode);
    if (clipboard) {
        // Only a complete file with at least one phase reaches the clipboard; the temporary file
        // is erased either way.
        if (written && writer.Phases() != 0)
            FileToClipboard(target, LgwClipboardFormat, true);
        EraseFileByName(target);
    }
}

// Chooses the cursor by the kind of input: an empty list means cursor 0, an array is used as the
// image itself, a number from 0 to 15 selects a cursor, and any other word is an image file.
// Numbers are tested before file names, so a file whose name is a number cannot be chosen this
// way.
void setmousecursor(TValue shape)
{
    if (IsEmptyList(shape)) {
        SetMouseCursorNumber(0);
        return;
    }
    if (IsArray(shape)) {
        SetMouseCursorImage(shape);
        return;
    }
    if (CheckWord(shape))
        return;
    if (IsNumber(shape)) {
        const int n = ValueToIntegerInRange(shape, 0, 15);
        if (ErrorCode == 0)
            SetMouseCursorNumber(n);
        return;
    }
    TImageFileNameKeeper keeper;
    ImageFileName = WordText(shape);
    TBusyScope busy;
    // At most the first two phases are read from the file.
    LocalRoot image = ReadImagePhases(0, 2);
    if (ErrorCode == 0)
        SetMouseCursorImage(image);
}

namespace {

TValue GetImageHandler(TTurtleArguments& a) { return getimage(a.Values[0]); }
TValue SetHotSpotHandler(TTurtleArguments& a) { return sethotspot(a.Values[0], a.Values[1]); }
TValue HotSpotHandler(TTurtleArguments& a) { return hotspot(a.Values[0]); }
TValue ImageSizeHandler(TTurtleArguments& a) { return imagesize(a.Values[0]); }
TValue LoadBitmapHandler(TTurtleArguments& a) { return loadbitmap(a.Values[0]); }
TValue LoadImageHandler(TTurtleArguments& a) { return loadimage(a.Values[0], a.Values[1]); }

TValue SaveBitmapHandler(TTurtleArguments& a)
{
    savebitmap(a.Values[0], a.Values[1]);
    return Nil;
}

TValue SaveImageHandler(TTurtleArguments& a)
{
    // Passes only the count, because saveimage takes its inputs from the value stack itself and
    // pops them; it is therefore registered with Own.
    saveimage(a.Count);
    return Nil;
}

TValue SetMouseCursorHandler(TTurtleArguments& a)
{
    setmousecursor(a.Values[0]);
    return Nil;
}

}  // namespace

void InstallImagePrimitives()
{
    using enum TTurtleInputs;
    using Code = TPrimitiveCode;
    SetTurtleHandler(CodeOf(Code::GetImage), Value, GetImageHandler);
    SetTurtleHandler(CodeOf(Code::SetHotSpot), TwoValues, SetHotSpotHandler);
    SetTurtleHandler(CodeOf(Code::HotSpot), Value, HotSpotHandler);
    SetTurtleHandler(CodeOf(Code::ImageSize), Value, ImageSizeHandler);
    SetTurtleHandler(CodeOf(Code::SaveBitmap), TwoValues, SaveBitmapHandler);
    SetTurtleHandler(CodeOf(Code::LoadBitmap), Value, LoadBitmapHandler);
    SetTurtleHandler(CodeOf(Code::LoadImage), TwoValues, LoadImageHandler);
    SetTurtleHandler(CodeOf(Code::SaveImage), Own, SaveImageHandler);
    SetTurtleHandler(CodeOf(Code::SetMouseCursor), Value, SetMouseCursorHandler);
    SetCoreHandler(CodeOf(Code::Image), ImagePrimitive);
    // Lets code elsewhere load a whole image by name through the hook. ImageFileName keeps the new
    // name afterwards, as it does with loadimage.
    ImageFileLoader = [](std::string_view name) {
        ImageFileName = name;
        TBusyScope busy;
        return ReadImagePhases(0, MaxImagePhases);
    };
    ResetImageCommandState();
}

}  // namespace kestrando
