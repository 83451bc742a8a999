#pragma once

// The palette stack. The display is true colour: a Logo colour is its RGB,
// so selecting and realising a palette change no pixel, but the stack keeps
// its pairing of pushes and pops and its fatal errors.

#include <cstddef>

#include "platform/draw_types.h"

namespace kestrando {

class TDrawContext;

// False: the display has no palette.
constexpr bool PaletteDevice = false;

constexpr size_t PaletteStackLimit = 100;

// The program palette; 0 until the graphics make it.
extern THandle ProgramPaletteHandle;

// Selects the program palette into dc, remembering the one it had; a push
// beyond PaletteStackLimit entries is fatal internal error 527. Nothing for
// a null context.
void PushDcPalette(TDrawContext* dc);

// Selects back the palette saved by the newest push of dc and removes that
// entry; a context not on the stack is fatal internal error 528. Nothing for
// a null context.
void PopDcPalette(TDrawContext* dc);

size_t PaletteStackDepth();

}  // namespace kestrando
