/*
 * Implements the Logo primitives that read and set the page size and that save and load the page
 * as a picture. setgs and getgs share one list order, width, height, centred and scrollable, and
 * pass through the page size functions. savescreen and loadscreen pop their own inputs with
 * PopNameAndRect, complete the name, and then leave the bitmap work to the picture functions.
 * Errors travel in ErrorCode, which is why handlers return Nil after a failure.
 */
#include "graphics/page_primitives.h"

#include <optional>
#include <string>

#include "graphics/colour_lists.h"
#include "graphics/page_pictures.h"
#include "graphics/page_size.h"
#include "graphics/palette_reset.h"
#include "graphics/rect_input.h"
#include "graphics/turtle_dispatch.h"
#include "graphics/turtle_list.h"
#include "graphics/world_extents.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/workspace/logo_options.h"
#include "windows/busy_cursor.h"

namespace kestrando {

namespace {

// The items of the list replace width, height, centred and scrollable in
// turn; an empty list item keeps its value.
TValue setgs(TTurtleArguments& a)
{
    const TValue list = a.Values[0];
    // Starts from the current page, so items left out keep their values; an empty list asks for
    // the default page instead.
    TPageSize page = IsEmptyList(list) ? DefaultPictureSize() : GetPictureSize();
    int* const sides[] = {&page.Width, &page.Height};
    bool* const flags[] = {&page.Centred, &page.Scrollable};
    int place = 0;
    // A skipped item still advances place: on a centred 640 by 480 page, [400 [] 0] gives 400 by
    // 480, not centred, with scrolling unchanged. Items after the fourth are ignored.
    for (TValue cell = list; cell != Nil && !IsEmptyList(cell) && place < 4; cell = Cell(cell).Rest, ++place) {
        const TValue item = Cell(cell).First;
        if (IsEmptyList(item))
            continue;
        if (place < 2)
            *sides[place] = ValueToIntegerInRange(item, MinPageSide, MaxPageSide);
        else
            *flags[place - 2] = ValueToIntegerInRange(item, 0, 1) != 0;
        // page is a local copy, so a bad item leaves the real page as it was, even after good
        // ones.
        if (ErrorCode != 0)
            return Nil;
    }
    if (!ChangePictureSize(page)) {
        SetError(PageNotMade, Nil);
    }
    return Nil;
}

// The name and, with two inputs, the rectangle of loadscreen and savescreen;
// false on error.
bool PopNameAndRect(TTurtleArguments& a, LocalRoot& name, std::optional<TPictureRect>& rect)
{
    if (!CheckTurtleInputCount(a.Count, 1, 2))
        return false;
    // The rectangle was pushed last and so comes off first. Popped values are no longer held by
    // the value stack, hence the roots.
    LocalRoot rectangle = a.Count == 2 ? PopValue() : Nil;
    name = PopValue();
    if (a.Count == 1)
        return true;
    TPictureRect r;
    if (!ParseRectInput(rectangle, r))
        return false;
    rect = r;
    return true;
}

TValue savescreen(TTurtleArguments& a)
{
    LocalRoot nameValue;
    std::optional<TPictureRect> rect;
    if (!PopNameAndRect(a, nameValue, rect))
        return Nil;
    // SavePictureFile shows its own busy cursor and raises its own error.
    if (!rect) {
        SavePictureFile(nameValue);
        return Nil;
    }
    std::string name;
    if (!PictureFileName(nameValue, name))
        return Nil;
    BeginBusy();
    const bool written = SaveScreenRect(*rect, name);
    EndBusy();
    // An error already set by SaveScreenRect, such as lack of memory, is more exact and is kept.
    if (!written && ErrorCode == 0)
        SetError(CannotSavePicture, MakeWord(name));
    return Nil;
}

TValue loadscreen(TTurtleArguments& a)
{
    LocalRoot nameValue;
    std::optional<TPictureRect> rect;
    std::string name;
    if (!PopNameAndRect(a, nameValue, rect) || !PictureFileName(nameValue, name))
        return Nil;
    TValue first = ToldTurtles();
    // A mono bitmap is drawn in the first told turtle's pen colour, or in Logo colour 0 when no
    // turtle is told.
    const TColourValue colour = first != Nil ? TurtlePenRgb(first) : LogoColour(0);
    BeginBusy();
    // Just a whole page load resets the colours, and without repainting, as the loaded picture is
    // painted anyway.
    if (!rect && !KeepPalette)
        resetpalette(false);
    const bool loaded = LoadScreenPicture(rect ? &*rect : nullptr, name, colour);
    EndBusy();
    if (!loaded)
        SetError(CannotLoadPicture, MakeWord(name));
    // Runs after a failure too, because the load may have brought a kept picture back before it
    // failed.
    RedrawAllTurtles();
    return Nil;
}

TValue getgs(TTurtleArguments&)
{
    const TPageSize page = GetPictureSize();
    return IntegerList({page.Width, page.Height, page.Centred ? 1 : 0, page.Scrollable ? 1 : 0});
}

}  // namespace

void InstallPagePrimitives()
{
    SetTurtleHandler(uint16_t(TPrimitiveCode::SetGraphicsSize), TTurtleInputs::List, setgs);
    SetTurtleHandler(uint16_t(TPrimitiveCode::GetGraphicsSize), TTurtleInputs::None, getgs);
    SetTurtleHandler(CodeOf(TPrimitiveCode::SaveScreen), TTurtleInputs::Own, savescreen);
    SetTurtleHandler(CodeOf(TPrimitiveCode::LoadScreen), TTurtleInputs::Own, loadscreen);
}

}  // namespace kestrando
