#pragma once

#include <QPoint>

namespace kestrando {

// The next of up to ten cascade places of task windows, made on first use from the default
// window of 50 by 15 cells; after the last the first comes again.
QPoint NextCascadePosition(int cellWidth, int lineHeight);
void ResetCascade();

}  // namespace kestrando
