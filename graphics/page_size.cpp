/*
 * Reads and changes the page's size and layout flags through the current graphics window.
 * ChangePictureSize builds on SetPictureSize and adds the redrawing that a real change of size
 * needs. Without a window the getters return a default TPageSize and the setters report failure.
 */
#include "graphics/page_size.h"

#include "graphics/graph_window.h"
#include "graphics/world_extents.h"

namespace kestrando {

int (*SpeedBarHeightHook)() = nullptr;

namespace {

constexpr int ShownSpeedBarHeight = 40;

}  // namespace

TPageSize GetPictureSize()
{
    const TGraphWindow* window = CurrentGraphWindow();
    if (!window)
        return {};
    return {window->PictureWidth(), window->PictureHeight(), window->CentreFlag(), window->ScrollBarsFlag()};
}

int SetPictureSize(const TPageSize& page)
{
    TGraphWindow* window = CurrentGraphWindow();
    if (!window)
        return 0;
    // Read before SetPageFlags overwrites it, so that the scroll bars are touched just when the
    // flag changes.
    const bool wasScrollable = window->ScrollBarsFlag();
    window->SetPageFlags(page.Centred, page.Scrollable);
    int result = 2;
    if (page.Width != window->PictureWidth() || page.Height != window->PictureHeight()) {
        if (!window->ResizePicture(page.Width, page.Height, false))
            return 0;
        result = 1;
    }
    window->ApplyLayout();
    if (page.Scrollable != wasScrollable)
        window->SetScrollBars();
    window->CentreScroll();
    return result;
}

TPageSize DefaultPictureSize()
{
    const TGraphWindow* window = CurrentGraphWindow();
    if (!window)
        return {};
    const int speedBar = SpeedBarHeightHook ? SpeedBarHeightHook() : ShownSpeedBarHeight;
    // Height freed by the speed bar goes to the page: a default height of 400 stays 400 with a bar
    // of 40 and becomes 440 with a bar of 0.
    return {window->DefaultWidth(), window->DefaultHeight() + ShownSpeedBarHeight - speedBar, true, false};
}

bool ChangePictureSize(const TPageSize& page)
{
    const int result = SetPictureSize(page);
    if (result == 0)
        return false;
    // Result 2 means the size was already right, and the drawing on the page is left alone.
    if (result == 1) {
        RedrawAllTurtles();
        if (TGraphWindow* window = CurrentGraphWindow())
            window->clean();
    }
    return true;
}

}  // namespace kestrando
