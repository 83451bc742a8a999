/*
 * Reads the leading numbers of a placement list, stopping at the first bad one.
 */
#include "interpreter/system/coordinate_items.h"

#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/values/typed_inputs.h"

namespace kestrando {

namespace {

constexpr int32_t Coordinate = 32767;

}  // namespace

// The list must have at least four items, which the caller checks. On failure cell stays at the
// item that was refused.
std::optional<std::array<int32_t, 4>> ReadCoordinates(TValue& cell)
{
    std::array<int32_t, 4> numbers{};
    for (int32_t& n : numbers) {
        n = ValueToIntegerInRange(Cell(cell).First, -Coordinate, Coordinate);
        if (ErrorCode != 0)
            return std::nullopt;
        cell = Cell(cell).Rest;
    }
    return numbers;
}

}  // namespace kestrando
