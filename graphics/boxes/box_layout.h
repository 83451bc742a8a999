#pragma once

// Box kinds and flags, and the text of a box laid out in SavedLineBuffer.

#include <cstdint>
#include <string_view>

#include "interpreter/base/heap_value.h"

namespace kestrando {

constexpr uint8_t BoxKindMask = 0x0F;
constexpr uint8_t BoxNoFrame = 0x10;
constexpr uint8_t BoxNoTitle = 0x20;
constexpr uint8_t BoxNotEditable = 0x40;
constexpr uint8_t SliderBoxKind = 6;
constexpr uint8_t BoxWhite = 0;
constexpr uint8_t BoxTransparent = 255;
constexpr int MaxBoxColumns = 80;
constexpr int MaxBoxRows = 25;

struct TBoxText {
    uint8_t Kind = 1;
    int Offset = 0;  // lines skipped before the first shown
    int Columns = 0;
    int Rows = 0;
    std::string_view Text;  // in SavedLineBuffer
};

// Prints the value into SavedLineBuffer in the form of the turtle's kind and
// measures it.
TBoxText LayoutBoxText(TValue value, TValue turtle, bool colourCodes);

// The length of a colour code "[digits]" at the start of text, 0 for none;
// its colour in colour.
size_t ColourCodeLength(std::string_view text, uint8_t& colour);

}  // namespace kestrando
