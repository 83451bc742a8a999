#include "interpreter/system/title_items.h"

#include "interpreter/base/error_state.h"
#include "interpreter/output/command_text.h"
#include "interpreter/reader/reader.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"

namespace kestrando {

namespace {

constexpr uint16_t BadItem = 3074;

}  // namespace

std::string TitleItemText(TValue item)
{
    if (IsArray(item)) {
        ErrorCode = BadItem;
        ErrorDatum = item;
        return {};
    }
    const std::string text = IsList(item) ? DatumToCommandText(item) : getstring(item);
    return text.substr(0, TitleLimit);
}

TValue TitleAsList(const std::string& title)
{
    const TValue list = ParseText(title);
    if (ErrorCode == 0)
        return NilToEmptyList(list);
    ErrorCode = 0;
    ErrorDatum = Nil;
    return Nil;
}

}  // namespace kestrando
