#pragma once

// The main window's key tables: "Logo" at the prompt, "LogoRun" while a line runs with option
// fkeys 1, "LogoRun0" otherwise and in run-time mode.

#include <QKeyCombination>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

class QKeyEvent;

namespace kestrando {

struct TAccelerator {
    QKeyCombination Key;  // modifiers Shift, Ctrl, Alt and Keypad only
    uint16_t Command;
};

using TAcceleratorTable = std::span<const TAccelerator>;

// A window whose keys go through its table before its widgets see them.
class TAcceleratorWindow {
public:
    virtual ~TAcceleratorWindow() = default;
    virtual TAcceleratorTable AcceleratorsInForce() const = 0;
    virtual void Command(uint16_t command) = 0;
};

// The table of that name (case ignored); empty when there is none.
TAcceleratorTable LoadAccelerators(std::string_view name);
// The command of the key in the table.
std::optional<uint16_t> TranslateAccelerator(TAcceleratorTable table, const QKeyEvent& event);

}  // namespace kestrando
