/*
 * Takes items out of lists, arrays and words by position, counting from 1. ItemByIndex checks its
 * inputs, turns a number or a list of start and count into integers and passes them to SubItems,
 * which branches on the kind of the thing. ItemsAsList breaks an array or word into a list of
 * one-item pieces. Index failures set the error state and answer Nil, and LocalRoot holds values
 * that are needed again after an allocation.
 */
#include "interpreter/values/sub_items.h"

#include <algorithm>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"

namespace kestrando {

namespace {

}  // namespace

TValue CopyItemsOnto(uint32_t n, TValue list, TValue tail)
{
    LocalRoot source(list), rest(tail), reversed;
    // Consing at the front turns the items round: two items of [a b c] collect as [b a], and
    // ReverseOnto restores their order before tail. A cell whose First is Nil ends the run like
    // Nil itself.
    for (uint32_t k = 0; k < n && source != Nil && Cell(source).First != Nil; ++k) {
        reversed = Cons(0, Cell(source).First, reversed);
        source = Cell(source).Rest;
    }
    return ReverseOnto(reversed, rest);
}

// The item count is part of the kind byte, so ArrayKind + n must not exceed 255.
TValue MakeArrayAtom(unsigned n) { return MakeAtom(static_cast<uint8_t>(ArrayKind + n), 4 * size_t(n)); }

TValue MakeWordKeepingPrefix(std::string_view chars)
{
    if (chars.empty())
        return EmptyWord;
    const uint8_t first = static_cast<uint8_t>(chars.front());
    if (first != '"' && first != ':')
        return MakeWord(chars);
    // The length passed on counts the prefix character, and a prefix standing alone gets Nil as
    // its inner word.
    const TValue inner = chars.size() > 1 ? MakeWord(chars.substr(1)) : Nil;
    return MakePrefixedWord(first, static_cast<uint16_t>(chars.size()), inner);
}

std::string FullWordText(TValue word)
{
    std::string text;
    TCharCursor cursor(word);
    uint8_t c = 0;
    while (NextChar(cursor, c))
        text += static_cast<char>(c);
    return text;
}

TValue EmptyOfKind(TValue thing)
{
    if (IsList(thing))
        return EmptyList;
    if (IsArray(thing))
        return MakeArrayAtom(0);
    return EmptyWord;
}

// start must be at least 1, since the word branch passes start - 1, which would wrap to 65535 for
// 0. asList matters for lists only, choosing between a run of items and the bare item.
TValue SubItems(uint16_t start, uint16_t count, bool asList, TValue thing)
{
    if (IsList(thing)) {
        TValue cell = thing;
        for (unsigned k = 1; k < start && cell != Nil; ++k)
            cell = Cell(cell).Rest;
        if (cell == Nil || Cell(cell).First == Nil) {
            SetError(ListIndexBeyondEnd, thing);
            return Nil;
        }
        if (!asList)
            return NilToEmptyList(Cell(cell).First);
        // When count covers the rest of the list, the answer is that very tail, sharing its cells
        // with thing; only a shorter run is copied.
        if (ListLength(cell) <= count)
            return cell;
        return CopyItemsOnto(count, cell, Nil);
    }
    if (IsArray(thing)) {
        const unsigned length = ArrayLength(thing);
        if (start > length) {
            SetError(ArrayIndexBeyondEnd, thing);
            return Nil;
        }
        // Cut to what is left: length 5, start 4 and count 9 give 2 items.
        const unsigned n = std::min<unsigned>(count, length - start + 1);
        LocalRoot source(thing);
        const TValue array = MakeArrayAtom(n);
        for (unsigned k = 0; k < n; ++k)
            SetArrayItem(array, k + 1, ArrayItem(source, start + k));
        return array;
    }
    return SubWord(thing, static_cast<uint16_t>(start - 1), count, true);
}

TValue ItemsAsList(TValue value)
{
    LocalRoot source(value);
    LocalRoot result;
    if (IsArray(value)) {
        // Runs from the last item to the first because Cons adds at the front. Each piece is
        // itself an array of one item.
        for (unsigned k = ArrayLength(value); k >= 1; --k) {
            const TValue piece = SubItems(static_cast<uint16_t>(k), 1, true, source);
            result = Cons(0, piece, result);
        }
        return result;
    }
    const std::string text = FullWordText(value);
    for (size_t k = text.size(); k-- > 0;) {
        const TValue piece = MakeWordKeepingPrefix(std::string_view(text).substr(k, 1));
        result = Cons(0, piece, result);
    }
    return result;
}

TValue ItemByIndex(TValue index, TValue thing)
{
    if (CheckNotEmpty(index) || CheckNotEmpty(thing))
        return Nil;
    if (!IsList(index)) {
        const int32_t start = ValueToIntegerInRange(index, 1, 65535);
        return ErrorCode ? Nil : SubItems(static_cast<uint16_t>(start), 1, false, thing);
    }
    LocalRoot held(thing);
    LocalRoot indexRoot(index);
    const int32_t start = ValueToIntegerInRange(Cell(index).First, 1, 65535);
    const TValue rest = Cell(indexRoot).Rest;
    // Without a second item the count is 1, so [3] answers a one-item list where a plain 3 answers
    // the item.
    const int32_t count = rest != Nil ? ValueToIntegerInRange(Cell(rest).First, 0, 65535) : 1;
    if (ErrorCode)
        return Nil;
    // Answered before any look at the length, so a start beyond the end is no error when count is
    // 0.
    if (count == 0)
        return EmptyOfKind(held);
    return SubItems(static_cast<uint16_t>(start), static_cast<uint16_t>(count), true, held);
}

}  // namespace kestrando
