/*
 * Checks a name against the table's word for the clipboard and against a fixed English one, so
 * either is accepted.
 */
#include "texts/clipboard_name.h"

#include "native/code_page_case.h"
#include "texts/ui_strings.h"

namespace kestrando {

namespace {

constexpr uint16_t ClipboardNameText = 130;

// Just the name is upper-cased, so stored must already be in capitals to match.
bool UpCasedEquals(std::string_view name, std::string_view stored)
{
    if (name.size() != stored.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (char(UpCaseChar(static_cast<uint8_t>(name[i]))) != stored[i])
            return false;
    return true;
}

}  // namespace

bool IsClipboardName(std::string_view name)
{
    return UpCasedEquals(name, MessageString(ClipboardNameText)) || UpCasedEquals(name, "CLIPBOARD");
}

}  // namespace kestrando
