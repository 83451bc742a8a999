#pragma once

#include <array>
#include <cstdint>

#include "interpreter/base/frame_codes.h"

namespace kestrando {

// The class of each token code 0 to 328; codes above 328 are prefix primitives.
extern const std::array<uint8_t, 329> TokenClassTable;

inline uint8_t TokenClassOf(uint16_t code)
{
    return code < TokenClassTable.size() ? TokenClassTable[code] : uint8_t{ClassPrefix};
}

}  // namespace kestrando
