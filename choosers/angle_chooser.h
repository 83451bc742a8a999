#pragma once

// The angle chooser: a dial with a red hand that the mouse drags, and an edit for the angle.

#include <QImage>
#include <QWidget>

#include <string>

#include "windows/logo_dialog.h"

namespace kestrando {

class TAngleChooser;

// The dial picture, 131 by 131 pixels.
class TAngleDial : public QWidget {
    Q_OBJECT
public:
    TAngleDial(QWidget* parent, TAngleChooser& owner);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TAngleChooser& owner_;
    bool dragging_ = false;
};

class TAngleChooser : public TLogoDialog {
    Q_OBJECT
public:
    // Headings in degrees; the dial shows value v at direction base + sign * v. Without
    // ChooserRunEnabled base and value start at 0.
    TAngleChooser(QWidget* parent, std::string& text, long double base, long double value, int sign);

    void SetupWindow() override;
    bool CanClose() override;
    void Command(int id) override;

    // The dial and its hand.
    void DrawHand(QPainter& painter) const;
    // The hand follows a point of the dial (its pixels).
    void TrackMouse(QPoint point);
    long double Value() const { return value_; }

private:
    void MakeDial();
    void ShowValue();
    void Typed();

    std::string& resultText_;
    QImage dial_;
    long double value_;
    long double base_;
    int sign_;
    TAngleDial* picture_;
};

// At most 20 characters: three decimals, without trailing zeros or a trailing point.
std::string FormatAngle(long double angle);
// The button; the text gets the angle (for a heading; base 0, sign +1).
int RunAngleChooser(QWidget* parent, std::string& text, long double heading);

}  // namespace kestrando
