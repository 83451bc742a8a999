/*
 * Looks up a key event in a key table by comparing the key together with its modifiers; the first
 * matching entry gives the command.
 */
#include "windows/accelerators.h"

#include <QKeyEvent>

#include <algorithm>

namespace kestrando {

std::optional<uint16_t> TranslateAccelerator(TAcceleratorTable table, const QKeyEvent& event)
{
    // Other modifiers, such as Meta, are masked out and do not prevent a match.
    constexpr Qt::KeyboardModifiers Relevant =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier;
    const QKeyCombination pressed(event.modifiers() & Relevant, Qt::Key(event.key()));
    const auto found =
        std::find_if(table.begin(), table.end(), [pressed](const TAccelerator& entry) { return entry.Key == pressed; });
    return found == table.end() ? std::nullopt : std::optional<uint16_t>(found->Command);
}

}  // namespace kestrando
