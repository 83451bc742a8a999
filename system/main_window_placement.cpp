/*
 * Turns a Logo list into a placement of the main window, and the window's state back into such a
 * list. Setting reads the whole list first and touches the window only when no error is left, so a
 * bad item changes nothing. Full screen is kept apart from the other modes: the rectangle asked
 * for is remembered in FullScreenRectangle, which reading reports while the window stays full
 * screen. Rectangles in the lists include the window frame, whereas Qt sizes a widget without it,
 * so both directions convert.
 */
#include "system/main_window_placement.h"

#include <QMenuBar>
#include <QWidget>

#include <algorithm>
#include <array>
#include <optional>

#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/system/coordinate_items.h"
#include "interpreter/system/title_items.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "platform/code_page.h"
#include "platform/system_metrics.h"
#include "windows/logo_windows.h"

namespace kestrando {

namespace {

// One past the last TShowMode value, so it must be handled before a number is cast to that type.
constexpr int32_t FullScreenMode = 5;

// The show modes 0 to 4: normal, minimised, maximised, shown without activation, minimised
// without activation.
enum class TShowMode { Normal, Minimised, Maximised, NoActivate, MinimisedNoActivate };

struct TPlacement {
    QRect Outer;
    TShowMode Mode = TShowMode::Normal;
};

// The rectangle asked for full screen, reported while the window is full screen.
std::optional<QRect> FullScreenRectangle;

// The rectangle is larger than the screen, so that frame, caption and menu fall outside it. With
// frame 4 by 4 and metrics 4 and 15 giving 19 and 20, above is 43: the origin is (-4, -43), the
// width grows by 8 and the height by 47.
QRect FullScreenPlacement()
{
    const int frameWidth = SystemMetric(32);
    const int frameHeight = SystemMetric(33);
    const int above = frameHeight + SystemMetric(4) + SystemMetric(15);
    return {-frameWidth, -above, SystemMetric(0) + 2 * frameWidth, SystemMetric(1) + frameHeight + above};
}

void ShowMenuBar(QWidget* window, bool shown)
{
    if (auto* menu = window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly))
        menu->setVisible(shown);
}

// QWidget::move counts the frame but resize does not, so only the size is reduced: an outer 800 by
// 600 with a frame taking 16 by 39 resizes to 784 by 561. A rectangle smaller than the frame gives
// size 0, not a negative one.
void SetOuterRectangle(QWidget* window, const QRect& outer)
{
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    window->move(outer.topLeft());
    window->resize(std::max(0, outer.width() - frame.width()), std::max(0, outer.height() - frame.height()));
}

// A null title leaves the present one. Without a main window nothing happens.
void SetMainWindowPlacement(const TPlacement& placement, bool fullScreen, const std::string* title)
{
    QWidget* window = MainAppWindow();
    if (!window)
        return;
    if (title)
        window->setWindowTitle(CodePageToQString(*title));
    FullScreenRectangle = fullScreen ? std::optional<QRect>(placement.Outer) : std::nullopt;
    ShowMenuBar(window, !fullScreen);
    if (fullScreen) {
        window->showFullScreen();
        return;
    }
    // Back to the normal state first, so that the rectangle set next becomes the one the window
    // returns to after being minimised or maximised.
    if (window->isMaximized() || window->isMinimized() || window->isFullScreen())
        window->showNormal();
    SetOuterRectangle(window, placement.Outer);
    const bool activate = placement.Mode != TShowMode::NoActivate && placement.Mode != TShowMode::MinimisedNoActivate;
    window->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    switch (placement.Mode) {
    case TShowMode::Minimised:
    case TShowMode::MinimisedNoActivate:
        window->showMinimized();
        break;
    case TShowMode::Maximised:
        window->showMaximized();
        break;
    default:
        window->show();
        break;
    }
    // The attribute holds for this one showing only; later ones activate the window again.
    window->setAttribute(Qt::WA_ShowWithoutActivating, false);
}

// A full-screen window reports mode 0, not 5.
TPlacement MainWindowGeometry(const QWidget& window)
{
    if (window.isFullScreen() && FullScreenRectangle)
        return {*FullScreenRectangle, TShowMode::Normal};
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    const QRect normal = window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    // normalGeometry leaves out the frame, so its corner moves by the present frame offset: with
    // offset (8, 31), a normal corner of (208, 231) gives (200, 200).
    const QRect outer(normal.topLeft() - (window.geometry().topLeft() - window.frameGeometry().topLeft()),
                      normal.size() + frame);
    const TShowMode mode = window.isMinimized()   ? TShowMode::Minimised
                           : window.isMaximized() ? TShowMode::Maximised
                                                  : TShowMode::Normal;
    return {outer, mode};
}

}  // namespace

void setlogosize(TValue list)
{
    QWidget* window = MainAppWindow();
    if (IsEmptyList(list)) {
        if (window) {
            FullScreenRectangle.reset();
            ShowMenuBar(window, true);
            window->showMaximized();
        }
        return;
    }
    // Four, five or six items will do. Each failed check leaves an error that must be cleared
    // before the next length is tried; the last one stays for the caller.
    if (CheckFourItems(list)) {
        SetError(0, Nil);
        if (CheckFiveItems(list)) {
            SetError(0, Nil);
            if (CheckSixItems(list))
                return;
        }
    }
    TValue cell = list;
    const std::optional<std::array<int32_t, 4>> read = ReadCoordinates(cell);
    if (!read)
        return;
    const std::array<int32_t, 4>& numbers = *read;
    int32_t mode = 0;
    if (!IsEmptyList(cell)) {
        mode = ValueToIntegerInRange(Cell(cell).First, 0, FullScreenMode);
        if (ErrorCode != 0)
            return;
        cell = Cell(cell).Rest;
    }
    const bool setTitle = !IsEmptyList(cell);
    const std::string title = setTitle ? TitleItemText(Cell(cell).First) : std::string();
    if (ErrorCode != 0)
        return;
    const bool fullScreen = mode == FullScreenMode;
    // In full screen the four numbers must still be readable, but they are not used.
    const TPlacement placement{fullScreen ? FullScreenPlacement()
                                          : QRect(numbers[0], numbers[1], numbers[2], numbers[3]),
                               fullScreen ? TShowMode::Normal : TShowMode(mode)};
    SetMainWindowPlacement(placement, fullScreen, setTitle ? &title : nullptr);
}

TValue logosize()
{
    const QWidget* window = MainAppWindow();
    if (!window)
        return EmptyList;
    const TPlacement placement = MainWindowGeometry(*window);
    LocalRoot title = TitleAsList(QStringToCodePage(window->windowTitle()).substr(0, TitleLimit));
    LocalRoot result = Cons(0, title == Nil ? EmptyList : static_cast<TValue>(title), EmptyList);
    LocalRoot number;
    // Consing from the back gives x, y, width, height, mode, title, the order setlogosize reads.
    for (const int n : {int(placement.Mode), placement.Outer.height(), placement.Outer.width(), placement.Outer.y(),
                        placement.Outer.x()}) {
        number = LongintToAtom(n);
        result = Cons(0, number, result);
    }
    return result;
}

}  // namespace kestrando
