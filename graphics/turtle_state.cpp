#include "graphics/turtle_state.h"

#include "graphics/colour_lists.h"
#include "graphics/graph_window.h"
#include "graphics/turtle_dispatch.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_pens.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/vocabulary/primitive_codes.h"

namespace kestrando {

namespace {

TValue dotcolour(TTurtleArguments&)
{
    TValue t;
    if (!RequireToldTurtles(t))
        return Nil;
    TGraphWindow* window = CurrentGraphWindow();
    const TPicturePoint point = TurtlePoint(t);
    const TColourValue pixel = window ? window->GetPicturePixel(point.X, point.Y) : InvalidColour;
    return ColourNumberOrList(pixel == InvalidColour ? Rgb(0, 0, 0) : pixel);
}

}  // namespace

void InstallTurtleStatePrimitives()
{
    using enum TTurtleInputs;
    SetTurtleHandler(CodeOf(TPrimitiveCode::DotColour), None, dotcolour);
}

}  // namespace kestrando
