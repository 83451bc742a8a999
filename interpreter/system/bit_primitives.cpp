/*
 * Folds any number of 16-bit inputs from the stack into one result, with a single loop serving all
 * four operations.
 */
#include "interpreter/system/bit_primitives.h"

#include "interpreter/base/error_state.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/vocabulary/primitive_codes.h"

namespace kestrando {

namespace {

constexpr int32_t AllBits = 0xFFFF;

}  // namespace

TValue BitPrimitive(uint16_t code, uint8_t count)
{
    const auto op = TPrimitiveCode(code);
    // Starts from the value that changes nothing: all ones for .and, zero for the others.
    int32_t bits = op == TPrimitiveCode::DotAnd ? AllBits : 0;
    // Every input is popped, the last first; the first failing one names the error.
    for (unsigned n = 0; n < count; ++n) {
        const int32_t input = PopIntegerInRange(0, AllBits);
        switch (op) {
        case TPrimitiveCode::DotAnd:
            bits &= input;
            break;
        case TPrimitiveCode::DotOr:
            bits |= input;
            break;
        default:
            bits ^= input;
            break;
        }
    }
    // .not shares the exclusive-or branch, which from 0 just copies its input; flipping all 16
    // bits then turns 5 into 65530.
    if (op == TPrimitiveCode::DotNot)
        bits ^= AllBits;
    return ErrorCode != 0 ? Nil : LongintToAtom(bits);
}

}  // namespace kestrando
