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
};

// The one record, kept until the button panel owns it.
extern TButtonPanelGeometry ButtonPanelGeometry;

// Takes the list [x y width height [title]]; the empty list restores the defaults.
void setbuttonssize(TValue list);
TValue buttonssize();

}  // namespace kestrando
