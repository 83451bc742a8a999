#pragma once
// The numbers by which MCI commands name a window ("window A handle N") and a paint context
// ("update A paint hdc N"). Only what registered itself can be named.

class QPainter;
class QWidget;

namespace kestrando {

int RegisterMciWindow(QWidget* window);
void UnregisterMciWindow(int number);
QWidget* MciWindowOfNumber(int number);

int RegisterMciPainter(QPainter* painter);
void UnregisterMciPainter(int number);
QPainter* MciPainterOfNumber(int number);

}  // namespace kestrando
