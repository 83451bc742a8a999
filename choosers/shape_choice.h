#pragma once

// A turtle shape from what the image chooser gave: a variable's image or an image file, all
// phases or those chosen; and the hidden variable that keeps a shape built from phases.

#include <string>
#include <string_view>

#include "choosers/phase_set_text.h"
#include "interpreter/base/heap_value.h"

namespace kestrando {

// text: ":" and a variable name, a file name, or empty (then the current image unless it is
// nil or the template's shape). A shape that cannot be built is the empty image; no error
// stays pending.
TValue ShapeFromChoice(std::string_view text, const TPhaseSet& phases, TValue current);

// The image a variable holds is erased from it and, with move, buried as intern.shape, the
// name becoming ":intern.shape". Nothing happens unless the variable holds an image.
void MoveToInternShape(std::string& name, bool move);

}  // namespace kestrando
