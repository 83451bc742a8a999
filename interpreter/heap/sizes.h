#pragma once

#include <cstddef>
#include <cstdint>

namespace kestrando {

// The collector's size of the object at this address, by its tag; a tag
// above the highest is fatal internal error 1.
size_t ObjectSize(const uint8_t* object);

}  // namespace kestrando
