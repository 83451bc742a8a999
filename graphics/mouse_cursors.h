#pragma once

// The graphics window's mouse cursors: cursors 0-15 by number, cursors made from pictures,
// and the cursor of each state of the mouse (move mode, a drag, panning, the left button).
// Cursors drawn by the program and cursors made from pictures are graphics objects; on the
// screen, pixels that would invert it show black.

#include <QCursor>

#include <optional>

#include "platform/draw_types.h"
#include "resources/cursors.h"

class QImage;
class QWidget;

namespace kestrando {

// A picture for a cursor: its colour bitmap, its mask (0 when none) and its hot spot.
struct TCursorPicture {
    int HotX = 0;
    int HotY = 0;
    THandle Colour = 0;
    THandle Mask = 0;
};

// The planes of a cursor from a picture: white and Logo colour 7 pixels set the XOR plane;
// pixels neither black nor white, and those the picture does not cover, set the AND plane,
// which is inverted where the mask is white. A picture larger than the cursor is stretched
// to it, its hot spot scaled alike.
TCursorPlanes CursorPlanesOf(int hotX, int hotY, const QImage& colour, const QImage* mask);
// A cursor object from a picture's bitmaps; 0 when a bitmap is missing or the object cannot
// be made.
THandle CreateCursorFromBitmaps(int hotX, int hotY, THandle colour, THandle mask);
// A picture's planes as two cursor-sized mono bitmaps (white where a bit is set) with the
// cursor's hot spot; nothing when a bitmap is missing or cannot be made.
struct TCursorPlaneBitmaps {
    THandle And = 0;
    THandle Xor = 0;
    int HotX = 0;
    int HotY = 0;
};
std::optional<TCursorPlaneBitmaps> CursorPlaneBitmaps(const TCursorPicture& picture);
// The screen form of a cursor object: black where the screen goes black or would be
// inverted; shown where the AND plane is clear or the XOR plane set. A null cursor for none.
QCursor QCursorOfObject(THandle cursor);

// What the mouse is doing, for the cursor it shows.
enum class TMouseState : uint8_t { Released, Pressed, MoveMode, Dragging, Panning };

class TMouseCursors {
public:
    TMouseCursors();
    ~TMouseCursors();
    TMouseCursors(const TMouseCursors&) = delete;
    TMouseCursors& operator=(const TMouseCursors&) = delete;

    // Cursor number (outside 0-15: 0) as released and pressed cursor; the current number
    // again does nothing. False with error 261 when the cursor cannot be made; the old one
    // stays.
    bool SetShape(int number);
    // The released cursor from picture 1 (the class cursor when there is none), the pressed
    // one from picture 2 (the released one when there is none). False with error 261 when
    // either cannot be made; the old ones stay.
    bool FromPictures(const std::optional<TCursorPicture>& released, const std::optional<TCursorPicture>& pressed);
    // -1 for cursors from pictures.
    int Number() const { return number_; }
    // Sets the window's cursor for the state.
    void Show(QWidget& window, TMouseState state) const;

private:
    // A system shape, an owned cursor object, or neither: the class cursor.
    struct TCursor {
        std::optional<Qt::CursorShape> Shape;
        THandle Object = 0;
        QCursor Screen;
        bool IsClass() const { return !Shape && Object == 0; }
    };
    static TCursor OfObject(THandle object);
    void Replace(TCursor released, TCursor pressed, int number);

    // The pressed cursor may share the released one's object.
    TCursor released_;
    TCursor pressed_;
    int number_ = 0;
    THandle moveObject_ = 0;
    QCursor move_;
};

}  // namespace kestrando
