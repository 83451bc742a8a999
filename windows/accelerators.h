#pragma once

// Key tables: a window whose keys go through its table before its widgets see them (the
// application's filter eats a key of the table and calls the window's command).

#include <QKeyCombination>

#include <cstdint>
#include <optional>
#include <span>

class QKeyEvent;

namespace kestrando {

struct TAccelerator {
    QKeyCombination Key;  // modifiers Shift, Ctrl, Alt and Keypad only
    uint16_t Command;
};

using TAcceleratorTable = std::span<const TAccelerator>;

class TAcceleratorWindow {
public:
    virtual ~TAcceleratorWindow() = default;
    virtual TAcceleratorTable AcceleratorsInForce() const = 0;
    virtual void Command(uint16_t command) = 0;
};

// The command of the key in the table.
std::optional<uint16_t> TranslateAccelerator(TAcceleratorTable table, const QKeyEvent& event);

}  // namespace kestrando
