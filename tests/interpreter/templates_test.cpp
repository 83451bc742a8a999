/*
 * Tests apply, map, filter and generate, whose templates live in temporary procedures with names
 * that begin with internal.proc. Each case runs a line and checks its result or error, then walks
 * the word tree to see that no such procedure remains and that TemplateCounter is back to zero,
 * however the line ended.
 */
#include "primitive_fixture.h"

namespace kestrando {

namespace primitive_test {
namespace {

class TemplatesTest : public PrimitiveTest {
protected:
    // No template procedure is left.
    void ExpectNoTemplates(const char* after)
    {
        bool left = false;
        WordTreeWalk(WordTreeRoot, [&](TValue symbol) {
            // A name may stay in the tree; only one that still has a procedure counts. rfind with
            // position 0 tests for a prefix.
            if (Symbol(symbol).Procedure != Nil && getstring(Symbol(symbol).Name).rfind("internal.proc", 0) == 0)
                left = true;
        });
        EXPECT_FALSE(left) << after;
        EXPECT_EQ(TemplateCounter, 0u) << after;
    }
};

TEST_F(TemplatesTest, Results)
{
    ASSERT_EQ(Run("define \"twice [[x] [output word :x :x]]"), 0);
    struct TCase {
        const char* expression;
        const char* shown;
    };
    // In generate a count includes the start value, so a count of 1 answers just [7]. With a
    // condition it stops at the first value that fails: 1, 5 and 9 are kept, and 13 is left out.
    const TCase cases[] = {
        {"apply [:%1 + :%2] [3 4]", "7"},
        {"apply [first :%] [[a b]]", "a"},
        {"apply \"word [x 1]", "x1"},
        {"apply \"sum [1 2 3]", "6"},
        {"apply [[a b] [output :b]] [1 2]", "2"},
        {"(map [:%1 + :%2] [1 2] [3 4])", "[4 6]"},
        {"map [word :% :%] \"abc", "[aa bb cc]"},
        {"map \"twice [a b]", "[aa bb]"},
        {"(map \"sum [1 2] [3 4] [5 6])", "[9 12]"},
        {"map [:%] []", "[]"},
        {"filter [:% > 1] [1 2 3]", "[2 3]"},
        {"filter [] [1 2 3]", "[]"},
        {"filter \"number? [a 1 b 2]", "[1 2]"},
        {"generate 3 [:% * 2] 1", "[1 2 4]"},
        {"generate [:% < 10] [:% + 4] 1", "[1 5 9]"},
        {"generate 0 [:% + 1] 1", "[]"},
        {"generate 1 [:% + 1] 7", "[7]"},
        {"generate 3 [] \"a", "[a a a]"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Show(c.expression), c.shown) << c.expression;
        ExpectNoTemplates(c.expression);
    }
    EXPECT_EQ(Show("defined? \"internal.proc1"), "false");
}

// Long runs pass through many collections, with regions growing old under
// the template state.
TEST_F(TemplatesTest, LongRuns)
{
    ASSERT_EQ(Run("make \"data generate 2000 [:% + 1] 1"), 0);
    EXPECT_EQ(Show("count :data"), "2000");
    EXPECT_EQ(Show("last map [:% * 2] :data"), "4000");
    // The multiples of 3 up to 2000 end at 1998, which is 3 * 666.
    EXPECT_EQ(Show("count filter [0 = mod :% 3] :data"), "666");
    ExpectNoTemplates("long runs");
}

TEST_F(TemplatesTest, ErrorsLeaveNoTemplates)
{
    struct TCase {
        const char* line;
        uint16_t error;
    };
    const TCase cases[] = {
        {"show (map [:%1 + :%2] [1 2] [3])", 3074},
        {"show apply \"nosuchprocedure [1]", 4},
        {"show map [first :%] [a [] c]", 770},
        {"show filter [:%] [1 2]", 10},
        {"show generate [:% + 1] [:% + 1] 1", 10},
        {"show map [map [:% / 0] [1]] [1 2]", 14},
        {"show catch \"done [map [throw \"done] [1 2]]", 0},
        {"show generate 3 [xyzzy :%] 1", 0},
    };
    for (const TCase& c : cases) {
        const uint16_t error = Run(c.line);
        // An error of 0 in the table means that the number is not checked, only that no template
        // is left.
        if (c.error != 0) {
            EXPECT_EQ(error, c.error) << c.line;
        }
        ExpectNoTemplates(c.line);
    }
}

}  // namespace
}  // namespace primitive_test

}  // namespace kestrando
