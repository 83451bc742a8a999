/*
 * Turns an error code into a message template and a detail, and a report kind into a title, from
 * numbered UI texts. InitErrorTexts must run first: until then the entry count is 0 and table
 * lookups of groups above 1 end in the generic message. Registered answerers are asked before the
 * table in both lookups.
 */
#include "texts/error_texts.h"

#include <charconv>
#include <string_view>

#include "texts/ui_strings.h"
#include "texts/ui_text_table.h"

namespace kestrando {

uint16_t ErrorTextCount = 0;
std::array<const char*, 17> InputKindLabels{};
std::vector<ErrorRecordAnswerer> ErrorRecordAnswerers;
std::vector<ErrorTitleAnswerer> ErrorTitleAnswerers;

namespace {

constexpr uint16_t ErrorTextCountText = 600;
constexpr uint16_t FirstErrorEntry = 601;
constexpr uint16_t FirstErrorTitle = 800;
constexpr uint16_t FirstInputKindLabel = 900;
constexpr char GroupEnd = '@';

// Entry i as a zero-terminated text; a missing entry is the empty text.
const char* Entry(const UiTextTable& table, unsigned i)
{
    const auto text = table.Find(static_cast<uint16_t>(FirstErrorEntry + i));
    return text ? text->data() : "";
}

bool IsGroupEnd(const char* entry) { return entry[0] == GroupEnd; }

}  // namespace

void InitErrorTexts()
{
    const UiTextTable& table = BuiltInUiTexts();
    const std::string_view count = table.Find(ErrorTextCountText).value_or(std::string_view{});
    unsigned value = 0;
    // The text must be a whole decimal number up to 65535; otherwise the count is 0.
    const auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), value);
    ErrorTextCount = (ec == std::errc{} && end == count.data() + count.size() && !count.empty() && value <= 0xFFFF)
                         ? static_cast<uint16_t>(value)
                         : 0;
    for (size_t k = 0; k < InputKindLabels.size(); ++k) {
        const auto label = table.Find(static_cast<uint16_t>(FirstInputKindLabel + k));
        InputKindLabels[k] = label && !label->starts_with(GroupEnd) ? label->data() : nullptr;
    }
}

TErrorText LookupErrorEntries(const UiTextTable& table, uint16_t count, uint16_t code)
{
    unsigned group = code & 0xFF;
    unsigned variant = code >> 8;
    const bool walked = group > 1;
    unsigned i = 2;
    // Groups have no index, so closing entries are counted. Code 258 is group 2, variant 1: the @
    // at entry 3 ends group 1, the template is entry 4, and two steps on is the detail, entry 6.
    while (group > 1 && i <= count) {
        if (IsGroupEnd(Entry(table, i)))
            --group;
        ++i;
    }
    // A group one past the last closes on the final entry and would take the
    // missing entry after it as its template: that too is a group not found.
    if (group > 1 || (walked && i > count) || IsGroupEnd(Entry(table, i))) {
        i = 0;
        variant = 0;
    }
    TErrorText texts;
    texts.Template = Entry(table, i);
    // Stops at the closing entry, so a variant the group lacks gives no detail rather than text of
    // the next group.
    for (unsigned c = variant + 1; c > 0 && !IsGroupEnd(Entry(table, i)); --c)
        ++i;
    const char* detail = Entry(table, i);
    texts.Detail = std::string_view(detail) == "@" ? nullptr : detail;
    return texts;
}

void LookupErrorMessage(TErrorText& texts, uint16_t code)
{
    // An answerer that declines may already have written to texts; the table result replaces both
    // fields.
    for (const ErrorRecordAnswerer& answer : ErrorRecordAnswerers)
        if (answer && answer(texts, code))
            return;
    texts = LookupErrorEntries(BuiltInUiTexts(), ErrorTextCount, code);
}

const char* GetErrorTitle(uint8_t kind)
{
    for (const ErrorTitleAnswerer& answer : ErrorTitleAnswerers) {
        const char* title = nullptr;
        if (answer && answer(title, kind) && title)
            return title;
    }
    return UiString(static_cast<uint16_t>(FirstErrorTitle + kind));
}

}  // namespace kestrando
