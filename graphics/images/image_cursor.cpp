/*
 * Sets the mouse cursor of the current graphics window, from a number or from image phases. For an
 * image, the hot spots and bitmap handles of up to two phases are handed to the window. Without a
 * current window the calls do nothing.
 */
#include "graphics/images/image_cursor.h"

#include "graphics/graph_window.h"
#include "graphics/images/image_values.h"
#include "graphics/turtle_shape.h"

namespace kestrando {

namespace {

constexpr int EmptyCursor = 11;

TCursorPicture CursorPictureOf(TValue phase)
{
    const TPhaseData data = PhaseData(phase);
    return {data.HotX, data.HotY, data.Colour, data.Mask};
}

}  // namespace

void SetMouseCursorNumber(int number)
{
    if (TGraphWindow* window = CurrentGraphWindow())
        window->SetMouseCursorShape(number);
}

void SetMouseCursorImage(TValue image)
{
    const unsigned phases = PhaseCount(image);
    if (phases == 0) {
        SetMouseCursorNumber(EmptyCursor);
        return;
    }
    if (TGraphWindow* window = CurrentGraphWindow())
        window->CursorFromPictures(CursorPictureOf(PhaseOf(image, 1)),
                                   phases > 1 ? std::optional(CursorPictureOf(PhaseOf(image, 2))) : std::nullopt);
}

}  // namespace kestrando
