/*
 * Saves and restores the palettes of drawing contexts on one stack that they share. A pop looks
 * for the newest entry of its own context, so pushes and pops of different contexts may
 * interleave.
 */
#include "platform/palette_stack.h"

#include <algorithm>
#include <vector>

#include "platform/draw_context.h"
#include "platform/heap_hooks.h"

namespace kestrando {

THandle ProgramPaletteHandle = 0;

namespace {

struct TPaletteStackEntry {
    TDrawContext* Context;
    THandle Previous;
};

std::vector<TPaletteStackEntry> PaletteStack;

}  // namespace

void PushDcPalette(TDrawContext* dc)
{
    if (!dc)
        return;
    if (PaletteStack.size() >= PaletteStackLimit)
        PlatformInternalError(527);
    PaletteStack.push_back({dc, dc->Selected.Palette});
    dc->Selected.Palette = ProgramPaletteHandle;
}

void PopDcPalette(TDrawContext* dc)
{
    if (!dc)
        return;
    const auto newest = std::find_if(PaletteStack.rbegin(), PaletteStack.rend(),
                                     [dc](const TPaletteStackEntry& e) { return e.Context == dc; });
    if (newest == PaletteStack.rend())
        PlatformInternalError(528);
    dc->Selected.Palette = newest->Previous;
    // base() points one element past the one a reverse iterator names, so the iterator is advanced
    // first to erase the found entry.
    PaletteStack.erase(std::next(newest).base());
}

size_t PaletteStackDepth() { return PaletteStack.size(); }

}  // namespace kestrando
