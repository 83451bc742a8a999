/*
 * Checks how the turtle dialog's numbers are written and which texts its number fields accept
 * while being typed.
 */
#include <gtest/gtest.h>

#include "choosers/turtle_maker.h"

namespace kestrando {

TEST(TurtleMaker, NumbersHaveAtMostTwoDecimals)
{
    const std::pair<long double, const char*> cases[] = {
        {12.5L, "12.5"}, {90, "90"}, {-0.25L, "-0.25"}, {33.333L, "33.33"}, {7.10L, "7.1"}, {4.006L, "4.01"}, {0, "0"},
    };
    for (const auto& [x, text] : cases)
        EXPECT_EQ(FormatTurtleNumber(x), text) << text;
}

TEST(TurtleMaker, CoordinateTextsReadAsAWholeNumber)
{
    for (const char* good : {"", "-", "12", "-3.5", "1."})
        EXPECT_TRUE(NumberTextValid(good)) << good;
    for (const char* bad : {"--", "1-", "1.2.3"})
        EXPECT_FALSE(NumberTextValid(bad)) << bad;
}

}  // namespace kestrando
