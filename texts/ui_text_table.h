#pragma once

// The built-in table of numbered texts and named menus. Its source is one
// UTF-8 text compiled into the program (ui_text_source.cpp); indexing it
// converts every text to the internal Windows-1252 code page.
//
// Source format, one record a line:
//   # comment                   (also blank lines)
//   N text                      text N, verbatim to the end of the line
//   N "text"                    quotes keep leading or trailing blanks
//   menu NAME                   starts a menu; its records follow
//     item CMD [+flag...] text  a command item (flags: +grayed +checked)
//     popup text                a nested pop-up, closed by "end"
//     separator
//   end                         closes a pop-up or the menu
// In item and pop-up texts "\t" stands for a tab (menu accelerator text).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrando {

// Windows menu flags kept in the menu records.
inline constexpr uint16_t MF_GRAYED = 0x0001;
inline constexpr uint16_t MF_CHECKED = 0x0008;
inline constexpr uint16_t MF_POPUP = 0x0010;
inline constexpr uint16_t MF_END = 0x0080;
inline constexpr uint16_t MF_SEPARATOR = 0x0800;

// One menu record: a command item, a pop-up (MF_POPUP, its records follow)
// or the end record (MF_END) that closes the innermost pop-up.
struct UiMenuRecord {
    uint16_t command = 0;
    uint16_t flags = 0;
    std::string text;  // Windows-1252
};

struct UiMenu {
    std::string name;  // at most 30 characters
    std::vector<UiMenuRecord> records;
};

class UiTextTable {
public:
    // Indexes a table source; a malformed line is skipped.
    static UiTextTable Parse(std::string_view utf8Source);

    // Text n in Windows-1252 (at most 255 characters); nullopt when missing.
    // The view stays valid as long as the table.
    std::optional<std::string_view> Find(uint16_t n) const;
    // The menu of that name, compared without regard to case; nil when none.
    const UiMenu* FindMenu(std::string_view name) const;

private:
    struct Run {
        uint16_t first = 0;
        std::vector<std::string> texts;  // texts first, first + 1, ...
    };
    std::vector<Run> runs_;  // ascending, separated by gaps
    std::vector<UiMenu> menus_;
};

// The program's own table, indexed on first use and kept until the end.
const UiTextTable& BuiltInUiTexts();

// The compiled-in source of the table.
extern const std::string_view UiTextSource;

}  // namespace kestrando
