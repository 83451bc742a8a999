#pragma once
// Task files: a header line (window size, place, flags and title) and a body
// of paragraphs, bitmap lines ("#name") and image-phase lines ("$name ...").

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrando {

constexpr int DefaultTaskColumns = 50;
constexpr int DefaultTaskLines = 15;
constexpr int MinTaskColumns = 10;
constexpr size_t MaxTaskColumns = 500;

struct TTaskHeader {
    bool NoSizingFrame = false;  // "!"
    bool NotMovable = false;     // "%"
    // Missing numbers keep the defaults; numbers saturate at 65535.
    std::optional<int> Columns;
    std::optional<int> Lines;
    std::optional<int> X;
    std::optional<int> Y;
    std::string Title;  // empty when the line has none
};

// The lines of the file's bytes: CR LF ends a line, Ctrl-Z ends the text,
// NUL bytes are skipped; a lone CR is an ordinary character.
std::vector<std::string> TaskFileLines(std::string_view bytes);

// The first line, read up to 253 characters.
TTaskHeader ParseTaskHeader(std::string_view line);

// A display line: text, a bitmap or a row of image phases. A picture takes
// Rows lines from Row on.
struct TTaskLine {
    enum class TKind { Text, Bitmap, Phases };
    TKind Kind = TKind::Text;
    std::string Text;  // what a text line shows; "@" is a blank here
    int Row = 0;
    int Rows = 1;
    // Pictures: the file named and, for phases, first, count and gap.
    std::string FileName;
    int FirstPhase = 1;
    int PhaseCount = 250;
    int Gap = 0;
};

// The display lines of the body (the file's lines after the first) at this
// width in characters (10 to 500). The measure gives the lines a picture
// takes (at least 1).
std::vector<TTaskLine> LayoutTaskBody(const std::vector<std::string>& lines, size_t firstBodyLine, int columns,
                                      const std::function<int(const TTaskLine&)>& pictureRows);

// The number of lines the layout fills.
int TaskLineCount(const std::vector<TTaskLine>& layout);

}  // namespace kestrando
