/*
 * Asks Qt for the desktop's fixed-pitch font on each call.
 */
#include "system/fixed_font.h"

#include <QFontDatabase>

namespace kestrando {

QFont SystemFixedFont() { return QFontDatabase::systemFont(QFontDatabase::FixedFont); }

}  // namespace kestrando
