/*
 * Collects the running settings into the record a project header carries, and puts such a record
 * into force. The interpreter's values are handled here and the window's through hooks, which may
 * be unset.
 */
#include "files/project/project_settings.h"

#include <algorithm>
#include <cstring>

#include "interpreter/reader/reader_input.h"
#include "interpreter/values/number_format.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/primitive_names.h"
#include "interpreter/workspace/logo_options.h"
#include "native/code_page_case.h"

namespace kestrando {

TProjectWindowHooks ProjectWindowHooks;

TProjectSettings CurrentProjectSettings()
{
    TProjectSettings s{};
    s.Layout = 3;
    s.TextColours = 240;
    // Runs before the interpreter's fields are filled in, so whatever the hook leaves in those is
    // overwritten.
    if (ProjectWindowHooks.Read)
        ProjectWindowHooks.Read(s);
    s.IgnoreCase = IgnoreCase;
    s.RealDecimals = RealDecimals;
    s.Language = NameLanguage;
    s.Prompt.Length = uint8_t(std::min<size_t>(Prompt.size(), sizeof s.Prompt.Chars));
    std::memcpy(s.Prompt.Chars, Prompt.data(), s.Prompt.Length);
    s.DecimalSeparator = uint8_t(DecimalSeparator);
    return s;
}

TSettingsResult ApplyProjectSettings(const TProjectSettings& s)
{
    if (s.Language > 1 && UpCaseChar(s.Language) != UpCaseChar(uint8_t(GetNameTableLetter()))) {
        if (ProjectWindowHooks.LanguageNotice)
            ProjectWindowHooks.LanguageNotice();
        return TSettingsResult::Refused;
    }
    // The last step that can fail: up to here no interpreter setting has changed, so either
    // failure leaves them as they were.
    if (ProjectWindowHooks.Apply && !ProjectWindowHooks.Apply(s))
        return TSettingsResult::Damaged;
    IgnoreCase = s.IgnoreCase;
    RealDecimals = s.RealDecimals;
    Prompt.assign(s.Prompt.Chars, s.Prompt.Length);
    // A zero separator keeps the one in use.
    if (s.DecimalSeparator != 0)
        DecimalSeparator = char(s.DecimalSeparator);
    SetPrimitiveLanguage(s.Language > 1 ? 1 : s.Language);
    return TSettingsResult::Applied;
}

}  // namespace kestrando
