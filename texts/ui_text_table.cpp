/*
 * Turns a line-based UTF-8 source into two lookups, one for numbered texts and one for named
 * menus. Parse walks the source once, gathers the texts in an ordered map, hands the lines inside
 * a menu to ParseMenuLine, and at the end packs the map into runs of consecutive numbers. Find
 * picks a run by binary search and indexes into it, while FindMenu scans the menus in source
 * order. BuiltInUiTexts parses the compiled-in source on its first call and returns the same table
 * from then on.
 */
#include "texts/ui_text_table.h"

#include "native/code_page_tables.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>

namespace kestrando {

namespace {

constexpr size_t MaxTextLength = 255;
constexpr size_t MaxMenuNameLength = 30;

// UTF-8 to Windows-1252, cut to the longest text.
std::string ToCodePage(std::string_view utf8)
{
    std::string out = Utf8ToCodePage(utf8);
    // The limit counts bytes after the conversion, one per character, so the cut cannot split a
    // UTF-8 sequence.
    if (out.size() > MaxTextLength)
        out.resize(MaxTextLength);
    return out;
}

std::string UpperAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Splits off the first blank-separated word.
std::string_view NextWord(std::string_view& rest)
{
    rest = Trim(rest);
    // Only a space ends a word, although Trim also drops tabs at both ends.
    const size_t end = rest.find(' ');
    const std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    return word;
}

std::optional<uint16_t> ParseNumber(std::string_view word)
{
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be digits: "12a" stops at the a and is refused, and so are "-1" and
    // 65536.
    if (ec != std::errc{} || end != word.data() + word.size() || word.empty() || value > 0xFFFF)
        return std::nullopt;
    return static_cast<uint16_t>(value);
}

std::string_view Unquote(std::string_view text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

std::string MenuText(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a backslash followed by t is an escape; any other backslash, also one at the very
        // end, is copied as it stands.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 't') {
            out.push_back('\t');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return ToCodePage(out);
}

struct MenuFlagName {
    std::string_view name;
    uint16_t flag;
};
constexpr std::array<MenuFlagName, 2> kMenuFlags{{{"+grayed", MF_GRAYED}, {"+checked", MF_CHECKED}}};

// Reads one menu record line; false when the line is not one.
bool ParseMenuLine(std::string_view line, UiMenu& menu, int& depth)
{
    std::string_view rest = line;
    const std::string_view keyword = NextWord(rest);
    UiMenuRecord record;
    if (keyword == "item") {
        const auto command = ParseNumber(NextWord(rest));
        if (!command)
            return false;
        record.command = *command;
        for (;;) {
            // Reads ahead on a copy, so that the first word that is no flag stays in rest and
            // begins the text. "item 101 +grayed Paste" sets MF_GRAYED and leaves "Paste".
            std::string_view probe = rest;
            const std::string_view word = NextWord(probe);
            const auto flag = std::find_if(kMenuFlags.begin(), kMenuFlags.end(),
                                           [&](const MenuFlagName& f) { return f.name == word; });
            if (flag == kMenuFlags.end())
                break;
            record.flags |= flag->flag;
            rest = probe;
        }
        record.text = MenuText(Trim(rest));
    } else if (keyword == "popup") {
        record.flags = MF_POPUP;
        record.text = MenuText(Trim(rest));
        ++depth;
    } else if (keyword == "separator") {
        record.flags = MF_SEPARATOR;
    } else if (keyword == "end") {
        // Parse takes a bare "end" at depth 0 itself; a line such as "end x" gets here and is
        // refused, which keeps depth from going below zero.
        if (depth == 0)
            return false;
        record.flags = MF_END;
        --depth;
    } else {
        return false;
    }
    menu.records.push_back(std::move(record));
    return true;
}

}  // namespace

UiTextTable UiTextTable::Parse(std::string_view source)
{
    // Sorted by number, as the run building below needs; a number given twice keeps its last text.
    std::map<uint16_t, std::string> texts;
    UiTextTable table;
    UiMenu* menu = nullptr;
    int depth = 0;
    while (!source.empty()) {
        const size_t eol = source.find('\n');
        std::string_view line = source.substr(0, eol);
        source = eol == std::string_view::npos ? std::string_view{} : source.substr(eol + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == '#')
            continue;
        if (menu) {
            if (trimmed == "end" && depth == 0) {
                menu = nullptr;
            } else {
                ParseMenuLine(trimmed, *menu, depth);
            }
            continue;
        }
        std::string_view rest = trimmed;
        const std::string_view first = NextWord(rest);
        if (first == "menu") {
            // The pointer kept to this element holds until the vector grows, and that happens only
            // after the menu is closed and the pointer cleared.
            UiMenu& added = table.menus_.emplace_back();
            added.name = std::string(Trim(rest).substr(0, MaxMenuNameLength));
            menu = &added;
            depth = 0;
        } else if (const auto n = ParseNumber(first)) {
            // The text is everything after the number and one blank.
            const size_t start = static_cast<size_t>(first.data() - line.data()) + first.size();
            // Cut from line, not trimmed, so trailing blanks survive. The min covers a number with
            // nothing behind it, where start + 1 lies past the end and substr would throw; the
            // text is then empty.
            std::string_view text = line.substr(std::min(line.size(), start + 1));
            texts[*n] = ToCodePage(Unquote(text));
        }
    }
    for (auto& [n, text] : texts) {
        // Numbers 5, 6 and 9 give two runs: one from 5 with two texts, one from 9 with a single
        // text.
        if (table.runs_.empty() || table.runs_.back().first + table.runs_.back().texts.size() != n)
            table.runs_.push_back(Run{n, {}});
        table.runs_.back().texts.push_back(std::move(text));
    }
    return table;
}

std::optional<std::string_view> UiTextTable::Find(uint16_t n) const
{
    // Finds the first run that starts above n, so the run before it is the only one that can hold
    // n. With runs 5 to 6 and 9, n = 7 falls in the first run at index 2, past its two texts, and
    // gives nullopt.
    auto run =
        std::upper_bound(runs_.begin(), runs_.end(), n, [](uint16_t value, const Run& r) { return value < r.first; });
    if (run == runs_.begin())
        return std::nullopt;
    --run;
    const size_t index = n - run->first;
    if (index >= run->texts.size())
        return std::nullopt;
    return std::string_view(run->texts[index]);
}

const UiMenu* UiTextTable::FindMenu(std::string_view name) const
{
    // Cut to the length Parse keeps, so a longer name still matches its stored form. Of two menus
    // with equal names the first wins.
    const std::string wanted = UpperAscii(name.substr(0, MaxMenuNameLength));
    for (const UiMenu& menu : menus_)
        if (UpperAscii(menu.name) == wanted)
            return &menu;
    return nullptr;
}

const UiTextTable& BuiltInUiTexts()
{
    static const UiTextTable table = UiTextTable::Parse(UiTextSource);
    return table;
}

}  // namespace kestrando
