/*
 * Runs the word and list primitives through the interpreter as a program would and compares what
 * they show or which error they raise. The tables for CheckShows hold bare expressions with the
 * expected text, those for CheckErrors whole commands with the error code and the text of the
 * datum. Many primitives accept both words and lists, and the rows set the two side by side, since
 * their results and error codes differ.
 */
#include "primitive_fixture.h"

namespace kestrando {

namespace primitive_test {
namespace {

class WordListPrimitivesTest : public PrimitiveTest { };

TEST_F(WordListPrimitivesTest, PartsOfWordsAndLists)
{
    // A part of a list keeps its nesting, so first of [[x y] z] is the list [x y]. Numbers are
    // taken apart as their text: last 1234 is 4.
    CheckShows({
        {"first \"abc", "a"},
        {"butfirst [a]", "[]"},
        {"last [a b c]", "c"},
        {"butlast \"abc", "ab"},
        {"bf \"abc", "bc"},
        {"bl [a b c]", "[a b]"},
        {"first [[x y] z]", "[x y]"},
        {"last 1234", "4"},
        {"count [a [b c] d]", "3"},
        {"count \"hello", "5"},
        {"count []", "0"},
    });
    // An empty list gives 770 and an empty word 1026; bf "a produces that empty word.
    CheckErrors({
        {"show last []", 770, nullptr},
        {"show first bf \"a", 1026, nullptr},
    });
}

TEST_F(WordListPrimitivesTest, Indexing)
{
    // An index may be a pair of start and count: [2 2] takes b and c. A count past the end is cut,
    // and a count of 0 gives an empty result. A list of pairs joins the pieces: [1 2] gives ab and
    // [4 1] gives d, together abd.
    CheckShows({
        {"item 2 [a b c]", "b"},
        {"item [2 2] [a b c d]", "[b c]"},
        {"item [2 0] \"abc", ""},
        {"item [2 5] [a b c d]", "[b c d]"},
        {"item [[1 2] [4 1]] \"abcde", "abd"},
        {"item [[1 1] [3 2]] [a b c d]", "[a c d]"},
        {"item 3 \"abcde", "c"},
    });
    // Past the end the code tells list from word, 3842 against 3586, and the datum is the whole
    // input. Index 0 already fails the range test, whose datum lists 1, 65535 and the value.
    CheckErrors({
        {"show item 4 [a b c]", 3842, "[a b c]"},
        {"show item 6 \"abc", 3586, "abc"},
        {"show item 0 [a b]", 6, "[1 65535 0]"},
        {"show item [] [a b]", 770, nullptr},
    });
}

TEST_F(WordListPrimitivesTest, Building)
{
    // sentence opens list inputs by one level and so drops empty ones, while list keeps each input
    // as one item. fput and lput on a word join characters instead of adding an item.
    CheckShows({
        {"word \"ab \"cd", "abcd"},
        {"(word \"ab)", "ab"},
        {"(word)", ""},
        {"(word bf \"a \"x bf \"a)", "x"},
        {"word 12 34", "1234"},
        {"fput \"a \"bc", "abc"},
        {"fput \"a []", "[a]"},
        {"fput [x] [y]", "[[x] y]"},
        {"lput \"d [a b c]", "[a b c d]"},
        {"lput \"a []", "[a]"},
        {"lput \"d \"abc", "abcd"},
        {"sentence \"a [b c]", "[a b c]"},
        {"(sentence \"a [b c] [] \"d)", "[a b c d]"},
        {"(list)", "[]"},
        {"list \"a [b]", "[a [b]]"},
        {"char 65", "A"},
        {"ascii \"a", "97"},
        {"reverse [a b c]", "[c b a]"},
        {"reverse \"abc", "cba"},
        {"reverse [a]", "[a]"},
    });
    CheckErrors({
        {"show word \"a [b]", 258, "[b]"},
        {"show char 256", 6, "[0 255 256]"},
        {"show ascii []", 2050, nullptr},
    });
}

TEST_F(WordListPrimitivesTest, WordLimits)
{
    // Words beyond 255 characters keep all of them; more than 65535 in all is
    // refused before anything is made.
    ASSERT_EQ(Run("make \"w \"abcdefghijklmnop"), 0);
    // Each pass doubles the 16 letters: 16 times 2 to the tenth is 16384.
    for (int n = 0; n < 10; ++n)
        ASSERT_EQ(Run("make \"w word :w :w"), 0);
    EXPECT_EQ(Show("count :w"), "16384");
    EXPECT_EQ(Show("last :w"), "p");
    // The last character is p at 16384, so the one before it is o.
    EXPECT_EQ(Show("item 16383 :w"), "o");
    // Four times 16384 is 65536, one more than the limit.
    EXPECT_EQ(Run("show (word :w :w :w :w)"), 18);
}

TEST_F(WordListPrimitivesTest, Replace)
{
    // A pair of start and count is replaced by the whole new text or by the items of the new list,
    // so lengths may change. A single index into a list puts the value in as one item, hence the
    // nested [d]. An index one past the end appends.
    CheckShows({
        {"replace 2 \"abcd \"XY", "aXYcd"},
        {"replace [2 2] \"abcd \"X", "aXd"},
        {"replace 5 \"abcd \"e", "abcde"},
        {"replace [2 0] \"abcd bf \"a", "abcd"},
        {"replace [1 4] \"abcd bf \"a", ""},
        {"replace 2 [a b c] \"x", "[a x c]"},
        {"replace [2 2] [a b c d] [x y z]", "[a x y z d]"},
        {"replace 4 [a b c] [d]", "[a b c [d]]"},
        {"replace [1 3] [a b c] []", "[]"},
    });
    // One past the end is still allowed, so the first refused index is 6 for four characters and 5
    // for three items. Replacing a pair in a list needs a list, and replacing in a word needs a
    // word.
    CheckErrors({
        {"show replace 6 \"abcd \"e", 3586, "abcd"},
        {"show replace 5 [a b c] \"x", 3842, "[a b c]"},
        {"show replace [1 1] [a b] \"x", 1538, "x"},
        {"show replace 1 \"abc [x]", 2050, "[x]"},
    });
}

TEST_F(WordListPrimitivesTest, Membership)
{
    // In a word the search is for a run of characters: bc is found in abcd, but ce is not. member
    // gives the 1-based position, or 0 if there is none. butmember removes each match, and
    // frommember keeps everything from the first match on, or gives an empty value of the same
    // kind.
    CheckShows({
        {"member? \"bc \"abcd", "true"},
        {"member? \"ce \"abcd", "false"},
        {"member \"c [a b c]", "3"},
        {"member \"z [a b c]", "0"},
        {"member \"cd \"abcd", "3"},
        {"member? 1 [1.0 2]", "true"},
        {"member? [b] [a [b]]", "true"},
        {"butmember \"b [a b c b]", "[a c]"},
        {"butmember \"b \"abcbd", "acd"},
        {"butmember \"a [a a]", "[]"},
        {"frommember \"c \"abcde", "cde"},
        {"frommember \"c [a b c d]", "[c d]"},
        {"frommember \"z [a b]", "[]"},
        {"frommember \"z \"ab", ""},
    });
    CheckErrors({
        {"show member? [a] \"abc", 2050, "[a]"},
    });
}

TEST_F(WordListPrimitivesTest, TestsTruthAndEquality)
{
    // With no inputs, and is true and or is false. Numbers compare by value, so 1 equals 1.0, and
    // words compare without regard to case. number? refuses the hexadecimal form $1F.
    CheckShows({
        {"empty? []", "true"},
        {"empty? bf \"a", "true"},
        {"empty? [a]", "false"},
        {"list? []", "true"},
        {"word? [a]", "false"},
        {"word? 12", "true"},
        {"number? \"12", "true"},
        {"number? \"$1F", "false"},
        {"not \"false", "true"},
        {"and \"true \"false", "false"},
        {"(and)", "true"},
        {"(or \"false \"false \"true)", "true"},
        {"(or)", "false"},
        {"equal? 1 1.0", "true"},
        {"(equal? 2 2 3)", "false"},
        {"(equal? 2 2 2)", "true"},
        {"equal? \"ABC \"abc", "true"},
        {"[a [b c]] = [a [b c]]", "true"},
        {"[a b] = [a b c]", "false"},
        {"1 <> 2", "true"},
    });
    CheckErrors({
        {"show not \"maybe", 10, "maybe"},
        {"show and \"true 5", 10, "5"},
    });
    // Once the answer is settled the other inputs are not tested.
    EXPECT_EQ(Show("(and \"maybe \"false)"), "false");
    // The deciding input stands last in both lines. Testing from left to right would have met
    // maybe first and raised error 10.
    EXPECT_EQ(Show("(or \"maybe \"true)"), "true");
}

TEST_F(WordListPrimitivesTest, PickAndShuffleKeepTheItems)
{
    // The results are random, so the checks hold for every possible order, and repeating them
    // covers more of the orders.
    for (int n = 0; n < 20; ++n) {
        EXPECT_EQ(Show("member? pick [a b c] [a b c]"), "true");
        const std::string shuffled = Show("shuffle [a b c d]");
        for (const char* item : {"a", "b", "c", "d"})
            EXPECT_NE(shuffled.find(item), std::string::npos) << shuffled;
        EXPECT_EQ(Show("count shuffle \"abcdef"), "6");
    }
    EXPECT_EQ(Run("show pick []"), 770);
}

}  // namespace
}  // namespace primitive_test

}  // namespace kestrando
