#pragma once

// The program's own mouse cursors, drawn as data: "icon_c", "empty_c", "arrow2_c", "quest_c",
// "help_c", "pen_c" and "MOVE_C".

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrando {

constexpr int CursorSize = 32;
constexpr size_t CursorPlaneBytes = CursorSize * CursorSize / 8;

// A cursor's two planes, rows of 4 bytes, the high bit first. The screen under a pixel is ANDed
// with the AND plane, then XORed with the XOR plane: AND 0 XOR 0 black, AND 0 XOR 1 white,
// AND 1 XOR 0 the screen unchanged, AND 1 XOR 1 the screen inverted.
struct TCursorPlanes {
    int HotX = 0;
    int HotY = 0;
    std::array<uint8_t, CursorPlaneBytes> And{};
    std::array<uint8_t, CursorPlaneBytes> Xor{};
};

// Nothing when no cursor has that name (case ignored).
std::optional<TCursorPlanes> LoadCursorResource(std::string_view name);

}  // namespace kestrando
