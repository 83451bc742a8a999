#include "graphics/palette_reset.h"

#include "graphics/graph_window.h"
#include "graphics/turtle_graphics.h"
#include "platform/palette_stack.h"

namespace kestrando {

void resetpalette(bool repaint)
{
    TGraphWindow* window = CurrentGraphWindow();
    if (!window)
        return;
    window->SetPenColour(LogoColour(0));
    // The palette is true colour: the background keeps its colour rather
    // than turning white under a BackgroundColour that says otherwise.
    window->SetBackground(BackgroundColour, false);
    if (PaletteDevice && repaint)
        window->Paint({0, 0, window->ClientWidth(), window->ClientHeight()});
}

}  // namespace kestrando
