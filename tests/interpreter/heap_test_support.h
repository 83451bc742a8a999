/*
 * Builds integer atoms and lists in a newly initialised heap and reads them back as plain vectors.
 * StartHeap has to run before the value helpers, since they allocate from or read the heap that
 * InitHeap sets up. HeapTest calls it for each test and points two global hooks at recorders, so
 * bitmap deletions land in DeletedHandles and internal errors on stderr.
 */
#pragma once
// A fresh heap for the heap's own tests, and small helpers around it.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/base/error_state.h"
#include "interpreter/base/fatal_errors.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/regions.h"
#include "interpreter/heap/roots.h"

namespace kestrando {

namespace heap_test {

// Sets an environment variable for its lifetime; nullptr unsets it.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name)
    {
        // Copied into a string, because setenv or unsetenv below may invalidate the pointer that
        // getenv answers.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

inline void StartHeap(const char* budget = nullptr)
{
    // The old value returns when this function ends, so the budget must be read within InitHeap. A
    // null budget hides one set outside the tests.
    ScopedEnvironment environment("KESTRANDO_HEAP_BUDGET", budget);
    ASSERT_TRUE(InitHeap());
    ErrorCode = 0;
}

inline TValue IntegerAtom(int32_t n)
{
    const TValue atom = MakeAtom(IntegerKind, sizeof n);
    std::memcpy(AtomData(atom), &n, sizeof n);
    return atom;
}

inline int32_t IntegerOf(TValue atom)
{
    int32_t n;
    std::memcpy(&n, AtomData(atom), sizeof n);
    return n;
}

// A list of the integers first, first + 1, ... (count of them).
inline TValue IntegerList(int32_t first, int32_t count)
{
    LocalRoot list;
    // Goes from the last number down because Cons adds at the front: IntegerList(5, 3) adds 7, 6,
    // 5 and gives 5 6 7. The LocalRoot holds the partial list while the next atom is allocated.
    for (int32_t n = first + count - 1; n >= first; --n) {
        const TValue atom = IntegerAtom(n);
        list = Cons(0, atom, list);
    }
    return list;
}

inline std::vector<int32_t> IntegersOf(TValue list)
{
    std::vector<int32_t> numbers;
    for (; list != Nil; list = Cell(list).Rest)
        numbers.push_back(IntegerOf(Cell(list).First));
    return numbers;
}

inline std::vector<TValue> ObjectChain()
{
    std::vector<TValue> regions;
    for (TValue region = ObjectRegions; region != Nil; region = Region(region).Next)
        regions.push_back(region);
    return regions;
}

// Bitmap handles passed to DeleteBitmapHandle.
inline std::vector<uint16_t> DeletedHandles;

// Death tests look for "internal error <code>" whatever display is installed.
inline void ShowInternalErrorCode(uint16_t code) { std::fprintf(stderr, "internal error %u\n", unsigned{code}); }

class HeapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousDisplay_ = InternalErrorDisplay;
        InternalErrorDisplay = ShowInternalErrorCode;
        StartHeap();
        DeletedHandles.clear();
        DeleteBitmapHandle = [](uint16_t handle) { DeletedHandles.push_back(handle); };
    }
    void TearDown() override
    {
        // Stress mode is switched off here so that a test which turned it on does not pass it to
        // the next.
        SetCollectorStress(false);
        DeleteBitmapHandle = [](uint16_t) {};
        InternalErrorDisplay = previousDisplay_;
    }

private:
    TInternalErrorDisplay previousDisplay_ = nullptr;
};

}  // namespace heap_test

}  // namespace kestrando
