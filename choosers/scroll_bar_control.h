#pragma once

// A stand-alone scroll bar whose every move goes through SetPosition, so a derived bar sees each
// move of its thumb.

#include <QScrollBar>

#include <cstdint>

namespace kestrando {

class TScrollBarControl : public QScrollBar {
    Q_OBJECT
public:
    // The range and position as a dialog transfers them.
    struct TTransfer {
        int16_t Low;
        int16_t High;
        int16_t Position;
    };

    // Range 0 to 100; the arrows step by 1, the shaft by 10.
    explicit TScrollBarControl(QWidget* parent);
    ~TScrollBarControl() override = default;

    int16_t LineMagnitude = 1;
    int16_t PageMagnitude = 10;

    // A position outside the new range is brought into it.
    void SetRange(int low, int high);
    // Clamps into the range.
    virtual void SetPosition(int position);
    // Moves by delta; answers the position then held.
    int DeltaPos(int delta);
    int GetPosition() const { return sliderPosition(); }

    TTransfer Fetch() const;
    void Put(const TTransfer& record);

private:
    void Act(int action);
};

}  // namespace kestrando
