/*
 * Builds, copies and compares lists whose cells are not changed once made. Since a cell may refer
 * only to older objects, copying first conses the items in reverse and then reverses them onto the
 * tail, which is shared and not copied. Roots hold the partial lists while Cons allocates. The
 * primitives pop their inputs last one first, which suits building from the end, and turn a Nil
 * result into the shared empty list where a list is due.
 */
#include "interpreter/values/list_building.h"

#include <utility>
#include <vector>

#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"

namespace kestrando {

// Nil until InitEmptyList has run, so that call must come before NilToEmptyList is relied on.
TValue EmptyList = Nil;

namespace {

constexpr uint32_t AllCells = UINT32_MAX;

bool IsNonEmptyList(TValue v) { return IsList(v) && !IsEmptyList(v); }

// Copies of the first count cells of list (fewer when it is shorter), the
// last continuing with tail.
TValue CopyCells(TValue list, uint32_t count, TValue tail)
{
    LocalRoot source(list);
    LocalRoot rest(tail);
    LocalRoot reversed;
    for (uint32_t n = 0; n < count && source != Nil; ++n) {
        reversed = Cons(0, Cell(source).First, reversed);
        source = Cell(source).Rest;
    }
    return ReverseOnto(reversed, rest);
}

}  // namespace

void InitEmptyList()
{
    EmptyList = Cons(0, Nil, Nil);
    Protect(EmptyList);
}

TValue NilToEmptyList(TValue v) { return v == Nil ? EmptyList : v; }

std::vector<TValue> ListItems(TValue list, std::size_t most)
{
    std::vector<TValue> items;
    if (!IsList(list))
        return items;
    // The limit is tested before each item, so a limit of 0 gives none.
    for (TValue cell = list; cell != Nil && !IsEmptyList(cell) && items.size() < most; cell = Cell(cell).Rest)
        items.push_back(TValue{Cell(cell).First});
    return items;
}

TValue ReverseOnto(TValue list, TValue tail)
{
    LocalRoot source(list);
    LocalRoot result(tail);
    // Carries each cell's blank count over, unlike the copying loops that pass 0.
    for (; source != Nil; source = Cell(source).Rest)
        result = Cons(Cell(source).Blanks, Cell(source).First, result);
    return result;
}

TValue MakePair(const TNumberBuffer& x, const TNumberBuffer& y)
{
    // Each atom is made before the call that takes it with a root's value.
    LocalRoot second = NumberToAtom(y);
    second = Cons(0, second, Nil);
    const TValue first = NumberToAtom(x);
    return Cons(0, first, second);
}

TValue AppendCopy(TValue a, TValue b) { return IsNonEmptyList(a) ? CopyCells(a, AllCells, b) : Nil; }

// The list is not empty, so the length less one cannot wrap around. A list of one item gives Nil,
// not EmptyList.
TValue CopyAllButLast(TValue a) { return IsNonEmptyList(a) ? CopyCells(a, ListLength(a) - 1, Nil) : Nil; }

TValue CopyFirstItems(uint32_t n, TValue a) { return IsNonEmptyList(a) ? CopyCells(a, n, Nil) : Nil; }

TValue ReversedCopy(TValue a)
{
    // A value that is not a list also comes back unchanged here.
    if (!IsNonEmptyList(a) || Cell(a).Rest == Nil)
        return a;
    LocalRoot source(a);
    LocalRoot result;
    for (; source != Nil; source = Cell(source).Rest)
        result = Cons(0, Cell(source).First, result);
    return result;
}

bool EqualWords(TValue a, TValue b)
{
    if (a == b)
        return true;
    if (IsArray(a)) {
        if (!IsArray(b) || ArrayLength(a) != ArrayLength(b))
            return false;
        // Array items count from 1 and are compared as objects, so two arrays holding equal but
        // separate words differ.
        for (unsigned n = 1; n <= ArrayLength(a); ++n)
            if (ArrayItem(a, n) != ArrayItem(b, n))
                return false;
        return true;
    }
    if (!IsWord(b) || IsArray(b))
        return false;
    TNumberBuffer x;
    // A number equals only another number. Two integers are compared exactly; a mixed pair is
    // compared as reals.
    if (WordToNumber(a, x)) {
        TNumberBuffer y;
        if (!WordToNumber(b, y))
            return false;
        if (x.IsInteger() && y.IsInteger())
            return x.Integer() == y.Integer();
        return x.AsReal() == y.AsReal();
    }
    return CompareWords(a, b) == 0;
}

bool EqualValues(TValue a, TValue b)
{
    if (a == b)
        return true;
    if (IsWord(a))
        return EqualWords(a, b);
    if (IsWord(b))
        return false;
    const bool emptyA = IsEmptyList(a);
    const bool emptyB = IsEmptyList(b);
    // Empty lists are settled before the loop, which reads the cells of both values.
    if (emptyA || emptyB)
        return emptyA && emptyB;
    // Nothing here allocates on the heap, so the references stay valid.
    std::vector<std::pair<TValue, TValue>> pending{{a, b}};
    // Pairs of cells still to compare wait in a vector instead of on the call stack, so deep
    // nesting does not exhaust it. The rest is pushed before the first item, which makes sublists
    // come up first.
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        const TValue restX = Cell(x).Rest;
        const TValue restY = Cell(y).Rest;
        // One list ends before the other, so their lengths differ.
        if ((restX == Nil) != (restY == Nil))
            return false;
        // Lists that share the same tail need no further comparison from there on.
        if (restX != restY)
            pending.emplace_back(restX, restY);
        const TValue firstX = Cell(x).First;
        const TValue firstY = Cell(y).First;
        if (firstX == firstY)
            continue;
        if (firstX != Nil && IsWord(firstX)) {
            if (!EqualWords(firstX, firstY))
                return false;
            continue;
        }
        // A nil first belongs to an empty list's cell, so an empty sublist differs here from one
        // that holds an item.
        if (firstX == Nil || firstY == Nil || IsWord(firstY))
            return false;
        pending.emplace_back(firstX, firstY);
    }
    return true;
}

// For the inputs a, [b c] and d the result grows from [d] to [b c d] to [a b c d]. Words go in as
// items and lists give their items. A list met while the result is still Nil is taken as it is,
// without copying.
TValue SentencePrimitive(uint8_t count)
{
    LocalRoot result;
    LocalRoot item;
    for (unsigned n = 0; n < count; ++n) {
        item = PopValue();
        if (IsWord(item))
            result = Cons(0, item, result);
        else if (IsEmptyList(item))
            continue;
        else if (result == Nil)
            result = static_cast<TValue>(item);
        else
            result = AppendCopy(item, result);
    }
    return NilToEmptyList(result);
}

// Each input becomes one item, lists included, so a and [b] give [a [b]]; no inputs give the empty
// list.
TValue ListPrimitive(uint8_t count)
{
    LocalRoot result;
    for (unsigned n = 0; n < count; ++n) {
        const TValue item = PopValue();
        result = Cons(0, item, result);
    }
    return NilToEmptyList(result);
}

TValue IgnorePrimitive(uint8_t count)
{
    for (unsigned n = 0; n < count; ++n)
        PopValue();
    return Nil;
}

}  // namespace kestrando
