#pragma once

// The ruler that the heading picker lays along a turtle: a band 400 units
// long with ticks every 5 and labels every 20, drawn over the window only.

#include <QImage>

#include <optional>

#include "platform/draw_types.h"

namespace kestrando {

struct TRulerPoint {
    long X = 0;
    long Y = 0;
};

class TRuler {
public:
    // Laid along heading h from the picture point of the turtle at world
    // (x, y) with the page origin given: the far end 200 units ahead, the
    // near end 200 behind, 30 pixels wide to the right.
    static TRuler AtTurtle(long double heading, long double x, long double y, TPoint origin);

    // The angle rounded to the nearest 10 degrees; shown.
    void Show(TRulerPoint farEnd, TRulerPoint nearEnd, TRulerPoint width, int angle);
    void Hide() { FShown = false; }
    bool Shown() const { return FShown; }

    // Onto the window image whose top left is the picture point origin.
    void Draw(QImage& window, TPoint origin) const;
    // The reading at a picture point: 200 at the far end, 0 halfway, negative
    // behind; nothing off the band.
    std::optional<int> Reading(TPoint point) const;

    TRulerPoint FarEnd() const { return FFar; }
    TRulerPoint NearEnd() const { return FNear; }
    TRulerPoint Width() const { return FWidth; }
    int Angle() const { return FAngle; }

private:
    bool FShown = false;
    TRulerPoint FFar;
    TRulerPoint FNear;
    TRulerPoint FWidth;
    int FAngle = 0;
};

}  // namespace kestrando
