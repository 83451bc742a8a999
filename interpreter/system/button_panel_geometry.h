#pragma once
// setbuttonssize and buttonssize: the size, place and title asked for the button panel.

#include <cstdint>
#include <string>

#include "interpreter/base/heap_value.h"

namespace kestrando {

struct TButtonPanelGeometry {
    int32_t X = 0;
    int32_t Y = 40;
    int32_t Width = 0;
    int32_t Height = 0;
    std::string Title;
    bool HasTitle = false;
    // Set by setbuttonssize or a project: the panel keeps its width.
    bool GeometrySet = false;
    // The user moved the panel.
    bool Moved = false;
};

// The record that stands in for the panel while none is installed.
extern TButtonPanelGeometry ButtonPanelGeometry;

// The button panel's own geometry, installed by the panel.
struct TButtonPanelGeometryHooks {
    void (*Set)(const TButtonPanelGeometry& geometry, bool setTitle) = nullptr;
    // The default size and place.
    void (*Reset)() = nullptr;
    TButtonPanelGeometry (*Get)() = nullptr;
};
extern TButtonPanelGeometryHooks ButtonPanelGeometryHooks;

// Takes the list [x y width height [title]]; the empty list restores the defaults.
void setbuttonssize(TValue list);
TValue buttonssize();

}  // namespace kestrando
