/*
 * Converts window titles both ways, from a list item to limited text and from text back to a list.
 */
#include "interpreter/system/title_items.h"

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/output/command_text.h"
#include "interpreter/reader/reader.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"

namespace kestrando {

namespace {

}  // namespace

std::string TitleItemText(TValue item)
{
    if (IsArray(item)) {
        SetError(WrongListForm, item);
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
    // Clears the error the failed reading left, so that a title that cannot be read shows only as
    // Nil.
    SetError(0, Nil);
    return Nil;
}

}  // namespace kestrando
