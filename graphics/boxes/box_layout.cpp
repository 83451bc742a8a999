/*
 * Prints a value into the shared SavedLineBuffer and works out how many columns and rows its box
 * needs and which line comes first. The printer's globals are borrowed for the print and then put
 * back. The returned text is a view into the buffer, so it must be used before anything prints
 * there again.
 */
#include "graphics/boxes/box_layout.h"

#include <algorithm>
#include <span>

#include "interpreter/heap/objects.h"
#include "interpreter/output/output_channels.h"
#include "interpreter/output/printer.h"

namespace kestrando {

namespace {

constexpr uint16_t DefaultWrapWidth = 50;

// The printer's state, put back when the scope ends.
class TPrinterState {
public:
    TPrinterState() = default;
    ~TPrinterState()
    {
        OutputChannel = channel_;
        PrintWidth = width_;
        PrintColumn = column_;
        PrintBudget = budget_;
    }
    TPrinterState(const TPrinterState&) = delete;
    TPrinterState& operator=(const TPrinterState&) = delete;

private:
    // Read from the globals at construction. SavedLineLength is not among them, because the caller
    // needs it after the scope ends.
    uint8_t channel_ = OutputChannel;
    uint16_t width_ = PrintWidth;
    uint16_t column_ = PrintColumn;
    uint16_t budget_ = PrintBudget;
};

void PrintBoxValue(TValue value, uint8_t kind, uint16_t wrapWidth)
{
    TPrinterState saved;
    OutputChannel = DestinationSavedLine | ChannelNoTilde;
    if (kind == 4 || kind == 5)
        OutputChannel |= ChannelPrintline;
    PrintWidth = kind == 1 ? wrapWidth : 0;
    PrintBudget = 0;
    SavedLineLength = 0;
    PrintValue(value, kind == 1 || kind == 2);
}

// Characters of a line that take room.
int LineWidth(std::string_view line, bool colourCodes)
{
    int width = 0;
    for (size_t i = 0; i < line.size();) {
        uint8_t colour = 0;
        const size_t code = colourCodes ? ColourCodeLength(line.substr(i), colour) : 0;
        if (code != 0) {
            // With codes on, "[4] ab" has width 2: the code and the one blank after it are
            // skipped.
            i += code;
            if (i < line.size() && line[i] == ' ')
                ++i;
            continue;
        }
        ++width;
        ++i;
    }
    return width;
}

}  // namespace

size_t ColourCodeLength(std::string_view text, uint8_t& colour)
{
    if (text.empty() || text[0] != '[')
        return 0;
    unsigned value = 0;
    size_t i = 1;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // The cap stops a long run of digits from overflowing, while the loop still consumes them.
        // Empty brackets are a code of length 2 for colour 0.
        value = std::min(value * 10 + unsigned(text[i] - '0'), 1000u);
        ++i;
    }
    if (i >= text.size() || text[i] != ']')
        return 0;
    colour = uint8_t(value);
    return i + 1;
}

TBoxText LayoutBoxText(TValue value, TValue turtle, bool colourCodes)
{
    const TTurtle& t = Turtle(turtle);
    TBoxText box;
    box.Kind = t.BoxKind & BoxKindMask;
    box.Columns = t.BoxColumns;
    box.Rows = t.BoxRows;
    int offset = box.Kind == SliderBoxKind ? 0 : t.BoxOffset;
    // A positive offset counts lines from 1, so 3 skips two lines.
    if (offset > 0)
        --offset;
    PrintBoxValue(value, box.Kind, box.Columns == 0 ? DefaultWrapWidth : uint16_t(box.Columns));
    std::string_view text(SavedLineBuffer, SavedLineLength);
    // Changed in place and at equal length, so the view taken above stays valid.
    for (char& c : std::span(SavedLineBuffer, SavedLineLength))
        if (uint8_t(c) < ' ' && c != '\r' && c != '\n')
            c = ' ';
    if ((box.Kind == 4 || box.Kind == 5) && text.ends_with("\r\n"))
        text.remove_suffix(2);
    box.Text = text;

    int lines = 0;
    int widest = 0;
    const bool codes = colourCodes && box.Kind == 5;
    for (size_t start = 0;;) {
        // Empty text counts as one line, and so does the empty rest after a final carriage return.
        const size_t end = std::min(text.find('\r', start), text.size());
        std::string_view line = text.substr(start, end - start);
        if (line.starts_with('\n'))
            line.remove_prefix(1);
        widest = std::max(widest, LineWidth(line, codes));
        ++lines;
        if (end == text.size())
            break;
        start = end + 1;
    }
    widest = std::max(widest, 3);
    // Zero means fit to the text; a given size is kept, up to the limits below.
    if (box.Columns == 0)
        box.Columns = widest;
    if (box.Rows == 0)
        box.Rows = lines;
    box.Columns = std::min(box.Columns, MaxBoxColumns);
    box.Rows = std::min(box.Rows, MaxBoxRows);
    // Keeps the last page full: with 10 lines and 4 rows, a skip of 8 becomes 6. A negative offset
    // counts from the end, so -1 gives 10 - 1 - 4 + 1 = 6, the last four lines.
    if (offset > 0 && lines - offset < box.Rows)
        offset = std::max(0, lines - box.Rows);
    else if (offset < 0)
        offset = std::max(0, lines + offset - box.Rows + 1);
    box.Offset = offset;
    return box;
}

}  // namespace kestrando
