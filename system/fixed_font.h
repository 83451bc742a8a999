#pragma once

#include <QFont>

namespace kestrando {

// The fixed-pitch font of the task windows and of the font metrics.
QFont SystemFixedFont();

}  // namespace kestrando
