#pragma once

#include <cstdint>

namespace kestrando {

// A reference to a heap object: region handle in the high 16 bits (1-based),
// byte offset inside the region block (header included) in the low 16 bits.
// 0 is nil, the empty list.
using TValue = uint32_t;

constexpr TValue Nil = 0;

}  // namespace kestrando
