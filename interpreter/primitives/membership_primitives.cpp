// member?, member, butmember, frommember, the type tests, not, and and or.
#include <string>

#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/primitives/word_list_primitives.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/sub_items.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/core_dispatch.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/truth_words.h"

namespace kestrando {

namespace {

// The first list cell whose item equals thing, with its position; nil when none.
TValue FindInList(TValue thing, TValue list, int32_t& position)
{
    position = 0;
    // The walk ends at nil and also at a cell whose item is nil, since such a cell holds no item.
    // Positions count from 1, which leaves 0 to mean not found.
    for (TValue cell = list; cell != Nil && Cell(cell).First != Nil; cell = Cell(cell).Rest) {
        ++position;
        if (EqualValues(thing, Cell(cell).First))
            return cell;
    }
    position = 0;
    return Nil;
}

// Puts each item that differs from thing in front of kept, which reverses them, and turns the
// result round at the end: [a b a c] without a collects c b and returns [b c]. The roots keep the
// values reachable while Cons allocates.
TValue ListWithout(TValue thing, TValue list)
{
    LocalRoot wanted(thing), source(list), kept;
    for (; source != Nil && Cell(source).First != Nil; source = Cell(source).Rest)
        if (!EqualValues(wanted, Cell(source).First))
            kept = Cons(0, Cell(source).First, kept);
    return NilToEmptyList(ReverseOnto(kept, Nil));
}

// Whether the piece of text at position matches thing.
bool PieceMatches(TValue thing, const std::string& text, size_t position, size_t length)
{
    // MakeWord allocates, so thing is rooted until the comparison is done.
    LocalRoot held(thing);
    const TValue piece = length == 0 ? EmptyWord : MakeWord(std::string_view(text).substr(position, length));
    return EqualWords(held, piece);
}

// The position (from 0) of the first piece of the word equal to thing, or
// npos.
size_t FindInWord(TValue thing, const std::string& text)
{
    const size_t length = WordLength(thing);
    // A thing longer than the text cannot occur in it; otherwise each start is tried from the
    // left, and na in banana is found at 2.
    if (length > text.size())
        return std::string::npos;
    LocalRoot held(thing);
    for (size_t position = 0; position + length <= text.size(); ++position)
        if (PieceMatches(held, text, position, length))
            return position;
    return std::string::npos;
}

TValue WordWithout(TValue thing, TValue word)
{
    const size_t length = WordLength(thing);
    // An empty thing would match without moving position forward and the loop below would not end,
    // so the word is returned unchanged.
    if (length == 0)
        return word;
    LocalRoot held(thing);
    const std::string text = FullWordText(word);
    std::string kept;
    // Matches are removed from left to right without overlap: taking aa from aaa skips two letters
    // and keeps the last a. The text is a copy, so words made during the comparisons cannot
    // disturb it.
    for (size_t position = 0; position < text.size();) {
        if (position + length <= text.size() && PieceMatches(held, text, position, length)) {
            position += length;
        } else {
            kept += text[position];
            ++position;
        }
    }
    return MakeWordKeepingPrefix(kept);
}

// The collection is the last input and so is popped first. One search answers three primitives:
// for na in banana, member? gives true, member gives 3 and frommember gives nana. A list may
// contain any value, but a word is searched only for another word.
TValue Membership(uint16_t code, uint8_t)
{
    LocalRoot collection = PopValue();
    LocalRoot thing = PopValue();
    if (IsList(collection)) {
        if (code == CodeOf(TPrimitiveCode::ButMember))
            return ListWithout(thing, collection);
        int32_t position = 0;
        const TValue found = FindInList(thing, collection, position);
        switch (code) {
        case CodeOf(TPrimitiveCode::MemberP):
            return TruthWord(found != Nil);
        case CodeOf(TPrimitiveCode::Member):
            return LongintToAtom(position);
        default:
            // The found cell itself is returned, so the answer shares its cells with the input
            // list.
            return found != Nil ? found : EmptyList;
        }
    }
    if (CheckWordNotArray(collection) || CheckWordNotArray(thing))
        return Nil;
    if (code == CodeOf(TPrimitiveCode::ButMember))
        return WordWithout(thing, collection);
    const std::string text = FullWordText(collection);
    const size_t position = FindInWord(thing, text);
    const bool found = position != std::string::npos;
    switch (code) {
    case CodeOf(TPrimitiveCode::MemberP):
        return TruthWord(found);
    case CodeOf(TPrimitiveCode::Member):
        return LongintToAtom(found ? static_cast<int32_t>(position + 1) : 0);
    default:
        return found ? MakeWordKeepingPrefix(std::string_view(text).substr(position)) : EmptyWord;
    }
}

TValue TypeTest(uint16_t code, uint8_t)
{
    const TValue v = PopValue();
    switch (static_cast<TPrimitiveCode>(code)) {
    case TPrimitiveCode::EmptyP: {
        // IsEmpty can raise an error, so its answer counts only if ErrorCode is still clear.
        const bool empty = IsEmpty(v);
        return ErrorCode ? Nil : TruthWord(empty);
    }
    case TPrimitiveCode::ListP:
        return TruthWord(IsList(v));
    case TPrimitiveCode::WordP:
        return TruthWord(IsWord(v) && !IsArray(v));
    default:
        return TruthWord(IsNumber(v));
    }
}

TValue Not(uint16_t, uint8_t)
{
    bool truth = false;
    if (!ReadTruthWord(PopValue(), truth))
        return Nil;
    return TruthWord(!truth);
}

// and, or: once the answer is settled the other inputs are popped untested.
TValue AndOr(uint16_t code, uint8_t count)
{
    // The truth value that decides the answer: false for and, true for or. Without inputs the
    // opposite is returned. Inputs come last first, so once a false last input has settled an and,
    // the earlier ones are not examined.
    const bool settling = code == CodeOf(TPrimitiveCode::Or);
    bool answer = !settling;
    for (unsigned n = 0; n < count; ++n) {
        const TValue v = PopValue();
        if (ErrorCode || answer == settling)
            continue;
        bool truth = false;
        if (ReadTruthWord(v, truth) && truth == settling)
            answer = settling;
    }
    return ErrorCode ? Nil : TruthWord(answer);
}

// equal?, = and <>: every input against the last.
TValue Equality(uint16_t code, uint8_t count)
{
    bool equal = true;
    if (count > 0) {
        // The inputs stay on the stack while they are compared and are popped by a second loop,
        // because the first stops at a difference. For <> one input that differs from the last is
        // enough for true; a single input counts as equal.
        const TValue last = PeekValue(0);
        for (unsigned n = 1; n < count && equal; ++n)
            equal = EqualValues(PeekValue(n), last);
    }
    for (unsigned n = 0; n < count; ++n)
        PopValue();
    return TruthWord(code == CodeOf(TPrimitiveCode::NotEqual) ? !equal : equal);
}

}  // namespace

void InstallMembershipPrimitives()
{
    for (uint16_t code : {CodeOf(TPrimitiveCode::MemberP), CodeOf(TPrimitiveCode::Member),
                          CodeOf(TPrimitiveCode::ButMember), CodeOf(TPrimitiveCode::FromMember)})
        SetCoreHandler(code, Membership);
    static constexpr TCoreRow Rows[] = {
        {TPrimitiveCode::EmptyP, TypeTest}, {TPrimitiveCode::ListP, TypeTest},  {TPrimitiveCode::NumberP, TypeTest},
        {TPrimitiveCode::WordP, TypeTest},  {TPrimitiveCode::Not, Not},         {TPrimitiveCode::And, AndOr},
        {TPrimitiveCode::Or, AndOr},        {TPrimitiveCode::EqualP, Equality}, {TPrimitiveCode::NotEqual, Equality},
    };
    SetCoreHandlers(Rows);
}

}  // namespace kestrando
