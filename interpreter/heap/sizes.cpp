/*
 * Finds an object's size from its tag, or from a field inside it for atoms and forward records.
 */
#include "interpreter/heap/sizes.h"

#include <array>
#include <cstring>

#include "interpreter/base/fatal_errors.h"
#include "interpreter/heap/objects.h"

namespace kestrando {

namespace {

// Fixed sizes by tag; 0 where the size is in the object.
constexpr std::array<uint16_t, HighestTag + 1> FixedSizes = {
    sizeof(TListCell),     0,
    sizeof(TPrefixedWord), 0,
    sizeof(TSymbol),       sizeof(TStackElement),
    sizeof(TOpFrame),      sizeof(TSavedBinding),
    sizeof(TTurtle),       sizeof(TImagePhase),
};

uint16_t ReadUint16(const uint8_t* p)
{
    uint16_t n;
    // Copied bytewise because the field may lie at an odd address.
    std::memcpy(&n, p, sizeof n);
    return n;
}

}  // namespace

size_t ObjectSize(const uint8_t* object)
{
    const uint8_t tag = object[0];
    // This check also keeps the FixedSizes index in range.
    if (tag > HighestTag)
        InternalError(1);
    switch (static_cast<TTag>(tag)) {
    case TTag::Atom:
        // The room reserved counts, not the text in use: a Capacity of 10 adds 10 bytes.
        return sizeof(TAtom) + ReadUint16(object + offsetof(TAtom, Capacity));
    case TTag::Forward:
        return ReadUint16(object + offsetof(TForwardRecord, ObjectSize));
    default:
        return FixedSizes[tag];
    }
}

}  // namespace kestrando
