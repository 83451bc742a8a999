#pragma once

#include <cstdint>

namespace kestrando {

// Row: the previous token's class; column: the current token's class.
// 0 nothing, 1 insert an end-of-inputs mark, 2 make a sign, 3 to 7 a syntax error.
extern const uint8_t ItemActionTable[16][16];

// Row: the top frame's state; column: the current token's class.
// 0 shift, 1 reduce, 2 to 5 a syntax error.
extern const uint8_t FrameActionTable[16][16];

enum ItemAction : uint8_t { ItemNothing = 0, ItemEndInputs = 1, ItemMakeSign = 2 };
enum FrameAction : uint8_t { FrameShift = 0, FrameReduce = 1 };

// Error codes of the error actions, indexed by action.
inline constexpr uint16_t ItemActionErrors[8] = {0, 0, 0, 2053, 7, 8, 12, 13};
inline constexpr uint16_t FrameActionErrors[6] = {0, 0, 2053, 4, 12, 22};

}  // namespace kestrando
