#pragma once
// TNumberBuffer: the 11-byte form in which numbers pass between functions.

#include <cfloat>
#include <cstdint>
#include <cstring>

namespace kestrando {

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384, "reals must be the 80-bit extended format");

enum : uint8_t {
    kNumberInteger = 1,  // 32-bit signed integer
    kNumberReal = 2,     // 80-bit extended real
                         // Kinds 3 and 4 are the special atoms of extension modules, held as reals.
};

#pragma pack(push, 1)
struct TNumberBuffer {
    uint8_t Kind = kNumberInteger;
    uint8_t Value[10] = {};

    int32_t Integer() const
    {
        int32_t n;
        std::memcpy(&n, Value, sizeof n);
        return n;
    }
    long double Real() const
    {
        long double x = 0;
        std::memcpy(&x, Value, 10);
        return x;
    }
    void SetInteger(int32_t n)
    {
        Kind = kNumberInteger;
        std::memset(Value, 0, sizeof Value);
        std::memcpy(Value, &n, sizeof n);
    }
    void SetReal(long double x)
    {
        Kind = kNumberReal;
        std::memcpy(Value, &x, 10);
    }
    bool IsInteger() const { return Kind == kNumberInteger; }
    // The value as a real, whatever the kind.
    long double AsReal() const { return IsInteger() ? Integer() : Real(); }
};
#pragma pack(pop)
static_assert(sizeof(TNumberBuffer) == 11);

inline TNumberBuffer IntegerNumber(int32_t n)
{
    TNumberBuffer b;
    b.SetInteger(n);
    return b;
}

inline TNumberBuffer RealNumber(long double x)
{
    TNumberBuffer b;
    b.SetReal(x);
    return b;
}

}  // namespace kestrando
