/*
 * Sets the shared turtle state to its starting values, brings up the graphics in a fixed order and
 * resets picture and turtles for clearscreen. InitTurtleUnit touches plain state and the heap
 * connection only; StartTurtleGraphics allocates and ends by creating the first turtle, which also
 * fills the told chain.
 */
#include "graphics/turtle_graphics.h"

#include "graphics/heap_connection.h"
#include "graphics/mouse_events.h"
#include "graphics/sprite_compositor.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_shape.h"
#include "graphics/turtle_surface.h"
#include "graphics/world_extents.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"

namespace kestrando {

TColourValue BackgroundColour = PaletteIndexColour(15);
uint8_t ImageMode = 0;

void InitTurtleUnit()
{
    ConnectGraphicsToHeap();
    TellMask = 1;
    ToldChainMask = 1;
    FirstToldTurtle = Nil;
    BackgroundColour = PaletteIndexColour(15);
    ImageMode = 0;
    SceneBusy = false;
    PendingSceneRequests.Clear();
}

void StartTurtleGraphics()
{
    MakeEmptyImage();
    // Registered as roots before the shape and the first turtle are allocated, so that the heap
    // knows these variables by the time they refer to records.
    Protect(FirstToldTurtle);
    Protect(MouseTurtle);
    InstallMouseEventSource();
    AllocateDirtyRectList();
    MeasureWorld();
    WorldChanged = false;
    // The error state is put back after loading, so a built-in shape that cannot be loaded does
    // not leave an error at start.
    const uint16_t error = ErrorCode;
    LoadBuiltinShape();
    ErrorCode = error;
    CreateFirstTurtle();
}

void clearscreen()
{
    UpdateWorldIfResized();
    // With a scene update already in progress nothing is cleared or moved.
    if (SceneBusy)
        return;
    BeginSceneUpdate();
    if (TTurtleSurface* surface = TurtleSurface())
        surface->Clean();
    for (TValue t = TurtleList; t != Nil; t = Turtle(t).Next) {
        TTurtle& turtle = Turtle(t);
        turtle.PosX = turtle.HomeX;
        turtle.PosY = turtle.HomeY;
        turtle.Heading = turtle.HomeHeading;
        WrapIntoWorld(t);
        // A raised pen (0) stays up, while any other pen state returns to 1, plain pen down.
        // Shape, visibility and told state are kept.
        Turtle(t).Phase = 1;
        if (Turtle(t).PenState != 0)
            Turtle(t).PenState = 1;
        PlaceSprite(t);
    }
    FlushSceneUpdate();
}

}  // namespace kestrando
