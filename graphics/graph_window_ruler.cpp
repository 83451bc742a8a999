/*
 * Places, draws, hides and reads the ruler of a graphics window. ShowRulerAtTurtle turns the
 * heading and position of a told turtle into ruler points, ShowRuler stores them in FRuler, and
 * DrawRuler paints that stored ruler into the window image. RulerReading takes a screen point back
 * to page coordinates and asks the same FRuler.
 */
#include "graphics/graph_window.h"
#include "graphics/turtle_list.h"
#include "graphics/world_extents.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/values/real6.h"

namespace kestrando {

namespace {

constexpr int BorderWidth = 1;

}  // namespace

bool TGraphWindow::ShowRulerAtTurtle(int side)
{
    TValue t;
    if (!RequireToldTurtles(t)) {
        // A lack of told turtles is reported by the result alone, so the pending error is cleared.
        ErrorCode = 0;
        ErrorDatum = Nil;
        return false;
    }
    // A side below 1 turns the ruler by half a circle: heading 90 becomes 270.
    const long double heading = FromReal6(Turtle(t).Heading) + (side < 1 ? 180 : 0);
    const TRuler ruler =
        TRuler::AtTurtle(heading, FromReal6(Turtle(t).PosX), FromReal6(Turtle(t).PosY), {PageOrigin.X, PageOrigin.Y});
    ShowRuler(ruler.FarEnd(), ruler.NearEnd(), ruler.Width(), ruler.Angle());
    return true;
}

void TGraphWindow::ShowRuler(TRulerPoint farEnd, TRulerPoint nearEnd, TRulerPoint width, int angle)
{
    FRuler.Show(farEnd, nearEnd, width, angle);
    DrawRuler();
}

void TGraphWindow::DrawRuler()
{
    if (!FReady)
        return;
    FRuler.Draw(FWindowImage, ScrollOrigin());
    InvalidateWindow({0, 0, FClientWidth, FClientHeight});
}

void TGraphWindow::HideRuler()
{
    FRuler.Hide();
    Paint({0, 0, FClientWidth, FClientHeight});
}

std::optional<int> TGraphWindow::RulerReading(const QPoint& screen) const
{
    // The border comes off first, so client (0, 0) is the first pixel inside it.
    const QPoint client = mapFromGlobal(screen) - QPoint(BorderWidth, BorderWidth);
    if (client.x() < 0 || client.y() < 0 || client.x() >= FClientWidth || client.y() >= FClientHeight)
        return std::nullopt;
    return FRuler.Reading({client.x() + FOriginX, client.y() + FOriginY});
}

}  // namespace kestrando
