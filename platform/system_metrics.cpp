/*
 * Answers metric queries from a table that pairs each index with a function. The functions ask Qt
 * anew at each call, so a change of screen, style or menu font shows in the next answer. The style
 * and font metrics need a running QApplication.
 */
#include "platform/system_metrics.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>

namespace kestrando {

namespace {

int ScreenWidth()
{
    // Qt returns null when there is no screen; the width is then 0.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

int ScreenHeight()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

int Style(QStyle::PixelMetric metric)
{
    const QStyle* style = QApplication::style();
    return style ? style->pixelMetric(metric) : 0;
}

int ScrollBar() { return Style(QStyle::PM_ScrollBarExtent); }
int Caption() { return Style(QStyle::PM_TitleBarHeight); }
int Border() { return 1; }
int DialogFrame() { return Style(QStyle::PM_DefaultFrameWidth) + 1; }
int SizingFrame() { return Style(QStyle::PM_MdiSubWindowFrameWidth); }
int MenuBar()
{
    // The margin counts above and below the text: height 16 and margin 2 give 16 + 4 + 4 = 24.
    return QFontMetrics(QApplication::font("QMenuBar")).height() + 2 * Style(QStyle::PM_MenuBarVMargin) + 4;
}
int CaptionButton() { return Caption() - 2; }

struct TMetric {
    int Index;
    int (*Value)();
};

// Functions rather than values, because nothing can be asked of Qt when this constant is built.
constexpr TMetric Metrics[] = {
    {0, ScreenWidth},    {1, ScreenHeight},   {2, ScrollBar},    {3, ScrollBar},    {4, Caption},    {5, Border},
    {6, Border},         {7, DialogFrame},    {8, DialogFrame},  {15, MenuBar},     {20, ScrollBar}, {21, ScrollBar},
    {30, CaptionButton}, {31, CaptionButton}, {32, SizingFrame}, {33, SizingFrame},
};

}  // namespace

int SystemMetric(int index)
{
    for (const TMetric& m : Metrics) {
        if (m.Index == index)
            return m.Value();
    }
    return 0;
}

}  // namespace kestrando
