/*
 * Turns a box turtle and its symbol's value into a one-phase image. The value is laid out as text
 * and measured, then drawn with background, frame and title; a transparent box also gets a mask,
 * and a slider's knob is pasted on last. Rendering has side effects: it writes the shown size and
 * knob offsets into the turtle, and it may replace a slider's value with the clamped integer. The
 * text lies in the shared print buffer, so nothing may print between layout and drawing.
 */
#include "graphics/boxes/box_rendering.h"

#include <algorithm>
#include <string>

#include "graphics/boxes/box_font.h"
#include "graphics/boxes/box_layout.h"
#include "graphics/images/image_values.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_shape.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/values/change_bits.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/value_predicates.h"
#include "platform/draw_context.h"
#include "platform/gc_wrappers.h"
#include "platform/graphics_objects.h"
#include "platform/logo_colours.h"
#include "platform/raster_font.h"
#include "platform/raster_target.h"

namespace kestrando {

namespace {

const TColourValue CaptionColour = Rgb(0, 0, 128);
const TColourValue CaptionTextColour = Rgb(255, 255, 255);
const TColourValue White = Rgb(255, 255, 255);

// The slider value: an integer in min..max; a non-number is the minimum.
int32_t SliderValue(TValue value, int16_t min, int16_t max)
{
    TNumberBuffer number;
    if (!IsWord(value) || !WordToNumber(value, number))
        return min;
    const long double x = number.AsReal();
    // Written as a negation so that a NaN also gives the minimum.
    if (!(x >= min))
        return min;
    if (x >= max)
        return max;
    // Cuts the fraction toward zero, which cannot leave the range because both limits are
    // integers.
    return int32_t(x);
}

// Stores the clamped value without rendering again.
void StoreSliderValue(TValue symbol, int32_t n)
{
    // Made before the symbol is referenced, so that no reference is held over an allocation.
    const TValue atom = LongintToAtom(n);
    TSymbol& s = Symbol(symbol);
    s.ChangeBits |= ValueChanged;
    WorkspaceChanged = 1;
    s.Value = atom;
}

// Columns and rows are in characters, the rest in pixels. Height leaves out the title bar, so the
// whole picture is Height + Title high.
struct TBoxPicture {
    int Columns = 0;
    int Rows = 0;
    int Width = 0;
    int Height = 0;
    int Title = 0;  // title height when the title bar is shown
    bool Slider = false;
    bool Vertical = false;
};

// Draws a line of kind 5 in colour runs; codes and one blank after each take no room.
void DrawColourRuns(TDrawContext& dc, std::string_view line, int x, int y, int columns, int skip,
                    TColourValue textColour, bool mono)
{
    // Both grow together, with one colour for each character shown. This lets the margin skip
    // characters without losing the colour set by a code further left.
    std::string shown;
    std::vector<TColourValue> colours;
    TColourValue current = textColour;
    for (size_t i = 0; i < line.size();) {
        uint8_t code = 0;
        const size_t length = ColourCodeLength(line.substr(i), code);
        // A number from 16 to 255 is no colour, so "[20]" is drawn as ordinary text.
        if (length != 0 && code < 16) {
            current = mono ? LogoColour(0) : LogoColour(code);
            i += length;
            if (i < line.size() && line[i] == ' ')
                ++i;
            continue;
        }
        shown += line[i];
        colours.push_back(current);
        ++i;
    }
    if (int(shown.size()) <= skip)
        return;
    const int cw = BoxFont().CharWidth;
    // Each run is placed by its index, so trimming its trailing blanks moves nothing. "[1] ab [2]
    // cd" shows "ab cd": with 8-pixel characters, "ab" is drawn at x and "cd" at x + 24.
    const size_t end = std::min(shown.size(), size_t(skip + columns));
    for (size_t start = size_t(skip); start < end;) {
        size_t stop = start;
        while (stop < end && colours[stop] == colours[start])
            ++stop;
        std::string_view run(shown.data() + start, stop - start);
        while (!run.empty() && run.back() == ' ')
            run.remove_suffix(1);
        dc.SetTextColour(colours[start]);
        dc.TextOut(x + int(start - size_t(skip)) * cw, y, run);
        start = stop;
    }
}

void DrawText(TDrawContext& dc, const TBoxText& text, const TBoxPicture& p, const TTurtle& t, TColourValue colour,
              bool mono)
{
    const TBoxFontMetrics& f = BoxFont();
    // A positive margin moves the text right and takes columns away: 3 of 20 leaves 17, starting
    // at 2 + 3 * 8 = 26. A negative one cuts that many characters from the left of each line.
    const int margin = t.BoxMargin;
    const int x = 2 + std::max(0, margin) * f.CharWidth;
    const int columns = std::max(0, p.Columns - std::max(0, margin));
    const int skip = std::max(0, -margin);
    dc.SetFont(TFont::SystemFixed());
    dc.SetBackgroundMode(TBackgroundMode::Transparent);
    int y = 2 + p.Title;
    int lineNumber = 0;
    // Only whole lines are drawn. With 16-pixel lines and two rows, Height is 36, so lines start
    // at 2 and 18 below the title and a third at 34 no longer fits.
    for (size_t start = 0; start <= text.Text.size() && y + f.CharHeight <= p.Height + p.Title - 1; ++lineNumber) {
        const size_t end = std::min(text.Text.find('\r', start), text.Text.size());
        std::string_view line = text.Text.substr(start, end - start);
        start = end + 1;
        if (line.starts_with('\n'))
            line.remove_prefix(1);
        // Skipped lines are counted but take no height.
        if (lineNumber < text.Offset)
            continue;
        if (text.Kind == 5 && line.find('[') != std::string_view::npos) {
            DrawColourRuns(dc, line, x, y, columns, skip, colour, mono);
        } else if (int(line.size()) > skip) {
            dc.SetTextColour(colour);
            dc.TextOut(x, y, line.substr(size_t(skip), size_t(columns)));
        }
        y += f.CharHeight;
    }
}

void Line(TDrawContext& dc, TColourValue colour, TPoint from, TPoint to)
{
    dc.SetPen(TPen{TPenStyle::Solid, 1, colour});
    dc.MoveTo(from.X, from.Y);
    dc.LineTo(to.X, to.Y);
}

TBoxPicture Measure(const TBoxText& text, const TTurtle& t)
{
    const TBoxFontMetrics& f = BoxFont();
    TBoxPicture p;
    p.Columns = text.Columns;
    p.Rows = text.Rows;
    // A range with equal ends has no room for a knob, so such a box is drawn as text.
    p.Slider = text.Kind == SliderBoxKind && t.SliderMin != t.SliderMax;
    bool title = (t.BoxKind & BoxNoTitle) == 0;
    if (p.Slider) {
        // The laid-out size decides the direction: a slider with size 0 5 has at least 3 columns
        // for its number, and as long as these are fewer than 5 it is vertical.
        p.Vertical = p.Columns < p.Rows;
        if (p.Vertical) {
            p.Columns = 2;
            title = false;
            p.Rows = t.BoxRows == 0 ? 10 : t.BoxRows == 1 ? 2 : std::min<int>(t.BoxRows, MaxBoxRows);
        } else {
            p.Rows = 1;
            p.Columns = t.BoxColumns == 0 ? 19 : std::clamp<int>(t.BoxColumns, 4, MaxBoxColumns);
            // A name longer than the slider's columns drops the title bar.
            if (p.Columns < t.Name.Length)
                title = false;
        }
    }
    p.Width = p.Columns * f.CharWidth + 3;
    p.Height = p.Rows * f.CharHeight + 4;
    p.Title = title ? f.TitleHeight : 0;
    return p;
}

THandle MonoHandle(const QImage& image)
{
    const THandle mono = GcCreateBitmap(image.width(), image.height(), 1, 1, nullptr);
    // The bitmap is created without bits, then its image is replaced by the mask.
    if (QImage* made = GraphicsObjects().Bitmap(mono))
        *made = image;
    return mono;
}

}  // namespace

TValue RenderBox(TValue turtleValue, TValue symbolValue)
{
    LocalRoot turtle = turtleValue;
    LocalRoot symbol = symbolValue;
    // Without a value nothing is drawn, and the turtle's size and knob offsets stay as they were.
    if (Symbol(symbol).Value == Nil)
        return EmptyImage;
    const uint8_t kind = Turtle(turtle).BoxKind & BoxKindMask;
    const int16_t min = Turtle(turtle).SliderMin, max = Turtle(turtle).SliderMax;
    int32_t sliderValue = 0;
    if (kind == SliderBoxKind && min != max) {
        sliderValue = SliderValue(Symbol(symbol).Value, min, max);
        TNumberBuffer stored;
        const TValue value = Symbol(symbol).Value;
        // Written back only when the variable does not already hold exactly this integer, so an
        // ordinary redraw does not mark it as changed. In 1..10, a value of 3.7 becomes 3.
        if (!IsWord(value) || !WordToNumber(value, stored) || !stored.IsInteger() || stored.Integer() != sliderValue)
            StoreSliderValue(symbol, sliderValue);
    }
    // After the clamp, so that the corrected value is printed.
    const TBoxText text = LayoutBoxText(Symbol(symbol).Value, turtle, true);
    TTurtle& t = Turtle(turtle);
    const TBoxPicture p = Measure(text, t);
    t.BoxSize[0] = uint8_t(p.Columns);
    t.BoxSize[1] = uint8_t(p.Rows);

    const int width = p.Width, height = p.Height + p.Title;
    const bool transparent = t.BoxBackground == BoxTransparent;
    const bool mono = transparent;
    QImage picture = NewColourBitmap(width, height);
    TDrawContext dc(&picture);
    const TColourValue fill =
        t.BoxBackground == BoxWhite || transparent ? White : LogoColour(uint8_t(t.BoxBackground - 1));
    dc.FillRect({0, 0, width, height}, TBrush{TBrushKind::Solid, fill, THatchStyle::Horizontal});
    // Background 1 is colour 0, on which the usual text in colour 0 would not show.
    const TColourValue textColour = t.BoxBackground == 1 ? LogoColour(15) : LogoColour(0);
    if ((t.BoxKind & BoxNoFrame) == 0) {
        dc.SetPen(TPen{TPenStyle::Solid, 1, LogoColour(0)});
        dc.SetBrush(TBrush{TBrushKind::Null, 0, THatchStyle::Horizontal});
        dc.Rectangle({0, 0, width, height});
    }
    if (p.Title != 0) {
        dc.SetPen(TPen{TPenStyle::Solid, 1, LogoColour(0)});
        dc.SetBrush(TBrush{TBrushKind::Solid, CaptionColour, THatchStyle::Horizontal});
        dc.Rectangle({0, 0, width, p.Title + 1});
        const std::string name = TurtleName(turtle);
        const TFont titleFont = TFont::System();
        dc.SetFont(titleFont);
        dc.SetBackgroundMode(TBackgroundMode::Transparent);
        dc.SetTextColour(CaptionTextColour);
        const TTextExtent extent = titleFont.Extent(name);
        dc.TextOut((width - extent.Width) / 2, (p.Title + 1 - extent.Height) / 2, name);
    }
    int16_t knob[2] = {0, 0};
    if (p.Slider) {
        // The knob's travel. A horizontal slider of 19 columns with 8 by 16 characters is 155 by
        // 20, so the knob moves 135 pixels; the value 5 in 1..9 puts it at 135 * 4 / 8 = 67. The
        // division is sound because a slider's ends differ.
        const int length = std::abs(p.Width - p.Height);
        const int position = sliderValue == max ? length : int(int64_t(length) * (sliderValue - min) / (max - min));
        knob[0] = int16_t(p.Vertical ? 2 : position + 2);
        knob[1] = int16_t(p.Vertical ? position + 2 : p.Title + 2);
        if (!transparent) {
            const int T = p.Title;
            Line(dc, LogoColour(8), {1, height - 2}, {1, T + 1});
            Line(dc, LogoColour(8), {1, T + 1}, {width - 1, T + 1});
            Line(dc, LogoColour(15), {2, height - 2}, {width - 2, height - 2});
            Line(dc, LogoColour(15), {width - 2, height - 2}, {width - 2, T + 2});
        }
    } else {
        DrawText(dc, text, p, t, mono ? LogoColour(0) : textColour, mono);
    }
    t.KnobOffsets[0] = knob[0];
    t.KnobOffsets[1] = knob[1];

    QImage mask;
    if (transparent) {
        mask = NewMonoBitmap(width, height);
        for (int y = 0; y < height; ++y) {
            // White pixels become see-through and the others are painted. The comparison leaves
            // out the top byte, which holds no colour.
            const auto* row = reinterpret_cast<const uint32_t*>(picture.constScanLine(y));
            uchar* maskRow = mask.scanLine(y);
            for (int x = 0; x < width; ++x)
                maskRow[x] = (row[x] & 0xFFFFFF) == 0xFFFFFF ? 0xFF : 0;
        }
        // The mask now holds the shapes, so the picture can become one colour: frame, caption and
        // text come out in colour 0, and the white letters of the title become holes.
        picture.fill(DevicePixelOf(LogoColour(0), false));
    }
    if (p.Slider) {
        // Pasted after the mask and the fill, which would otherwise punch holes in its white parts
        // and wipe its colours. On a transparent box its pixels are marked as painted.
        const QImage& k = p.Vertical ? VerticalKnobBitmap() : HorizontalKnobBitmap();
        for (int y = 0; y < k.height(); ++y)
            for (int x = 0; x < k.width(); ++x) {
                const int px = knob[0] + x, py = knob[1] + y;
                // Offsets are at least 2, so only the right and bottom edges need the test.
                if (px >= width || py >= height)
                    continue;
                picture.setPixel(px, py, k.pixel(x, y));
                if (transparent)
                    mask.scanLine(py)[px] = 0;
            }
    }

    TPhaseData phase;
    phase.Width = width;
    phase.Height = height;
    phase.Colour = GcCreateDIBitmap(picture);
    phase.Mask = transparent ? MonoHandle(mask) : 0;
    // If either bitmap could not be made, the other is deleted here so that it does not leak.
    if (phase.Colour == 0 || (transparent && phase.Mask == 0)) {
        if (phase.Colour)
            DeleteObject(phase.Colour);
        if (phase.Mask)
            DeleteObject(phase.Mask);
        return EmptyImage;
    }
    return MakeOnePhaseImage(phase);
}

}  // namespace kestrando
