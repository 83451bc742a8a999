#include "graphics/images/image_cursor.h"

#include <QBitmap>
#include <QCursor>
#include <QMouseEvent>

#include <array>

#include "graphics/graph_window.h"
#include "graphics/images/image_values.h"
#include "graphics/turtle_shape.h"
#include "platform/graphics_objects.h"
#include "platform/logo_colours.h"
#include "platform/raster_target.h"

namespace kestrando {

namespace {

constexpr int CursorSide = 32;
constexpr int EmptyCursor = 11;

constexpr std::array<Qt::CursorShape, 16> CursorShapes = {
    Qt::ArrowCursor,     Qt::WaitCursor,      Qt::CrossCursor,     Qt::IBeamCursor,
    Qt::ArrowCursor,     Qt::SizeAllCursor,   Qt::SizeBDiagCursor, Qt::SizeVerCursor,
    Qt::SizeFDiagCursor, Qt::SizeHorCursor,   Qt::UpArrowCursor,   Qt::BlankCursor,
    Qt::ArrowCursor,     Qt::WhatsThisCursor, Qt::WhatsThisCursor, Qt::PointingHandCursor,
};

// White and Logo colour 7 show white (the inverting grey shows black here),
// black shows black, every other colour and every transparent pixel nothing.
QCursor CursorOfPhase(const TPhaseData& phase)
{
    const QImage* colour = GraphicsObjects().Bitmap(phase.Colour);
    if (!colour)
        return QCursor(Qt::BlankCursor);
    const QImage* mask = GraphicsObjects().Bitmap(phase.Mask);
    const bool scaleX = colour->width() > CursorSide, scaleY = colour->height() > CursorSide;
    QImage bitmap(CursorSide, CursorSide, QImage::Format_Mono), shown(CursorSide, CursorSide, QImage::Format_Mono);
    bitmap.fill(0);
    shown.fill(0);
    for (int y = 0; y < CursorSide; ++y)
        for (int x = 0; x < CursorSide; ++x) {
            const int sx = scaleX ? x * colour->width() / CursorSide : x;
            const int sy = scaleY ? y * colour->height() / CursorSide : y;
            if (sx >= colour->width() || sy >= colour->height())
                continue;
            if (mask && sx < mask->width() && sy < mask->height() && mask->constScanLine(sy)[sx])
                continue;
            const TColourValue rgb = ColourOfDevicePixel(colour->pixel(sx, sy), false);
            if (rgb == LogoColour(15) || rgb == LogoColour(7)) {
                shown.setPixel(x, y, 1);
            } else if (rgb == 0) {
                shown.setPixel(x, y, 1);
                bitmap.setPixel(x, y, 1);
            }
        }
    const int hotX = scaleX ? phase.HotX * CursorSide / colour->width() : phase.HotX;
    const int hotY = scaleY ? phase.HotY * CursorSide / colour->height() : phase.HotY;
    return QCursor(QBitmap::fromImage(bitmap), QBitmap::fromImage(shown), hotX, hotY);
}

// Shows the pressed cursor while the left button is held over the window
// and the released one otherwise; one per window, made on first use.
class TCursorPair final : public QObject {
public:
    explicit TCursorPair(QWidget* window) : QObject(window), FWindow(window)
    {
        setObjectName(Name);
        window->installEventFilter(this);
    }

    static TCursorPair& Of(QWidget* window)
    {
        for (QObject* child : window->children())
            if (child->objectName() == Name)
                if (auto* pair = dynamic_cast<TCursorPair*>(child))
                    return *pair;
        return *new TCursorPair(window);
    }

    void Set(const QCursor& released, const QCursor& pressed)
    {
        FReleased = released;
        FPressed = pressed;
        FWindow->setCursor(released);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto* mouse = dynamic_cast<QMouseEvent*>(event);
        if (watched == FWindow && mouse && mouse->button() == Qt::LeftButton) {
            if (event->type() == QEvent::MouseButtonPress)
                FWindow->setCursor(FPressed);
            else if (event->type() == QEvent::MouseButtonRelease)
                FWindow->setCursor(FReleased);
        }
        return false;
    }

private:
    static constexpr const char* Name = "kestrando cursor pair";
    QWidget* FWindow;
    QCursor FReleased;
    QCursor FPressed;
};

}  // namespace

void SetMouseCursorNumber(int number)
{
    if (TGraphWindow* window = CurrentGraphWindow()) {
        const QCursor cursor(CursorShapes[size_t(number < 0 || number > 15 ? 0 : number)]);
        TCursorPair::Of(window).Set(cursor, cursor);
    }
}

void SetMouseCursorImage(TValue image)
{
    const unsigned phases = PhaseCount(image);
    if (phases == 0) {
        SetMouseCursorNumber(EmptyCursor);
        return;
    }
    if (TGraphWindow* window = CurrentGraphWindow()) {
        const QCursor released = CursorOfPhase(PhaseData(PhaseOf(image, 1)));
        TCursorPair::Of(window).Set(released, phases > 1 ? CursorOfPhase(PhaseData(PhaseOf(image, 2))) : released);
    }
}

}  // namespace kestrando
