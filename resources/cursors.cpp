/*
 * Turns cursors drawn as text into AND and XOR bit planes. LoadCursorResource finds the drawing by
 * name and PlanesOf converts it afresh on each call, so no state is shared between callers. An
 * unknown name gives nullopt, whereas a drawing without rows is still a cursor, one that leaves
 * the whole screen unchanged.
 */
#include "resources/cursors.h"

#include <algorithm>
#include <cctype>

namespace kestrando {

namespace {

// A cursor's rows from the top, one a line: '#' black, 'o' white, '~' the screen inverted, '.'
// the screen unchanged; what the rows leave out of the 32 x 32 square is unchanged too.
struct TCursorDrawing {
    std::string_view Name;
    int HotX;
    int HotY;
    std::string_view Picture;
};

constexpr std::string_view IconPicture = R"(
################
#oooooooooooooo#
#o############o#
#o#..........#o#
#o#..........#o#
#o#..........#o#
#o#..........#o#
#o#....##....#o#
#o#....##....#o#
#o#..........#o#
#o#..........#o#
#o#..........#o#
#o#..........#o#
#o############o#
#oooooooooooooo#
################
)";

constexpr std::string_view Arrow2Picture = R"(
o
oo
o#o
o##o
o###o
o####o
o#####o
o######o
o#######o
o########o
o#####oooo
o##o##o
o#o.o##o
oo..o##o
o....o##o
.....o##o
......oo
)";

constexpr std::string_view QuestPicture = R"(
...oooooo...
..o######o..
.o##oooo##o.
o##o....o##o
o##o....o##o
.oo.....o##o
.......o##o.
......o##o..
.....o##o...
....o##o....
....o##o....
....o##o....
.....oo.....
............
.....oo.....
....o##o....
....o##o....
.....oo.....
)";

constexpr std::string_view HelpPicture = R"(
#...........oooooo.
##.........o######o
#o#........o##oo##o
#oo#........oo.o##o
#ooo#.........o##o.
#oooo#.......o##o..
#ooooo#......o##o..
#oooooo#......oo...
#ooooooo#....oooo..
#oooo#####...o##o..
#o#oo#.......o##o..
##.#oo#.......oo...
#..#oo#
....#oo#
....#oo#
.....##
)";

constexpr std::string_view PenPicture = R"(
............##..
...........#oo#.
..........#oooo#
.........#oooo#.
........#oooo#..
.......#oooo#...
......#oooo#....
.....#oooo#.....
....#oooo#......
...#oooo#.......
..##ooo#........
..###o#.........
.#####..........
.###............
##..............
)";

constexpr std::string_view MovePicture = R"(
.........#.........
........#o#........
.......#ooo#.......
......#ooooo#......
.....####o####.....
....#...#o#...#....
...##...#o#...##...
..#o#...#o#...#o#..
.#oo#####o#####oo#.
#ooooooooooooooooo#
.#oo#####o#####oo#.
..#o#...#o#...#o#..
...##...#o#...##...
....#...#o#...#....
.....####o####.....
......#ooooo#......
.......#ooo#.......
........#o#........
.........#.........
)";

// The two numbers are the hot spot's column and row, counted from 0 within the drawing; they must
// be adjusted if rows or columns are added before it. For "pen_c" 0, 14 is the tip in the bottom
// left corner, and for "MOVE_C" 9, 9 is the centre of the 19 x 19 cross.
constexpr TCursorDrawing Drawings[] = {
    {"icon_c", 8, 8, IconPicture},   {"empty_c", 0, 0, {}},         {"arrow2_c", 0, 0, Arrow2Picture},
    {"quest_c", 5, 8, QuestPicture}, {"help_c", 0, 0, HelpPicture}, {"pen_c", 0, 14, PenPicture},
    {"MOVE_C", 9, 9, MovePicture},
};

bool SameName(std::string_view a, std::string_view b)
{
    // Sequences of different length are never equal, so a mere prefix does not match. The casts
    // matter because tolower is undefined for negative char values.
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

TCursorPlanes PlanesOf(const TCursorDrawing& drawing)
{
    TCursorPlanes planes{drawing.HotX, drawing.HotY, {}, {}};
    // Starts with every pixel leaving the screen unchanged, the XOR plane being zero. Without
    // this, all that the drawing leaves out would come out black.
    planes.And.fill(0xFF);
    // Skips the line break that opens each raw string. The minimum is for "empty_c", whose picture
    // is empty: substr(1) on it would throw.
    std::string_view rest = drawing.Picture.substr(std::min<size_t>(1, drawing.Picture.size()));
    // Rows and columns past 32 are ignored, which keeps the byte index inside the planes.
    for (size_t y = 0; !rest.empty() && y < size_t(CursorSize); ++y) {
        const size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view row = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        for (size_t x = 0; x < row.size() && x < size_t(CursorSize); ++x) {
            // A row takes 4 bytes. For x = 10, y = 3 the byte is 12 + 1 = 13 and the bit 0x80 >> 2
            // = 0x20.
            const size_t byte = y * CursorSize / 8 + x / 8;
            const auto bit = uint8_t(0x80 >> (x % 8));
            // '#' passes only this test and 'o' passes both; '~' passes only the next one, so its
            // AND bit stays set and the screen is inverted.
            if (row[x] == '#' || row[x] == 'o')
                planes.And[byte] = uint8_t(planes.And[byte] & ~bit);
            if (row[x] == 'o' || row[x] == '~')
                planes.Xor[byte] = uint8_t(planes.Xor[byte] | bit);
        }
    }
    return planes;
}

}  // namespace

std::optional<TCursorPlanes> LoadCursorResource(std::string_view name)
{
    for (const TCursorDrawing& drawing : Drawings)
        if (SameName(drawing.Name, name))
            return PlanesOf(drawing);
    return std::nullopt;
}

}  // namespace kestrando
