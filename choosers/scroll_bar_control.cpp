/*
 * Turns Qt's slider actions into calls of the virtual SetPosition. Act receives each action and
 * works out the new position, while SetRange, DeltaPos and Put reach the same method for changes
 * made by code.
 */
#include "choosers/scroll_bar_control.h"

#include <algorithm>

namespace kestrando {

TScrollBarControl::TScrollBarControl(QWidget* parent) : QScrollBar(Qt::Horizontal, parent)
{
    QScrollBar::setRange(0, 100);
    setSingleStep(LineMagnitude);
    setPageStep(PageMagnitude);
    connect(this, &QAbstractSlider::actionTriggered, this, &TScrollBarControl::Act);
}

void TScrollBarControl::SetRange(int low, int high)
{
    // Read before the range changes, since Qt brings the slider into the new range by itself.
    const int old = GetPosition();
    QScrollBar::setRange(low, high);
    SetPosition(old);
}

void TScrollBarControl::SetPosition(int position)
{
    setSliderPosition(std::clamp(position, minimum(), std::max(minimum(), maximum())));
}

int TScrollBarControl::DeltaPos(int delta)
{
    if (delta != 0)
        SetPosition(GetPosition() + delta);
    return GetPosition();
}

TScrollBarControl::TTransfer TScrollBarControl::Fetch() const
{
    return {static_cast<int16_t>(minimum()), static_cast<int16_t>(maximum()), static_cast<int16_t>(GetPosition())};
}

void TScrollBarControl::Put(const TTransfer& record)
{
    // The range goes first; otherwise the position would be clamped to the old one.
    SetRange(record.Low, record.High);
    SetPosition(record.Position);
}

// The slider has already taken its own step; ours replaces it.
void TScrollBarControl::Act(int action)
{
    // Qt has moved sliderPosition() by now but not value(), so value() is still the position
    // before the action. From 40, a page step forward gives 50.
    const int before = value();
    switch (action) {
    case SliderSingleStepSub:
        SetPosition(before - LineMagnitude);
        break;
    case SliderSingleStepAdd:
        SetPosition(before + LineMagnitude);
        break;
    case SliderPageStepSub:
        SetPosition(before - PageMagnitude);
        break;
    case SliderPageStepAdd:
        SetPosition(before + PageMagnitude);
        break;
    case SliderToMinimum:
        SetPosition(minimum());
        break;
    case SliderToMaximum:
        SetPosition(maximum());
        break;
    // Dragging the thumb has no step of ours, so the slider's own position is passed on.
    default:
        SetPosition(sliderPosition());
        break;
    }
}

}  // namespace kestrando
