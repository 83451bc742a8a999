#pragma once

#include <cstddef>
#include <cstdint>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// Single-variable roots: the collector forwards the value held in each
// registered variable. Entries are used strictly last in, first out.
constexpr size_t ProtectStackSize = 4096;
extern TValue* ProtectStack[ProtectStackSize];
extern uint16_t ProtectCount;

// Error 9 through the recovery point.
[[noreturn]] void ProtectStackFull();

// Registers v for good or until a matching Unprotect. A full ProtectStack is
// error 9 through the recovery point.
inline void Protect(TValue& v)
{
    if (ProtectCount >= ProtectStackSize)
        ProtectStackFull();
    ProtectStack[ProtectCount++] = &v;
}
inline void Unprotect(unsigned n) { ProtectCount = static_cast<uint16_t>(ProtectCount - n); }

// Error 9, as Protect gives it, when n more variables do not fit.
inline void CheckProtectRoom(unsigned n)
{
    if (ProtectCount + n > ProtectStackSize)
        ProtectStackFull();
}

// Protects existing variables for its lifetime: ProtectGuard guard(a, b);
class ProtectGuard {
public:
    template <typename... Values> explicit ProtectGuard(Values&... values) : count_(sizeof...(values))
    {
        (Protect(values), ...);
    }
    ~ProtectGuard() { Unprotect(count_); }
    ProtectGuard(const ProtectGuard&) = delete;
    ProtectGuard& operator=(const ProtectGuard&) = delete;

private:
    unsigned count_;
};

// A protected variable of its own: LocalRoot list = Cons(0, a, b);
// A copy is a further root holding the same value.
class LocalRoot {
public:
    LocalRoot(TValue v = Nil) : value_(v) { Protect(value_); }
    LocalRoot(const LocalRoot& other) : LocalRoot(other.value_) { }
    ~LocalRoot() { Unprotect(1); }

    LocalRoot& operator=(const LocalRoot& other)
    {
        value_ = other.value_;
        return *this;
    }

    LocalRoot& operator=(TValue v)
    {
        value_ = v;
        return *this;
    }
    operator TValue() const { return value_; }
    TValue& ref() { return value_; }

private:
    TValue value_;
};

// Variables that hold the top of a value-stack or frame chain; the collector
// forwards the variable and every element of its chain.
constexpr size_t StackRootLimit = 16;
extern TValue* ValueStackRoots[StackRootLimit];
extern uint16_t ValueStackRootCount;
extern TValue* OpStackRoots[StackRootLimit];
extern uint16_t OpStackRootCount;

void RegisterValueStackRoot(TValue& v);
void DropValueStackRoots(unsigned n);
void RegisterFrameStackRoot(TValue& v);
void DropFrameStackRoots(unsigned n);

class ValueStackRootGuard {
public:
    explicit ValueStackRootGuard(TValue& v) { RegisterValueStackRoot(v); }
    ~ValueStackRootGuard() { DropValueStackRoots(1); }
    ValueStackRootGuard(const ValueStackRootGuard&) = delete;
    ValueStackRootGuard& operator=(const ValueStackRootGuard&) = delete;
};

class FrameStackRootGuard {
public:
    explicit FrameStackRootGuard(TValue& v) { RegisterFrameStackRoot(v); }
    ~FrameStackRootGuard() { DropFrameStackRoots(1); }
    FrameStackRootGuard(const FrameStackRootGuard&) = delete;
    FrameStackRootGuard& operator=(const FrameStackRootGuard&) = delete;
};

// Roots the collector walks besides the registers above.
extern TValue TurtleList;      // the turtles in drawing order
extern TValue TurtleTemplate;  // the record MakeTurtle copies
extern TValue McINotifyList;   // protected for good by InitHeap

}  // namespace kestrando
