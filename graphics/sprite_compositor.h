#pragma once

// Turtle sprites over the picture: every change of sprites runs as one scene
// update that collects dirty rectangles and, at its end, composes each of
// them once (picture, then the sprites that meet it in drawing order) and
// copies it to the window.

#include <cstddef>
#include <cstdint>
#include <span>

#include "graphics/scene_requests.h"
#include "interpreter/base/heap_value.h"

namespace kestrando {

// Picture pixels, bounds inclusive; empty when right < left or bottom < top.
struct TPictureRect {
    int Left = 0;
    int Top = 0;
    int Right = -1;
    int Bottom = -1;
    friend bool operator==(const TPictureRect&, const TPictureRect&) = default;
};

constexpr size_t DirtyRectCapacity = 8000;
constexpr int TileSize = 300;

extern bool SceneBusy;
// Requests that handlers made while an update was open.
extern TSceneRequestQueue PendingSceneRequests;

// Room for the dirty rectangles (graphics start).
void AllocateDirtyRectList();

void BeginSceneUpdate();
void AddDirtyRect(const TPictureRect& rect);
// A shown turtle with a shape of at least one phase: its SpriteRect becomes dirty.
void EraseSprite(TValue turtle);
// Chooses the phase, computes SpriteRect and, when shown, makes it dirty.
void PlaceSprite(TValue turtle);
// Composes every dirty rectangle, closes the update, runs the parked requests.
void FlushSceneUpdate();
// Closes the update without composing.
void DropSceneUpdate();

// The rectangles of the open update, and the merge threshold.
std::span<const TPictureRect> DirtyRects();
int MergeThreshold();

bool RectsMeet(const TPictureRect& a, const TPictureRect& b);

// For a paint: the shown sprites that meet the rectangle are composed again.
void RedrawTurtlesInRect(const TPictureRect& rect);
void PlaceAllSprites();
// The whole drawing area composed again in tiles of 300 x 300.
void InvalidateAllTiles();

// Primitives showturtle (163) and hideturtle (162): the told turtles, or
// with all every turtle (the menu commands).
void showturtle(bool all);
void hideturtle(bool all);
void ShowHideTurtles(bool show, bool all);
void SetTurtleShown(TValue turtle, bool shown);

}  // namespace kestrando
