/*
 * Checks the balanced search tree that maps names to symbols. Tests insert through WordTreeInsert
 * into the tree at WordTreeRoot, then look names up, walk the tree both ways or measure it node by
 * node. The order depends on the global IgnoreCase, so lookups and inserts follow the case rule in
 * force at the time. The fixture builds a new heap and tree for each test and sets IgnoreCase back
 * to 1 afterwards.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "interpreter/heap/objects.h"
#include "tests/interpreter/word_heap_fixture.h"

namespace kestrando {

namespace {

class WordTreeTest : public WordHeapTest {
protected:
    // Returns the symbol found or made for the name; a known name gives back its existing symbol,
    // which the tests use to check identity.
    TValue Insert(const std::string& name)
    {
        TValue symbol = Nil;
        WordTreeInsert(WordTreeRoot, name, symbol);
        return symbol;
    }

    // Collects the names in walk order, so a backward walk must give the exact reverse of a
    // forward one.
    static std::vector<std::string> Names(bool ascending)
    {
        std::vector<std::string> names;
        auto visit = [&names](TValue s) { names.push_back(getstring(s)); };
        if (ascending)
            WordTreeWalk(WordTreeRoot, visit);
        else
            WordTreeWalkBack(WordTreeRoot, visit);
        return names;
    }

    // The height of the subtree, checking order and balance bytes on the way.
    static int CheckedHeight(TValue node)
    {
        if (node == Nil)
            return 0;
        const TValue left = Symbol(node).Left;
        const TValue right = Symbol(node).Right;
        // Compares direct children only; the order of the whole tree is covered by the sorted
        // check on the walk.
        if (left != Nil) {
            EXPECT_LT(CompareWords(Symbol(left).Name, Symbol(node).Name), 0);
        }
        if (right != Nil) {
            EXPECT_GT(CompareWords(Symbol(right).Name, Symbol(node).Name), 0);
        }
        const int l = CheckedHeight(left);
        const int r = CheckedHeight(right);
        // Balance codes: 0 for equal heights, 1 for a right side one taller, 2 for a left side one
        // taller. Heights 2 and 3 give 1. The -1 stands for a larger gap, which a balanced tree
        // must not have.
        const int expected = l == r ? 0 : r == l + 1 ? 1 : l == r + 1 ? 2 : -1;
        EXPECT_EQ(Symbol(node).Balance, expected) << getstring(node);
        return std::max(l, r) + 1;
    }
};

TEST_F(WordTreeTest, OneSymbolPerNameUnderTheCaseRule)
{
    const TValue fd = Insert("fd");
    EXPECT_EQ(Insert("FD"), fd);
    EXPECT_EQ(Insert("Fd"), fd);
    // The spelling of the first insert is kept.
    EXPECT_EQ(getstring(fd), "fd");
    // The literals are split because a hexadecimal escape takes in all hexadecimal digits that
    // follow, and a and A are such digits.
    EXPECT_EQ(Insert("\x8A"
                     "a"),
              Insert("\x9A"
                     "A"));
    EXPECT_EQ(WordTreeFindCString(WordTreeRoot, "fD"), fd);
    LocalRoot word = MakeWord("FD");
    EXPECT_EQ(WordTreeFind(WordTreeRoot, word), fd);
    EXPECT_EQ(WordTreeFindString(WordTreeRoot, "bk"), Nil);
}

TEST_F(WordTreeTest, CaseSignificantMakesASecondSymbol)
{
    const TValue fd = Insert("fd");
    // From here fd and FD are different names. The old symbol must still be found once both are in
    // the tree.
    IgnoreCase = 0;
    EXPECT_EQ(WordTreeFindString(WordTreeRoot, "FD"), Nil);
    const TValue upper = Insert("FD");
    EXPECT_NE(upper, fd);
    EXPECT_EQ(Insert("fd"), fd);
}

TEST_F(WordTreeTest, LongNamesAreTheirFirst255Characters)
{
    const std::string name(300, 'n');
    const TValue symbol = Insert(name);
    EXPECT_EQ(WordLength(symbol), 255);
    EXPECT_EQ(Insert(name.substr(0, 255)), symbol);
    // This name has 301 characters and differs from the stored one only after the cut.
    EXPECT_EQ(WordTreeFindString(WordTreeRoot, name + "m"), symbol);
}

TEST_F(WordTreeTest, AscendingAndMixedInsertsStayBalanced)
{
    std::vector<std::string> names;
    for (int i = 0; i < 2000; ++i) {
        char text[8];
        // The leading zeros make text order equal number order, so the inserts arrive strictly
        // ascending, the case that turns an unbalanced tree into a chain.
        std::snprintf(text, sizeof text, "w%05d", i);
        names.emplace_back(text);
    }
    for (const auto& name : names)
        Insert(name);
    // Runs 1999, 1992 and so on down to 4, which is 286 names, all sorting before the w names.
    for (int i = 1999; i >= 0; i -= 7)
        Insert("v" + std::to_string(i));
    const int height = CheckedHeight(WordTreeRoot);
    // With 2286 names, 1.44 times log2(2288) is about 16.07.
    EXPECT_LE(height, 16);  // an AVL tree of n nodes stays below 1.44 log2(n + 2)

    const std::vector<std::string> ascending = Names(true);
    EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end()));
    EXPECT_EQ(ascending.size(), names.size() + 286);
    std::vector<std::string> descending = Names(false);
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(descending, ascending);
    for (const auto& name : names)
        EXPECT_NE(WordTreeFindString(WordTreeRoot, name), Nil);
}

TEST_F(WordTreeTest, WalksFollowTheFoldedOrder)
{
    for (const char* name : {"b", "A", "c", "a1", "\xE9t\xE9"})
        Insert(name);
    // E9 folds to C9, still above the folded c, so the accented word comes last.
    EXPECT_EQ(Names(true), (std::vector<std::string>{"A", "a1", "b", "c", "\xE9t\xE9"}));
}

}  // namespace

}  // namespace kestrando
