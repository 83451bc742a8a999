#pragma once

// The mouse side of box turtles: the slider part under a point, knob drags,
// track steps, values stored into a box's variable and boxes for the editor.

#include <cstdint>
#include <string_view>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// Parts 2 and 3: the track before and after the knob.
constexpr uint8_t TrackBeforePart = 2;
constexpr uint8_t TrackAfterPart = 3;

// The topmost slider under the picture point and the part hit; part 0 begins
// a new press.
TValue BoxHitTest(int x, int y, uint8_t& part);
// 0 the knob cannot be dragged, 1 dragged, 2 the value changed.
uint8_t SliderDrag(TValue turtle, int x, int y);
// Steps the value towards the pointer while the pressed part is held.
void SliderStep(TValue turtle, int x, int y);
// Stores the value and renders the box of that name.
void SetBoxVariable(std::string_view name, TValue value);
// The symbol whose box may be edited, or nil.
TValue BoxForEdit(TValue turtle);

// Fills the graphics window's box hooks.
void InstallSliderInteraction();

}  // namespace kestrando
