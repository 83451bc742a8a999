/*
 * Turns an MCI error code into the sentence shown for it. The code itself is the index into a
 * fixed table, so a new error needs its text at the same place as in the enum.
 */
#include "media/mci_errors.h"

#include <array>

namespace kestrando {

namespace {

// In the order of TMciError.
constexpr std::array<std::string_view, 17> Texts = {
    "",
    "The command is not known to the media devices.",
    "The command names no device.",
    "A closing quotation mark is missing.",
    "No device is open under that name.",
    "That alias is already in use.",
    "The file cannot be found or read.",
    "The type of the device cannot be told from the file name.",
    "Devices of that type are not supported here.",
    "The command holds a keyword the device does not know.",
    "A number in the command is missing or not a number.",
    "The device shows no picture.",
    "No window of that number exists.",
    "The device cannot play the file.",
    "The position is outside the media.",
    "The video did not report its size in time.",
    "The device does not support that command.",
};

}  // namespace

// NotOpen is 4 and gives "No device is open under that name."; None gives an empty text.
std::string_view MciErrorText(TMciError error) { return Texts[std::size_t(error)]; }

}  // namespace kestrando
