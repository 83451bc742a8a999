#pragma once

// Dragging a variable from the memory window onto the graphics page, where the drop makes
// a box turtle showing it. The boxes install the cursor and the drop.

#include <QCursor>
#include <QPoint>

#include <functional>
#include <string>
#include <string_view>

namespace kestrando {

struct TVariableDropHooks {
    // The cursor that carries the name during the drag.
    std::function<QCursor(std::string_view name)> DragCursor;
    // Makes a box of the variable at the screen point when the graphics window is under it;
    // false when it is not.
    std::function<bool(std::string_view name, QPoint screen)> DropAt;
};

extern TVariableDropHooks VariableDropHooks;

// Whether the variable can be dragged: it has a value that is not an array (nor an image),
// and a name of at most 16 characters.
bool CanDragVariable(std::string_view name);

// The memory window hides and the cursor carries the name until the right button is
// released; a release outside the graphics window beeps. Then the memory window shows again.
void StartVariableDrag(std::string name);

}  // namespace kestrando
