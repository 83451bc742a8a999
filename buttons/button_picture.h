#pragma once
// The two-phase picture of a panel button, from an image, an image variable or an image file.

#include <string_view>

#include "choosers/phase_set_text.h"
#include "interpreter/base/heap_value.h"

namespace kestrando {

// name empty: the image already in picture; ":name": the image of that variable; else an image
// file. The two lowest phases chosen (from 1; none: the first two) become normal and pressed (one
// phase serves for both), and masked phases are flattened onto the button face grey. False with
// the error set; picture is then unchanged unless the name began with a colon.
bool BuildButtonPicture(std::string_view name, const TPhaseSet& phases, TValue& picture);

// A raised and a pressed 3-D face around the first two phases of picture, which becomes the
// two-phase image of the faces. False (picture unchanged) when the faces cannot be made.
bool MakePictureFaces(TValue& picture);

}  // namespace kestrando
