/*
 * Hands out window places that step down and to the right, starting over after the last. The
 * places are computed once, on the first request, and kept with a running index for the whole
 * program. Resetting moves the index back but keeps the places.
 */
#include "system/task_cascade.h"

#include <algorithm>
#include <vector>

#include "graphics/page_size.h"
#include "interpreter/system/task_file.h"
#include "platform/system_metrics.h"

namespace kestrando {

namespace {

constexpr size_t MaxPositions = 10;
constexpr int ShownSpeedBar = 40;

std::vector<QPoint> Positions;
size_t CascadeIndex = 0;

void InitTaskCascade(int cellWidth, int lineHeight)
{
    const int frameWidth = SystemMetric(32);
    const int frameHeight = SystemMetric(33);
    const int caption = SystemMetric(4);
    const int buttonWidth = SystemMetric(30);
    const int buttonHeight = SystemMetric(31);
    const int reservedHeight = SystemMetric(15) + caption + (SpeedBarHeightHook ? SpeedBarHeightHook() : ShownSpeedBar);
    const int width = 2 * frameWidth + DefaultTaskColumns * cellWidth + SystemMetric(2);
    const int height = 2 * frameHeight + DefaultTaskLines * lineHeight + caption;
    const int stepX = frameWidth + buttonWidth;
    const int stepY = frameHeight + buttonHeight;
    const int largestX = SystemMetric(0) - width - stepX;
    const int largestY = SystemMetric(1) - height - stepY;
    // Starts nine steps before the largest place, so that the tenth window just fits: with
    // largestX 500 and stepX 20, x runs from 320 to 500. On a small screen the minimum wins and
    // fewer places follow.
    QPoint p(std::max(buttonWidth, largestX - 9 * stepX),
             std::max(frameHeight + reservedHeight + stepY, largestY - 9 * stepY));
    // The first place is added untested, so Positions is never empty when the index is taken
    // modulo its size.
    Positions.push_back(p);
    while (Positions.size() < MaxPositions) {
        p += QPoint(stepX, stepY);
        if (p.x() > largestX || p.y() > largestY)
            break;
        Positions.push_back(p);
    }
}

}  // namespace

QPoint NextCascadePosition(int cellWidth, int lineHeight)
{
    // Cell sizes matter on the first call only; later calls reuse the same places.
    if (Positions.empty())
        InitTaskCascade(cellWidth, lineHeight);
    const QPoint p = Positions[CascadeIndex];
    CascadeIndex = (CascadeIndex + 1) % Positions.size();
    return p;
}

void ResetCascade() { CascadeIndex = 0; }

}  // namespace kestrando
