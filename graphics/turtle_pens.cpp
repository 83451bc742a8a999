/*
 * Turns a turtle's stored pen, fill, window mode and position into values that drawing code can
 * use; nothing here draws. Pen state 3 puts the background in place of both colours. TurtleClip
 * also changes the turtle, so calling it is not a pure query.
 */
#include "graphics/turtle_pens.h"

#include <algorithm>

#include "graphics/graph_window.h"
#include "graphics/turtle_graphics.h"
#include "graphics/turtle_list.h"
#include "graphics/world_extents.h"
#include "interpreter/heap/objects.h"
#include "interpreter/values/real6.h"
#include "platform/logo_colours.h"

namespace kestrando {

namespace {

constexpr int64_t PointLimit = 32767;

// The range is symmetric: 40000 becomes 32767 and -32768 becomes -32767.
int ClampPoint(int64_t v) { return int(std::clamp<int64_t>(v, -PointLimit, PointLimit)); }

}  // namespace

TColourValue DrawingColour(TValue turtle)
{
    return Turtle(turtle).PenState == 3 ? ColourToRgb(BackgroundColour) : TurtlePenRgb(turtle);
}

TColourValue FillingColour(TValue turtle)
{
    const TTurtle& t = Turtle(turtle);
    if (t.PenState == 3)
        return ColourToRgb(BackgroundColour);
    // Number 255 means that the colour is in FillRgb, not in the palette.
    return t.FillColour == 255 ? Rgb(t.FillRgb[0], t.FillRgb[1], t.FillRgb[2]) : LogoColour(t.FillColour);
}

std::optional<TRect> TurtleClip(TValue turtle)
{
    TTurtle& t = Turtle(turtle);
    if (t.WindowMode == 0)
        return std::nullopt;
    t.WindowMode = 2;
    return WindowRectPixels(turtle);
}

TPicturePoint TurtlePoint(TValue turtle)
{
    return {ClampPoint(PictureX(FromReal6(Turtle(turtle).PosX))), ClampPoint(PictureY(FromReal6(Turtle(turtle).PosY)))};
}

void SelectTurtlePen(TGraphWindow& window, TValue turtle)
{
    const TTurtle& t = Turtle(turtle);
    window.SetPenColour(DrawingColour(turtle));
    window.SetPenStyle(t.Patterns & 0x0F);
    window.SetPenWidth(t.PenWidth);
    // Pen state 0 also gets the copy mix; whether to draw at all is not decided here.
    if (t.PenState == 2)
        window.SetMixReverse();
    else
        window.SetMixCopy();
}

}  // namespace kestrando
