/*
 * Keeps symbols in a height-balanced binary tree that is linked through the Left, Right and
 * Balance fields of the symbols themselves. Insert goes down recursively to an empty place, then
 * on the way back relinks each subtree, updates the balances and rotates where one side has become
 * two higher. Lookups go down in a loop using the same folded comparison. Both ways cut names at
 * 255 characters, which they must do alike for an inserted name to be found again.
 */
#include "interpreter/values/word_tree.h"

#include <algorithm>
#include <vector>

#include "interpreter/base/fatal_errors.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/values/words.h"

namespace kestrando {

// A rotation can put another symbol at the top, so the root must be stored again after each
// insertion, as WordTreeInsert does through its reference.
TValue WordTreeRoot = Nil;
uint32_t WordTreeChanges = 0;

namespace {

constexpr uint16_t NameNotText = 697;
constexpr size_t MaxNameLength = 255;

// Balance bytes.
constexpr uint8_t kEven = 0;
constexpr uint8_t RightHigher = 1;
constexpr uint8_t LeftHigher = 2;

// The view points into the name's atom and is not a copy, so it must not outlive that atom's data.
// A name that is not a text atom is an internal error.
std::string_view NameText(TValue symbol)
{
    const TValue name = Symbol(symbol).Name;
    if (name == Nil || TagOf(name) != TTag::Atom || Atom(name).Kind != TextKind)
        InternalError(NameNotText);
    return {reinterpret_cast<const char*>(AtomData(name)), std::min<size_t>(Atom(name).Length, MaxNameLength)};
}

// What Insert hands to the parent: the top of the subtree, which may have changed, and whether its
// height rose by one.
struct Inserted {
    TValue subtree;
    bool grew;
};

// Rebalances a node whose left subtree grew two higher than its right one.
TValue RotateLeftHeavy(TValue node)
{
    const TValue left = Symbol(node).Left;
    // Single rotation. Inserting 3, 2, 1 makes 3 left-heavy over 2, and 2 comes up with 1 and 3
    // below it.
    if (Symbol(left).Balance == LeftHigher) {
        Symbol(node).Left = Symbol(left).Right;
        Symbol(left).Right = node;
        Symbol(node).Balance = kEven;
        Symbol(left).Balance = kEven;
        return left;
    }
    // Double rotation, for growth on the inner side. Inserting 3, 1, 2 brings the inner node 2 up
    // between 1 and 3.
    const TValue inner = Symbol(left).Right;
    const uint8_t innerBalance = Symbol(inner).Balance;
    Symbol(left).Right = Symbol(inner).Left;
    Symbol(node).Left = Symbol(inner).Right;
    Symbol(inner).Left = left;
    Symbol(inner).Right = node;
    // The inner node's left part went to left and its right part to node. If its left part was the
    // higher one, node received the shorter part on its left and is now higher on the right.
    Symbol(node).Balance = innerBalance == LeftHigher ? RightHigher : kEven;
    Symbol(left).Balance = innerBalance == RightHigher ? LeftHigher : kEven;
    Symbol(inner).Balance = kEven;
    return inner;
}

// The mirror image of RotateLeftHeavy: inserting 1, 2, 3 brings 2 up by a single rotation, and 1,
// 3, 2 does so by a double one.
TValue RotateRightHeavy(TValue node)
{
    const TValue right = Symbol(node).Right;
    if (Symbol(right).Balance == RightHigher) {
        Symbol(node).Right = Symbol(right).Left;
        Symbol(right).Left = node;
        Symbol(node).Balance = kEven;
        Symbol(right).Balance = kEven;
        return right;
    }
    const TValue inner = Symbol(right).Left;
    const uint8_t innerBalance = Symbol(inner).Balance;
    Symbol(right).Left = Symbol(inner).Right;
    Symbol(node).Right = Symbol(inner).Left;
    Symbol(inner).Right = right;
    Symbol(inner).Left = node;
    // Here node receives the inner node's left part as its right subtree, so it ends up higher on
    // the left when the inner node was higher on the right.
    Symbol(node).Balance = innerBalance == RightHigher ? LeftHigher : kEven;
    Symbol(right).Balance = innerBalance == LeftHigher ? RightHigher : kEven;
    Symbol(inner).Balance = kEven;
    return inner;
}

// Symbols never move, so node references stay valid across the allocations;
// the recursion is as deep as the tree, which stays logarithmic.
Inserted Insert(TValue node, std::string_view name, TValue& symbol)
{
    if (node == Nil) {
        // The root keeps the new name alive while MakeSymbol allocates.
        LocalRoot word = MakeWord(name);
        symbol = MakeSymbol();
        Symbol(symbol).Name = word;
        ++WordTreeChanges;
        return {symbol, true};
    }
    const int order = CompareStringToWord(name, Symbol(node).Name);
    if (order == 0) {
        symbol = node;
        return {node, false};
    }
    const bool toLeft = order < 0;
    const Inserted child = Insert(toLeft ? Symbol(node).Left : Symbol(node).Right, name, symbol);
    // The link must be stored before the test of grew: a rotation below changes the top of the
    // child but reports no growth.
    if (toLeft)
        Symbol(node).Left = child.subtree;
    else
        Symbol(node).Right = child.subtree;
    if (!child.grew)
        return {node, false};
    const uint8_t grownSide = toLeft ? LeftHigher : RightHigher;
    const uint8_t balance = Symbol(node).Balance;
    // An even node gets higher and the news goes on upward. Growth on the shorter side only evens
    // the node out, and its height stays as it was.
    if (balance == kEven) {
        Symbol(node).Balance = grownSide;
        return {node, true};
    }
    if (balance != grownSide) {
        Symbol(node).Balance = kEven;
        return {node, false};
    }
    // A rotation brings the subtree back to its height before the insertion, so the nodes above
    // need no change.
    return {toLeft ? RotateLeftHeavy(node) : RotateRightHeavy(node), false};
}

template <bool Ascending> void Walk(TValue root, const std::function<void(TValue)>& visit)
{
    // Descending order is the same walk with left and right exchanged.
    auto first = [](TValue n) { return Ascending ? Symbol(n).Left : Symbol(n).Right; };
    auto second = [](TValue n) { return Ascending ? Symbol(n).Right : Symbol(n).Left; };
    std::vector<TValue> pending;
    TValue node = root;
    while (node != Nil || !pending.empty()) {
        // Goes down to the first node in order, stacking the ancestors that are to be visited
        // after their first subtree.
        for (; node != Nil; node = first(node))
            pending.push_back(node);
        node = pending.back();
        pending.pop_back();
        // The way on is read before the visit, so a visitor that alters this node's links does not
        // divert the walk from it.
        const TValue next = second(node);
        visit(node);
        node = next;
    }
}

}  // namespace

void InitWordTree()
{
    WordTreeRoot = Nil;
    // The counter moves on instead of returning to 0, so a remembered count from before the
    // emptying does not match again.
    ++WordTreeChanges;
    Protect(WordTreeRoot);
}

TValue WordTreeFindString(TValue root, std::string_view name)
{
    // Without this cut a name of 300 characters would compare as longer than its stored 255 and
    // not be found.
    name = name.substr(0, std::min(name.size(), MaxNameLength));
    TValue node = root;
    while (node != Nil) {
        const int order = CompareBuffers(name, NameText(node));
        if (order == 0)
            return node;
        node = order < 0 ? Symbol(node).Left : Symbol(node).Right;
    }
    return Nil;
}

TValue WordTreeFind(TValue root, TValue word)
{
    // A word whose whole text lies in one text atom is read in place.
    TValue text = word;
    // A prefix is part of the name's text but lies outside the inner atom, so only words without
    // one can take the short way.
    if (text != Nil && TagOf(text) == TTag::PrefixedWord && PrefixedWord(text).Prefix == 0)
        text = PrefixedWord(text).Word;
    if (text != Nil && TagOf(text) == TTag::Atom && Atom(text).Kind == TextKind)
        return WordTreeFindString(root, TextAtomView(text));
    return WordTreeFindString(root, getstring(word));
}

TValue WordTreeFindCString(TValue root, const char* name) { return WordTreeFindString(root, name); }

bool WordTreeInsert(TValue& root, std::string_view name, TValue& symbol)
{
    name = name.substr(0, std::min(name.size(), MaxNameLength));
    const Inserted result = Insert(root, name, symbol);
    root = result.subtree;
    // This tells of height, not of novelty: a new symbol that fills the shorter side of the tree
    // gives false. WordTreeChanges does rise with each new symbol.
    return result.grew;
}

void WordTreeWalk(TValue root, const std::function<void(TValue)>& visit) { Walk<true>(root, visit); }

void WordTreeWalkBack(TValue root, const std::function<void(TValue)>& visit) { Walk<false>(root, visit); }

}  // namespace kestrando
