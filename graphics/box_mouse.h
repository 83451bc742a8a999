#pragma once

// What the graphics window's mouse handlers ask of box turtles: sliders
// under a point, knob drags, track steps and the box editor. The box
// turtles fill it in; without them nothing is hit.

#include <cstdint>
#include <functional>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// Parts of a slider: 1 the knob, 2 and 3 the track before and after it, 4
// the title bar.
constexpr uint8_t KnobPart = 1;
constexpr uint8_t TitlePart = 4;

struct TBoxMouseHooks {
    // The slider under a picture point and the part hit; part 0 in begins a
    // new press.
    std::function<TValue(int x, int y, uint8_t& part)> BoxHitTest;
    // 0 the knob cannot be dragged, 1 dragged, 2 the value changed.
    std::function<uint8_t(TValue turtle, int x, int y)> SliderDrag;
    std::function<void(TValue turtle, int x, int y)> SliderStep;
    // The symbol whose box may be edited, or nil.
    std::function<TValue(TValue turtle)> BoxForEdit;
    // Runs the box editor over the turtle; true when a new value was stored.
    std::function<bool(TValue symbol, TValue turtle)> BoxEditModal;
};
extern TBoxMouseHooks BoxMouseHooks;

}  // namespace kestrando
