/*
 * Folds headings into one turn and writes the folded value back to the turtle.
 */
#include "graphics/headings.h"

#include <cmath>

#include "interpreter/heap/objects.h"
#include "interpreter/values/real6.h"

namespace kestrando {

long double FoldHeading(long double h)
{
    if (!std::isfinite(h))
        return h;
    long double r = (h >= 360 || h < 0) ? fmodl(h, 360.0L) : h;
    // fmodl keeps the sign of h: -450 leaves -90, which becomes 270.
    if (r < 0)
        r += 360;
    if (r >= 360)
        r -= 360;
    // Adding zero turns a negative zero into a positive one.
    return r + 0.0L;
}

long double NormalizeTurtleHeading(TValue turtle)
{
    const long double h = FoldHeading(FromReal6(Turtle(turtle).Heading));
    Turtle(turtle).Heading = ToReal6(h);
    return FromReal6(Turtle(turtle).Heading);
}

}  // namespace kestrando
