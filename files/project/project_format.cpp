#include "files/project/project_format.h"

#include "interpreter/workspace/logo_options.h"

namespace kestrando {

bool ProjectSettingsValid(const TProjectSettings& s)
{
    return s.Centred <= 1 && s.Scrollable <= 1 && s.Layout >= 1 && s.Layout <= 3 && s.IgnoreCase <= 1 &&
           s.RealDecimals <= 20 && s.Prompt.Length <= 16 && s.Background <= 15 && s.SpeedBarHidden <= 1 &&
           (s.DecimalSeparator == 0 || !IsReservedSeparator(s.DecimalSeparator));
}

}  // namespace kestrando
