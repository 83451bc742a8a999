#pragma once

// The key tables of the item editor ("EDITCOMMANDSD") and the memory window
// ("MEMCOMMANDS"): a key with its modifiers gives a command.

#include <QKeyCombination>

#include <optional>
#include <span>

namespace kestrando {

struct TAccelerator {
    QKeyCombination Key;
    int Command;
};

std::span<const TAccelerator> EditorAccelerators();
std::span<const TAccelerator> MemoryAccelerators();

std::optional<int> AcceleratorCommand(std::span<const TAccelerator> table, QKeyCombination key);

}  // namespace kestrando
