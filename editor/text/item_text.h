#pragma once

// The text of a workspace item as the item editor and the item views show it: a procedure
// as listed, a variable's value in show form and a property list's pairs, both wrapped at
// 50 columns. Lines end with CR-LF.

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrando {

enum class TItemKind : char { Procedure = '1', Variable = '2', PropertyList = '3' };

struct TItemText {
    std::string Text;
    // Longest line and number of lines, for the size of a view.
    int WidestColumn = 0;
    int LastRow = 0;
    // A printed line passed 254 characters.
    bool Cut = false;
    // The value holds an array or an image inside a list.
    bool NestedArray = false;
    // The variable holds an array (an image): it is no text.
    bool Picture = false;
};

constexpr int ViewLineLimit = 254;
constexpr uint16_t ValueWrapWidth = 50;

TItemText PrintItemText(TItemKind kind, std::string_view name);

}  // namespace kestrando
