/*
 * Turns a variable dragged out of the memory window into a box turtle on the graphics page.
 * DragCursor supplies the cursor that carries the name, and DropAt, once it finds the graphics
 * window under the pointer, calls CreateBoxAtPoint. Both are reached through VariableDropHooks.
 * The dragitem directive plays such a drag with mouse events of its own, sent to the memory
 * window's widgets.
 */
#include "graphics/boxes/box_drops.h"

#include <QApplication>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <charconv>
#include <string>

#include "editor/item_view.h"
#include "editor/memory_window.h"
#include "editor/variable_drag.h"
#include "graphics/boxes/box_turtles.h"
#include "graphics/graph_window.h"
#include "graphics/mouse_cursors.h"
#include "graphics/turtle_list.h"
#include "graphics/world_extents.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/roots.h"
#include "platform/draw_context.h"
#include "platform/gc_wrappers.h"
#include "platform/graphics_objects.h"
#include "platform/logo_colours.h"
#include "platform/raster_font.h"
#include "platform/transcript.h"
#include "resources/bitmaps.h"
#include "windows/fonts.h"
#include "windows/script_directives.h"

namespace kestrando {

namespace {

constexpr size_t DragCursorCharacters = 4;
constexpr int DragNameTop = 17;

void DropErrors()
{
    ErrorCode = 0;
    ErrorDatum = Nil;
}

QCursor DragCursor(std::string_view name)
{
    const THandle cursor = MakeDragCursor(name);
    if (cursor == 0)
        return QCursor(Qt::DragCopyCursor);
    // The Qt cursor is taken from the handle first; the handle belongs to this function and is
    // deleted once that is done.
    QCursor screen = QCursorOfObject(cursor);
    DeleteObject(cursor);
    return screen;
}

bool DropAt(std::string_view name, QPoint screen)
{
    TGraphWindow* window = CurrentGraphWindow();
    QWidget* under = QApplication::widgetAt(screen);
    // A child of the graphics window counts as the window itself. Another window lying over the
    // page does not, and the drop is then refused.
    if (!window || !window->isVisible() || !under || (under != window && !window->isAncestorOf(under)))
        return false;
    CreateBoxAtPoint(name, window->ScreenToPicture(screen));
    return true;
}

void SendRightButton(QWidget* widget, QEvent::Type type, QPoint at, QPoint screen)
{
    // Qt lists the pressed button among the held ones for a press but no longer for its release,
    // and the made-up events follow that.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton;
    QMouseEvent event(type, at, screen, Qt::RightButton, held, Qt::ShiftModifier);
    QApplication::sendEvent(widget, &event);
}

// The variable's entry in the shown memory window's list, or its view with "view".
QWidget* DragSource(std::string_view name, bool fromView, QPoint& at)
{
    if (!MemoryWindowPtr || !MemoryWindowPtr->isVisible())
        return nullptr;
    if (fromView) {
        for (TItemView* view : MemoryWindowPtr->findChildren<TItemView*>())
            if (view->Kind() == TItemKind::Variable && view->Name() == name && view->isVisible()) {
                at = QPoint(2, 2);
                return view;
            }
        return nullptr;
    }
    const int row = MemoryWindowPtr->Model().Find(static_cast<char>(TItemKind::Variable), name);
    if (row < 0)
        return nullptr;
    QListView* list = MemoryWindowPtr->List();
    const QModelIndex index = MemoryWindowPtr->Model().index(row);
    // Scrolled first, since the rectangle of an entry out of view would lie outside the viewport.
    // The viewport is answered, not the list, because visualRect is in its coordinates and it
    // receives the mouse events.
    list->scrollTo(index);
    at = list->visualRect(index).center();
    return list->viewport();
}

int NumberOf(std::string_view word)
{
    // The value stays 0 when no number can be read: "-30" gives -30, "12x" gives 12 and "x" gives
    // 0.
    int value = 0;
    std::from_chars(word.data(), word.data() + word.size(), value);
    return value;
}

// @@dragitem NAME X Y [view]: Shift and the right button drag the variable from the memory
// window (or its view) to turtle point (X, Y) of the graphics window.
void DragItemDirective(std::string_view rest)
{
    std::vector<std::string_view> words;
    while (!rest.empty()) {
        const size_t end = std::min(rest.find(' '), rest.size());
        // A run of spaces yields no empty words. The min below keeps the cut within the text after
        // the last word.
        if (end > 0)
            words.push_back(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    if (words.size() < 3)
        return;
    const std::string_view name = words[0];
    QPoint at;
    // A guarded pointer, because handling events between press and release may delete the widget.
    const QPointer<QWidget> source = DragSource(name, words.size() > 3 && words[3] == "view", at);
    TGraphWindow* window = CurrentGraphWindow();
    if (!source || !window) {
        WriteTranscriptLine("[dragitem " + std::string(name) + " unavailable]");
        return;
    }
    // Turtle Y grows upwards and picture Y downwards. With the page origin at (320, 240), turtle
    // point (10, 20) is picture point (330, 220).
    const QPoint target =
        window->PictureToScreen({NumberOf(words[1]) + PageOrigin.X, PageOrigin.Y - NumberOf(words[2])});
    SendRightButton(source, QEvent::MouseButtonPress, at, source->mapToGlobal(at));
    QCoreApplication::processEvents();
    if (source)
        SendRightButton(source, QEvent::MouseButtonRelease, source->mapFromGlobal(target), target);
    QCoreApplication::processEvents();
}

}  // namespace

void CreateBoxAtPoint(std::string_view name, TPoint picture)
{
    const std::string_view cut = name.substr(0, std::min(name.size(), TurtleNameLimit));
    // The reverse of the conversion in DragItemDirective: picture point (330, 220) with the origin
    // at (320, 240) becomes turtle position (10, 20).
    LocalRoot turtle = CreateTurtle(cut, picture.X - PageOrigin.X, PageOrigin.Y - picture.Y, 0, false, true, false,
                                    false, "emptyimage");
    // Cleared here as well as at the end, so that SetBoxMode does not start with an error left by
    // CreateTurtle.
    DropErrors();
    if (turtle != Nil)
        SetBoxMode(1, turtle, true, true);
    DropErrors();
}

THandle MakeDragCursor(std::string_view name)
{
    const QImage picture = LoadBitmapResource("DRAG_C1");
    QImage mask = LoadBitmapResource("DRAG_C2");
    if (picture.isNull() || mask.isNull())
        return 0;
    {
        // The name is drawn into the mask only. The block ends the drawing context before a bitmap
        // is made from the image.
        TDrawContext dc(&mask);
        const TFont* fixed = GraphicsObjects().Font(FixedFont);
        dc.SetFont(fixed ? *fixed : TFont::SystemFixed());
        dc.SetBackgroundMode(TBackgroundMode::Transparent);
        dc.SetTextColour(LogoColour(0));
        dc.TextOut(0, DragNameTop, name.substr(0, std::min(name.size(), DragCursorCharacters)));
    }
    const THandle colour = GcCreateDIBitmap(picture);
    const THandle maskBitmap = GcCreateDIBitmap(mask);
    // Without both bitmaps there is no cursor and the answer is 0, which DragCursor replaces with
    // Qt's copy cursor.
    const THandle cursor = colour != 0 && maskBitmap != 0 ? CreateCursorFromBitmaps(0, 0, colour, maskBitmap) : 0;
    DeleteObject(colour);
    DeleteObject(maskBitmap);
    return cursor;
}

void InstallBoxDrops()
{
    VariableDropHooks.DragCursor = DragCursor;
    VariableDropHooks.DropAt = DropAt;
    AddScriptDirective("dragitem", DragItemDirective);
}

}  // namespace kestrando
