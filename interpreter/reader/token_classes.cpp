/*
 * Expands a compact list of code ranges into a lookup table at compile time, so finding the class
 * of a token code is one array read.
 */
#include "interpreter/reader/token_classes.h"

namespace kestrando {

namespace {

struct CodeRange {
    uint16_t first;
    uint16_t last;
    uint8_t tokenClass;
};

// The bounds are inclusive, and the ranges cover 0 to 328 without overlap. A code left out would
// silently get class 0, the class of code 1.
constexpr CodeRange ClassRanges[] = {
    {1, 1, 0},     {2, 2, 1},     {280, 285, 2},  {274, 275, 3},  {118, 119, 4},  {276, 277, 5},
    {278, 278, 6}, {279, 279, 7}, {0, 0, 8},      {5, 68, 8},     {72, 117, 8},   {120, 257, 8},
    {259, 271, 8}, {297, 323, 8}, {325, 328, 8},  {3, 4, 9},      {69, 71, 9},    {258, 258, 9},
    {272, 273, 9}, {324, 324, 9}, {286, 286, 13}, {287, 287, 14}, {288, 296, 15},
};

constexpr std::array<uint8_t, 329> BuildClassTable()
{
    std::array<uint8_t, 329> table{};
    for (const CodeRange& range : ClassRanges) {
        for (unsigned code = range.first; code <= range.last; ++code)
            table[code] = range.tokenClass;
    }
    return table;
}

}  // namespace

const std::array<uint8_t, 329> TokenClassTable = BuildClassTable();

}  // namespace kestrando
