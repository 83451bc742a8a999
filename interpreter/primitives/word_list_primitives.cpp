/*
 * Takes apart, joins, indexes, counts and reorders words, lists and arrays for the core
 * dispatcher, which reaches the handlers through the table in InstallWordListPrimitives. Inputs
 * lie on the value stack with the last one on top, so handlers pop them in reverse. Each then
 * branches on the kind of value: lists are rebuilt by consing or copying cells onto a tail, arrays
 * by filling a new array, words by way of a std::string. Errors travel through ErrorCode with Nil
 * as the result. Values needed after an allocation stay in a LocalRoot or on the value stack until
 * the result is built.
 */
#include "interpreter/primitives/word_list_primitives.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/random_numbers.h"
#include "interpreter/values/sub_items.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/core_dispatch.h"
#include "interpreter/vocabulary/primitive_codes.h"

namespace kestrando {

namespace {

// Word lengths are handled as uint16_t in this code, so a joined or replaced word is checked
// against this limit before it is made.
constexpr size_t MaxWordLength = 65535;

// A new array of the items of source from..to (1-based, inclusive).
TValue ArraySlice(TValue source, unsigned from, unsigned to)
{
    // Butfirst and butlast of a one-item array arrive here as 2..1 and 1..0 and give an empty
    // array.
    if (to < from)
        return MakeArrayAtom(0);
    // MakeArrayAtom allocates, so the source is rooted first and its items are read through the
    // root.
    LocalRoot held(source);
    const TValue array = MakeArrayAtom(to - from + 1);
    // Both arrays count from 1: for the range 3..5, items 3, 4 and 5 go to places 1, 2 and 3.
    for (unsigned k = from; k <= to; ++k)
        SetArrayItem(array, k - from + 1, ArrayItem(held, k));
    return array;
}

// Stops at the end of a shorter list, so n = 5 on three items gives Nil. ReplaceInList relies on
// this when the count reaches past the end.
TValue CellAfter(TValue list, uint32_t n)
{
    for (uint32_t k = 0; k < n && list != Nil; ++k)
        list = Cell(list).Rest;
    return list;
}

// The list must have at least one cell, because the first Rest is read before any test.
TValue LastCell(TValue list)
{
    while (Cell(list).Rest != Nil)
        list = Cell(list).Rest;
    return list;
}

// first, last, butfirst, butlast.
TValue PartOfValue(uint16_t code, uint8_t)
{
    LocalRoot v = PopValue();
    const TValueClass kind = ClassifyNonEmpty(v);
    // The branches below need at least one item: with a length of zero, length - 1 and n - 1 would
    // wrap around.
    if (ErrorCode)
        return Nil;
    if (kind == ListClass) {
        switch (static_cast<TPrimitiveCode>(code)) {
        case TPrimitiveCode::First:
            return NilToEmptyList(Cell(v).First);
        case TPrimitiveCode::Last:
            return NilToEmptyList(Cell(LastCell(v)).First);
        case TPrimitiveCode::ButFirst:
            // The rest shares its cells with v. For a one-item list it is Nil, which has to become
            // EmptyList before it is handed out as a value.
            return NilToEmptyList(Cell(v).Rest);
        default:
            // The end of a list cannot be cut off without changing shared cells, so all items but
            // the last are copied: [a b c] copies a and b onto Nil.
            return NilToEmptyList(CopyItemsOnto(ListLength(v) - 1, v, Nil));
        }
    }
    if (kind == ArrayClass) {
        const unsigned n = ArrayLength(v);
        switch (static_cast<TPrimitiveCode>(code)) {
        case TPrimitiveCode::First:
            // The first or last of an array is a one-item array, not the bare item, so a one-item
            // array can be its own answer.
            return n == 1 ? TValue(v) : ArraySlice(v, 1, 1);
        case TPrimitiveCode::Last:
            return n == 1 ? TValue(v) : ArraySlice(v, n, n);
        case TPrimitiveCode::ButFirst:
            return ArraySlice(v, 2, n);
        default:
            return ArraySlice(v, 1, n - 1);
        }
    }
    const uint16_t length = WordLength(v);
    switch (static_cast<TPrimitiveCode>(code)) {
    case TPrimitiveCode::First:
        return SubWord(v, 0, 1, true);
    case TPrimitiveCode::Last:
        // SubWord counts from 0 here: in a word of five characters the last one starts at 4.
        return SubWord(v, static_cast<uint16_t>(length - 1), 1, true);
    case TPrimitiveCode::ButFirst:
        return WordButFirst(v);
    default:
        return SubWord(v, 0, static_cast<uint16_t>(length - 1), true);
    }
}

// Joins the pieces lying on the value stack (the first deepest) as sentence
// does; pops them.
TValue SentenceOfStacked(unsigned count)
{
    LocalRoot result;
    // PeekValue(0) is the last input, so the sentence grows from its end towards its front.
    for (unsigned n = 0; n < count; ++n) {
        const TValue piece = PeekValue(n);
        // A word takes one new cell and an empty list adds nothing. The first non-empty list met
        // while nothing is built yet serves as the tail uncopied; later ones are copied in front.
        // For a, [b c] and [], the empty list is skipped, [b c] is taken as it is and a is put
        // before it: [a b c].
        if (IsWord(piece))
            result = Cons(0, piece, result);
        else if (IsEmptyList(piece))
            continue;
        else if (result == Nil)
            result = piece;
        else
            result = CopyItemsOnto(UINT32_MAX, piece, result);
    }
    // The pieces leave the stack only now, since it kept them reachable while cells were being
    // allocated.
    for (unsigned n = 0; n < count; ++n)
        PopValue();
    return NilToEmptyList(result);
}

// A plain index makes one lookup. When the first item of the index is itself a list, each item of
// the index is looked up separately and the pieces are joined, so [[1] [3]] looks up [1], then
// [3]. The pieces of a list are joined as sentence does, others as word does.
TValue Item(uint16_t, uint8_t)
{
    LocalRoot thing = PopValue();
    LocalRoot index = PopValue();
    if (!HasFirstItem(index) || !IsList(Cell(index).First))
        return ItemByIndex(index, thing);
    unsigned pieces = 0;
    for (LocalRoot cell(index); cell != Nil && Cell(cell).First != Nil; cell = Cell(cell).Rest) {
        const TValue piece = ItemByIndex(Cell(cell).First, thing);
        if (ErrorCode) {
            // The pieces pushed so far must come off, or the stack would be unbalanced for the
            // caller.
            for (unsigned n = 0; n < pieces; ++n)
                PopValue();
            return Nil;
        }
        PushValue(piece);
        ++pieces;
    }
    if (IsList(thing))
        return SentenceOfStacked(pieces);
    // The first piece lies deepest: with three pieces, k = 0 reads depth 2. They stay stacked
    // because JoinWords reads its inputs more than once.
    const TValue joined = JoinWords(pieces, [pieces](unsigned k) { return PeekValue(pieces - 1 - k); });
    for (unsigned n = 0; n < pieces; ++n)
        PopValue();
    return joined;
}

TValue Pick(uint16_t, uint8_t)
{
    LocalRoot thing = PopValue();
    if (CheckNotEmpty(thing))
        return Nil;
    const uint32_t n = ItemCount(thing);
    // The cap keeps the 1-based position within uint16_t: the highest draw, 65534, plus 1 is
    // 65535.
    const uint16_t r = static_cast<uint16_t>(RandomBelow(static_cast<uint16_t>(std::min<uint32_t>(n, 65535))) + 1);
    return SubItems(r, 1, false, thing);
}

TValue Count(uint16_t, uint8_t) { return LongintToAtom(static_cast<int32_t>(ItemCount(PopValue()))); }

// The inputs are popped after joining, whether it succeeded or not, so the stack is balanced on
// both paths.
TValue Word(uint16_t, uint8_t count)
{
    const TValue joined = JoinWords(count, [count](unsigned k) { return PeekValue(count - 1 - k); });
    for (unsigned n = 0; n < count; ++n)
        PopValue();
    return joined;
}

TValue FirstPut(uint16_t, uint8_t)
{
    LocalRoot list = PopValue();
    LocalRoot item = PopValue();
    // With a second input that is not a list, the two are joined as words, item in front.
    if (!IsList(list))
        return JoinWords(2, [&](unsigned k) { return k == 0 ? TValue(item) : TValue(list); });
    const TValue first = NilToEmptyList(item);
    // A chain of cells ends in Nil, not in the EmptyList value, so an empty list is replaced by
    // Nil here. Otherwise the old list becomes the tail without being copied.
    return Cons(0, first, IsEmptyList(list) ? Nil : TValue(list));
}

TValue LastPut(uint16_t, uint8_t)
{
    LocalRoot list = PopValue();
    LocalRoot item = PopValue();
    // The order is the opposite of FirstPut: the item goes behind the word.
    if (!IsList(list))
        return JoinWords(2, [&](unsigned k) { return k == 0 ? TValue(list) : TValue(item); });
    LocalRoot last = Cons(0, NilToEmptyList(item), Nil);
    if (IsEmptyList(list))
        return last;
    // The list may be shared, so its cells are copied in front of the new last cell instead of
    // being relinked. UINT32_MAX asks for all items.
    return CopyItemsOnto(UINT32_MAX, list, last);
}

// The start and count of a replace index; false with the error set.
bool ReplaceRange(TValue index, uint16_t& start, uint16_t& count)
{
    if (CheckNotEmpty(index))
        return false;
    LocalRoot held(index);
    // A list index gives start and count, a number gives only the start: [3 2] means two items
    // from 3, while [3] and 3 mean one. A count of 0 removes nothing, which makes the replacement
    // an insertion.
    if (IsList(index)) {
        start = static_cast<uint16_t>(ValueToIntegerInRange(Cell(held).First, 1, 65535));
        const TValue rest = Cell(held).Rest;
        count = rest != Nil ? static_cast<uint16_t>(ValueToIntegerInRange(Cell(rest).First, 0, 65535)) : 1;
    } else {
        start = static_cast<uint16_t>(ValueToIntegerInRange(index, 1, 65535));
        count = 1;
    }
    // The conversions report through ErrorCode, tested once here; start and count are not to be
    // used when this returns false.
    return ErrorCode == 0;
}

TValue ReplaceInList(bool listIndex, uint16_t start, uint16_t count, TValue thing, TValue replacement)
{
    // With a list index the items of the replacement are spliced in, so it must be a list. With a
    // number it goes in as a single item, even when it is a list.
    if (listIndex && !IsList(replacement)) {
        SetError(1538, replacement);
        return Nil;
    }
    const uint32_t length = ListLength(thing);
    // One past the end is allowed and appends.
    if (start > length + 1) {
        SetError(ListIndexBeyondEnd, thing);
        return Nil;
    }
    LocalRoot list(thing);
    // The result is built from the back: what follows the removed items, then the replacement,
    // then the items before start. For [a b c d] with index [2 2] and replacement [x], the tail
    // goes from [d] to [x d] to [a x d].
    LocalRoot tail = IsEmptyList(thing) ? Nil : CellAfter(thing, start - 1u + count);
    if (!listIndex)
        tail = Cons(0, NilToEmptyList(replacement), tail);
    else if (!IsEmptyList(replacement))
        tail = CopyItemsOnto(UINT32_MAX, replacement, tail);
    return NilToEmptyList(CopyItemsOnto(start - 1u, list, tail));
}

TValue ReplaceInArray(uint16_t start, uint16_t count, TValue thing, TValue replacement)
{
    if (CheckArray(replacement))
        return Nil;
    const unsigned length = ArrayLength(thing);
    if (start > length + 1) {
        SetError(ArrayIndexBeyondEnd, thing);
        return Nil;
    }
    // The count is cut to what is left from start on: length 5, start 4 and count 9 remove 2
    // items. The check above keeps this subtraction from going below zero.
    const unsigned removed = std::min<unsigned>(count, length - start + 1);
    const unsigned inserted = ArrayLength(replacement);
    const unsigned total = length - removed + inserted;
    if (total > MaxArrayItems) {
        SetError(ArrayTooLong, thing);
        return Nil;
    }
    LocalRoot source(thing), added(replacement);
    const TValue array = MakeArrayAtom(total);
    // The place k runs on through all three loops: the items before start, the inserted ones, then
    // those after the removed stretch.
    unsigned k = 1;
    for (unsigned n = 1; n < start; ++n)
        SetArrayItem(array, k++, ArrayItem(source, n));
    for (unsigned n = 1; n <= inserted; ++n)
        SetArrayItem(array, k++, ArrayItem(added, n));
    for (unsigned n = start + removed; n <= length; ++n)
        SetArrayItem(array, k++, ArrayItem(source, n));
    return array;
}

TValue ReplaceInWord(uint16_t start, uint16_t count, TValue thing, TValue replacement)
{
    if (CheckWordNotArray(replacement))
        return Nil;
    const std::string text = FullWordText(thing);
    if (start > text.size() + 1) {
        SetError(WordIndexBeyondEnd, thing);
        return Nil;
    }
    // Like the array case, this cuts the count at the end of the word; start - 1 is the 0-based
    // position.
    const size_t removed = std::min<size_t>(count, text.size() - (start - 1));
    const std::string inserted = FullWordText(replacement);
    // Nothing would change, so the word itself is returned instead of a rebuilt one.
    if (removed == 0 && inserted.empty())
        return thing;
    // For hello, start 2, count 3 and replacement i, this joins h, i and o into hio.
    const std::string result = text.substr(0, start - 1) + inserted + text.substr(start - 1 + removed);
    if (result.size() > MaxWordLength) {
        SetError(WordTooLong, thing);
        return Nil;
    }
    return MakeWordKeepingPrefix(result);
}

TValue Replace(uint16_t, uint8_t)
{
    LocalRoot replacement = PopValue();
    LocalRoot thing = PopValue();
    LocalRoot index = PopValue();
    uint16_t start = 1, count = 1;
    if (!ReplaceRange(index, start, count))
        return Nil;
    if (IsList(thing))
        return ReplaceInList(IsList(index), start, count, thing, replacement);
    // Arrays have to be picked out before CheckWord, which lets them through, as its use in
    // JoinWords shows.
    if (IsArray(thing))
        return ReplaceInArray(start, count, thing, replacement);
    if (CheckWord(thing))
        return Nil;
    return ReplaceInWord(start, count, thing, replacement);
}

// The positions 0..n-1 in the order reverse or shuffle puts them: order[k]
// is the source position of place k.
std::vector<uint32_t> ShuffledOrder(uint32_t n)
{
    // Each item draws one of the places still free, so the result is a permutation. For n = 3 and
    // draws 1, 0, 0, item 0 goes to place 1, item 1 to place 0 and item 2 to place 2, giving 1 0
    // 2.
    std::vector<uint32_t> order(n);
    std::vector<uint32_t> freePlaces(n);
    for (uint32_t k = 0; k < n; ++k)
        freePlaces[k] = k;
    for (uint32_t item = 0; item < n; ++item) {
        const uint32_t places = static_cast<uint32_t>(freePlaces.size());
        const uint32_t r = RandomBelow(static_cast<uint16_t>(std::min<uint32_t>(places, 65535)));
        order[freePlaces[r]] = item;
        // Erasing shifts the later places down, so the time grows with the square of n.
        freePlaces.erase(freePlaces.begin() + r);
    }
    return order;
}

// For n = 4 the order is 3 2 1 0.
std::vector<uint32_t> ReversedOrder(uint32_t n)
{
    std::vector<uint32_t> order(n);
    for (uint32_t k = 0; k < n; ++k)
        order[k] = n - 1 - k;
    return order;
}

// A new value of the thing's kind with its items in the given order.
TValue Reordered(TValue thing, const std::vector<uint32_t>& order)
{
    LocalRoot source(thing);
    const uint32_t n = static_cast<uint32_t>(order.size());
    if (IsList(thing)) {
        // The copy's cells are newer than the items they are given.
        LocalRoot copy = CopyItemsOnto(n, source, Nil);
        // The vector gives access by position, which the list lacks. It is no root, but source
        // keeps the items reachable and nothing is allocated on the Logo heap while it is in use.
        std::vector<TValue> items;
        items.reserve(n);
        for (TValue cell = source; cell != Nil; cell = Cell(cell).Rest) {
            const TValue item = Cell(cell).First;
            items.push_back(item);
        }
        TValue cell = copy;
        for (uint32_t k = 0; k < n; ++k, cell = Cell(cell).Rest) {
            Cell(cell).First = items[order[k]];
            // First was overwritten in an existing cell, so the summary covering that cell is
            // invalidated after each write.
            InvalidateRegionSummary(cell);
        }
        return copy;
    }
    if (IsArray(thing)) {
        const TValue array = MakeArrayAtom(n);
        // The order counts from 0 and array items from 1, hence the + 1 on both sides.
        for (uint32_t k = 0; k < n; ++k)
            SetArrayItem(array, k + 1, ArrayItem(source, order[k] + 1));
        return array;
    }
    const std::string text = FullWordText(thing);
    std::string result(n, ' ');
    for (uint32_t k = 0; k < n; ++k)
        result[k] = text[order[k]];
    return MakeWordKeepingPrefix(result);
}

// reverse and shuffle.
TValue Reorder(uint16_t code, uint8_t)
{
    LocalRoot thing = PopValue();
    const TValueClass kind = ValueClass(thing);
    if (ErrorCode)
        return Nil;
    // Other kinds of value have no items to move and are handed back unchanged.
    if (kind != ListClass && kind != WordClass && kind != ArrayClass)
        return thing;
    const uint32_t n = ItemCount(thing);
    // With no item or one there is nothing to reorder, so the value itself is returned, not a
    // copy.
    if (n <= 1)
        return thing;
    return Reordered(thing, code == CodeOf(TPrimitiveCode::Reverse) ? ReversedOrder(n) : ShuffledOrder(n));
}

TValue Char(uint16_t, uint8_t)
{
    const int32_t c = PopIntegerInRange(0, 255);
    if (ErrorCode)
        return Nil;
    // Codes above 127 turn negative where char is signed, but the byte stays the same.
    const char text = static_cast<char>(c);
    return MakeWord(std::string_view(&text, 1));
}

TValue Ascii(uint16_t, uint8_t)
{
    const TValue v = PopValue();
    if (CheckNonEmptyWord(v))
        return Nil;
    // Further characters of the word are ignored.
    return LongintToAtom(FirstChar(v));
}

TValue Sentence(uint16_t, uint8_t count) { return SentenceOfStacked(count); }
TValue List(uint16_t, uint8_t count) { return ListPrimitive(count); }

}  // namespace

TValue JoinWords(unsigned count, const std::function<TValue(unsigned)>& input)
{
    // The first pass checks and measures all inputs; only then is anything built.
    size_t characters = 0;
    unsigned elements = 0;
    bool texts = false, arrays = false;
    unsigned nonEmpty = 0, lastNonEmpty = 0;
    for (unsigned k = 0; k < count; ++k) {
        const TValue v = input(k);
        if (CheckWord(v))
            return Nil;
        const bool array = IsArray(v);
        const bool empty = array ? ArrayLength(v) == 0 : WordLength(v) == 0;
        // An empty word sets neither flag, so it may be joined with arrays. An empty array does
        // set its flag, so it clashes with a non-empty word.
        if (array)
            arrays = true;
        else if (!empty)
            texts = true;
        if (texts && arrays) {
            SetError(WordsAndArraysMixed, v);
            return Nil;
        }
        if (array) {
            elements += ArrayLength(v);
            if (elements > MaxArrayItems) {
                SetError(ArrayTooLong, v);
                return Nil;
            }
        } else {
            characters += WordLength(v);
            if (characters > MaxWordLength) {
                SetError(WordTooLong, v);
                return Nil;
            }
        }
        if (!empty) {
            ++nonEmpty;
            lastNonEmpty = k;
        }
    }
    // A single non-empty input is returned as it is, without building a new value.
    if (nonEmpty == 1)
        return input(lastNonEmpty);
    if (nonEmpty == 0)
        return arrays ? MakeArrayAtom(0) : EmptyWord;
    if (arrays) {
        const TValue array = MakeArrayAtom(elements);
        unsigned place = 1;
        for (unsigned k = 0; k < count; ++k) {
            const TValue v = input(k);
            for (unsigned n = 1; n <= ArrayLength(v); ++n)
                SetArrayItem(array, place++, ArrayItem(v, n));
        }
        return array;
    }
    std::string text;
    text.reserve(characters);
    for (unsigned k = 0; k < count; ++k)
        text += FullWordText(input(k));
    return MakeWordKeepingPrefix(text);
}

void InstallWordListPrimitives()
{
    // Where one handler serves several rows, as PartOfValue and Reorder do, it tells them apart by
    // the code it is passed.
    static constexpr TCoreRow Rows[] = {
        {TPrimitiveCode::First, PartOfValue},
        {TPrimitiveCode::Last, PartOfValue},
        {TPrimitiveCode::ButFirst, PartOfValue},
        {TPrimitiveCode::ButLast, PartOfValue},
        {TPrimitiveCode::Sentence, Sentence},
        {TPrimitiveCode::Word, Word},
        {TPrimitiveCode::Ascii, Ascii},
        {TPrimitiveCode::Char, Char},
        {TPrimitiveCode::Item, Item},
        {TPrimitiveCode::List, List},
        {TPrimitiveCode::FirstPut, FirstPut},
        {TPrimitiveCode::LastPut, LastPut},
        {TPrimitiveCode::Count, Count},
        {TPrimitiveCode::Replace, Replace},
        {TPrimitiveCode::Pick, Pick},
        {TPrimitiveCode::Shuffle, Reorder},
        {TPrimitiveCode::Reverse, Reorder},
    };
    SetCoreHandlers(Rows);
}

}  // namespace kestrando
