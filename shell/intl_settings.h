#pragma once

// Changes of the regional settings (WM_WININICHANGE): the decimal separator follows sDecimal
// unless the user set it with the option decimal.

#include <string_view>

class QObject;

namespace kestrando {

// section empty: unnamed.
void IntlSettingsChanged(std::string_view section);
// Watches the settings file for the rest of the run.
void WatchIntlSettings(QObject* owner);

}  // namespace kestrando
