/*
 * Checks wildcard matching of file names, which ignores case and must cover the whole name.
 */
#include "native/folder_listing.h"

#include <gtest/gtest.h>

namespace kestrando {

TEST(MatchesWildcard, Cases)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // "*.*" also matches names without a dot, while "*.txt" needs one. "*a*b" fails on "xaybz"
    // because the z is left over. Bytes C4 and E4 are one letter in two cases.
    const Case cases[] = {
        {"*.*", "README", true},
        {"*.*", "a.b.lgp", true},
        {"*.lgp", "A.B.LGP", true},
        {"*.lgp", "my game.lgp", true},
        {"*.lgp", "x.lgo", false},
        {"g?mes.lgp", "Games.lgp", true},
        {"games.lgp", "games.lgpx", false},
        {"*a*b*", "xaybz", true},
        {"*a*b", "xaybz", false},
        {"*.txt", "notes", false},
        {"\xC4*", "\xE4rger", true},
        {"", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

}  // namespace kestrando
