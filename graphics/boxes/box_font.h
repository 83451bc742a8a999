#pragma once

// The box font's metrics and the two knob pictures of sliders.

#include <QImage>

namespace kestrando {

struct TBoxFontMetrics {
    int CharWidth = 8;
    int CharHeight = 16;
    int TitleHeight = 19;
};

// Measured on first use.
const TBoxFontMetrics& BoxFont();

// Measures the box font and draws the knob pictures.
void MeasureBoxFont();

// The horizontal knob (side the character height) and the vertical one (side
// twice the character width less 1).
const QImage& HorizontalKnobBitmap();
const QImage& VerticalKnobBitmap();

// The raised-button design on a square image of side n.
void DrawKnobPicture(QImage& square);

}  // namespace kestrando
