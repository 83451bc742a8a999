/*
 * Turns a key press into a command number by searching one of two constant tables. The caller
 * picks the table for AcceleratorCommand, so one key can have two meanings: F5 gives 61488 in the
 * editor table and 301 in the memory table. Several keys may share a command, as Ctrl+X and
 * Shift+Delete do.
 */
#include "editor/edit_accelerators.h"

#include <array>

namespace kestrando {

namespace {

constexpr Qt::KeyboardModifiers Plain = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Alt = Qt::AltModifier;

constexpr QKeyCombination K(Qt::KeyboardModifiers modifiers, Qt::Key key) { return QKeyCombination(modifiers, key); }

// The numbers have to agree with editor_commands.h and with the cases in TItemEditor::Command;
// 24320, for instance, is CmCut. Each key stands here once, since a second row for it would never
// be reached.
constexpr std::array kEditorTable = {
    TAccelerator{K(Shift, Qt::Key_Delete), 24320},  TAccelerator{K(Ctrl, Qt::Key_X), 24320},
    TAccelerator{K(Ctrl, Qt::Key_Insert), 24321},   TAccelerator{K(Ctrl, Qt::Key_C), 24321},
    TAccelerator{K(Shift, Qt::Key_Insert), 24322},  TAccelerator{K(Ctrl, Qt::Key_V), 24322},
    TAccelerator{K(Plain, Qt::Key_Delete), 24323},  TAccelerator{K(Ctrl, Qt::Key_Delete), 24324},
    TAccelerator{K(Alt, Qt::Key_Backspace), 24325}, TAccelerator{K(Ctrl, Qt::Key_Z), 24325},
    TAccelerator{K(Plain, Qt::Key_F7), 24328},      TAccelerator{K(Plain, Qt::Key_F9), 996},
    TAccelerator{K(Alt, Qt::Key_F9), 504},          TAccelerator{K(Plain, Qt::Key_F10), 997},
    TAccelerator{K(Plain, Qt::Key_F12), 907},       TAccelerator{K(Alt, Qt::Key_X), 304},
    TAccelerator{K(Alt, Qt::Key_F4), 304},          TAccelerator{K(Ctrl, Qt::Key_F4), 304},
    TAccelerator{K(Alt, Qt::Key_F6), 920},          TAccelerator{K(Ctrl, Qt::Key_F6), 920},
    TAccelerator{K(Ctrl, Qt::Key_F1), 610},         TAccelerator{K(Ctrl, Qt::Key_K), 309},
    TAccelerator{K(Plain, Qt::Key_F5), 61488},
};

constexpr std::array kMemoryTable = {
    TAccelerator{K(Plain, Qt::Key_Delete), 24323}, TAccelerator{K(Plain, Qt::Key_F11), 906},
    TAccelerator{K(Plain, Qt::Key_F12), 907},      TAccelerator{K(Plain, Qt::Key_F5), 301},
    TAccelerator{K(Plain, Qt::Key_F4), 304},       TAccelerator{K(Alt, Qt::Key_F4), 304},
    TAccelerator{K(Ctrl, Qt::Key_F4), 304},        TAccelerator{K(Alt, Qt::Key_X), 304},
    TAccelerator{K(Alt, Qt::Key_F6), 920},         TAccelerator{K(Ctrl, Qt::Key_F6), 920},
    TAccelerator{K(Plain, Qt::Key_F3), 211},       TAccelerator{K(Shift, Qt::Key_F3), 2110},
    TAccelerator{K(Plain, Qt::Key_F8), 995},       TAccelerator{K(Ctrl, Qt::Key_F9), 503},
    TAccelerator{K(Shift, Qt::Key_F2), 2120},      TAccelerator{K(Plain, Qt::Key_F2), 213},
    TAccelerator{K(Plain, Qt::Key_F10), 997},      TAccelerator{K(Alt, Qt::Key_F9), 504},
};

}  // namespace

// The span refers to a constant array that lasts for the whole run, so a caller may keep it.
std::span<const TAccelerator> EditorAccelerators() { return kEditorTable; }
std::span<const TAccelerator> MemoryAccelerators() { return kMemoryTable; }

std::optional<int> AcceleratorCommand(std::span<const TAccelerator> table, QKeyCombination key)
{
    // Other modifier bits are dropped, so Delete on the numeric keypad, which Qt marks with
    // KeypadModifier, still finds its row. The three kept here must match exactly: Ctrl+Shift+X
    // finds nothing.
    const Qt::KeyboardModifiers modifiers =
        key.keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    for (const TAccelerator& row : table)
        if (row.Key.key() == key.key() && row.Key.keyboardModifiers() == modifiers)
            return row.Command;
    return std::nullopt;
}

}  // namespace kestrando
