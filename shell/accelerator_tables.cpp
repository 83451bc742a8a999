/*
 * Holds three fixed key tables, each entry pairing a key combination with a command number, and
 * finds a table by its name. The tables are plain constant data built from one small helper.
 * LoadAccelerators walks the list of names and answers the table of the first match.
 */
#include "shell/accelerator_tables.h"

#include <QString>

#include <algorithm>
#include <array>

namespace kestrando {

namespace {

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifier Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifier Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifier Alt = Qt::AltModifier;
constexpr Qt::KeyboardModifier Keypad = Qt::KeypadModifier;

// Modifiers come first, as in QKeyCombination: Key(Alt, Qt::Key_X, 800) pairs Alt+X with command
// 800.
constexpr TAccelerator Key(Qt::KeyboardModifiers modifiers, Qt::Key key, uint16_t command)
{
    return {QKeyCombination(modifiers, key), command};
}

// Two keys may share a command: Ctrl+Insert and Ctrl+C both give 24321. The plus and minus entries
// carry the keypad modifier, which Qt sets for keys of the numeric pad.
constexpr std::array Logo = {
    Key(Alt, Qt::Key_X, 800),
    Key(None, Qt::Key_F1, 600),
    Key(None, Qt::Key_F2, 213),
    Key(Shift, Qt::Key_F2, 2120),
    Key(None, Qt::Key_F3, 211),
    Key(Shift, Qt::Key_F3, 2110),
    Key(None, Qt::Key_F4, 304),
    Key(None, Qt::Key_F5, 302),
    Key(None, Qt::Key_F6, 301),
    Key(Alt, Qt::Key_F6, 920),
    Key(Ctrl, Qt::Key_F6, 920),
    Key(None, Qt::Key_F7, 303),
    Key(None, Qt::Key_F8, 995),
    Key(Ctrl, Qt::Key_F9, 503),
    Key(None, Qt::Key_F9, 996),
    Key(Alt, Qt::Key_F9, 504),
    Key(None, Qt::Key_F10, 997),
    Key(None, Qt::Key_F11, 998),
    Key(None, Qt::Key_F12, 500),
    Key(Keypad, Qt::Key_Minus, 501),
    Key(Keypad, Qt::Key_Plus, 502),
    Key(Shift | Keypad, Qt::Key_Minus, 505),
    Key(Shift | Keypad, Qt::Key_Plus, 506),
    Key(Ctrl, Qt::Key_Insert, 24321),
    Key(Ctrl, Qt::Key_C, 24321),
    Key(Shift, Qt::Key_Insert, 24322),
    Key(Ctrl, Qt::Key_V, 24322),
    Key(Shift, Qt::Key_Delete, 24320),
    Key(Ctrl, Qt::Key_X, 24320),
    Key(Ctrl, Qt::Key_K, 309),
};

// Logo without F2, F3 and their Shift forms, F4, F8, Ctrl+F9 and F11. The open, save and
// demonstration commands among these do nothing anyway unless RunState is 1.
constexpr std::array LogoRun = {
    Key(Alt, Qt::Key_X, 800),
    Key(None, Qt::Key_F1, 600),
    Key(None, Qt::Key_F5, 302),
    Key(None, Qt::Key_F6, 301),
    Key(Alt, Qt::Key_F6, 920),
    Key(Ctrl, Qt::Key_F6, 920),
    Key(None, Qt::Key_F7, 303),
    Key(None, Qt::Key_F9, 996),
    Key(Alt, Qt::Key_F9, 504),
    Key(None, Qt::Key_F10, 997),
    Key(None, Qt::Key_F12, 500),
    Key(Keypad, Qt::Key_Minus, 501),
    Key(Keypad, Qt::Key_Plus, 502),
    Key(Shift | Keypad, Qt::Key_Minus, 505),
    Key(Shift | Keypad, Qt::Key_Plus, 506),
    Key(Ctrl, Qt::Key_Insert, 24321),
    Key(Ctrl, Qt::Key_C, 24321),
    Key(Shift, Qt::Key_Insert, 24322),
    Key(Ctrl, Qt::Key_V, 24322),
    Key(Shift, Qt::Key_Delete, 24320),
    Key(Ctrl, Qt::Key_X, 24320),
    Key(Ctrl, Qt::Key_K, 309),
};

constexpr std::array LogoRun0 = {
    Key(Alt, Qt::Key_F6, 920),
    Key(Ctrl, Qt::Key_F6, 920),
    Key(None, Qt::Key_F10, 997),
};

struct TNamedTable {
    std::string_view Name;
    TAcceleratorTable Table;
};

// A new table can be found only once it has an entry here.
const std::array<TNamedTable, 3> Tables = {{{"Logo", Logo}, {"LogoRun", LogoRun}, {"LogoRun0", LogoRun0}}};

}  // namespace

TAcceleratorTable LoadAccelerators(std::string_view name)
{
    // QString supplies the comparison that ignores case: "logorun" finds "LogoRun", while "Logo"
    // does not, since whole names are compared.
    const QString wanted = QString::fromLatin1(name.data(), qsizetype(name.size()));
    for (const TNamedTable& entry : Tables)
        if (QString::fromLatin1(entry.Name.data(), qsizetype(entry.Name.size())).compare(wanted, Qt::CaseInsensitive) ==
            0)
            return entry.Table;
    return {};
}

}  // namespace kestrando
