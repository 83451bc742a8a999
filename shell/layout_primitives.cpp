/*
 * Binds five layout primitives to methods of the main window. Each is installed as a handler
 * without inputs that returns Nil, and does nothing while there is no main window.
 */
#include "shell/layout_primitives.h"

#include "graphics/turtle_dispatch.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "shell/main_window.h"

namespace kestrando {

namespace {

// The method is a template argument, so each layout gets a plain function of its own that fits the
// handler type without carrying any state.
template <void (TMainWindow::*Layout)()> TValue RunLayout(TTurtleArguments&)
{
    if (MainWindowPtr)
        (MainWindowPtr->*Layout)();
    return Nil;
}

template <bool Show> TValue RunSpeedBar(TTurtleArguments&)
{
    if (MainWindowPtr)
        MainWindowPtr->ShowSpeedBar(Show);
    return Nil;
}

void Install(TPrimitiveCode code, TTurtleHandler handler)
{
    SetTurtleHandler(uint16_t(code), TTurtleInputs::None, handler);
}

}  // namespace

void InstallLayoutPrimitives()
{
    Install(TPrimitiveCode::GraphicScreen, RunLayout<&TMainWindow::LayoutGraphicsScreen>);
    Install(TPrimitiveCode::TextScreen, RunLayout<&TMainWindow::LayoutTextScreen>);
    Install(TPrimitiveCode::SplitScreen, RunLayout<&TMainWindow::LayoutSplitScreen>);
    Install(TPrimitiveCode::ShowSpeedBar, RunSpeedBar<true>);
    Install(TPrimitiveCode::HideSpeedBar, RunSpeedBar<false>);
}

}  // namespace kestrando
