#pragma once
// The parts record of the Logo file dialog: which parts of a project to take or write, and how.

#include <cstdint>
#include <optional>
#include <string>

namespace kestrando {

// Parts bits.
constexpr uint16_t PartEverything = 1;
constexpr uint16_t PartPicture = 2;
constexpr uint16_t PartProcedures = 4;
constexpr uint16_t PartVariables = 8;
constexpr uint16_t PartPropertyLists = 16;
constexpr uint16_t PartTurtles = 32;
constexpr uint16_t EveryPart = 63;
// Mode bits.
constexpr uint16_t ModeBury = 1;
constexpr uint16_t ModeMerge = 2;
constexpr uint16_t ModeRunStartup = 4;
constexpr uint16_t ModeTolerant = 8;
constexpr uint16_t ModeCoded = 2;  // in the save options

constexpr size_t TitleLimit = 80;
constexpr size_t ShortTextLimit = 9;
constexpr size_t DescriptionLimit = 250;

struct TFileDialogOptions {
    uint16_t Parts = EveryPart;
    uint16_t Modes = 0;
    uint8_t PartBoxes = 6;  // the everything box and the parts in use
    uint8_t ModeBoxes = 4;
    uint16_t DisabledParts = 0;
    uint16_t DisabledModes = 0;
    // The texts of the project being saved; absent for opening.
    std::optional<std::string> Title;
    std::optional<std::string> ShortText;
    std::optional<std::string> Description;
};

// The record for a Logo source file beside the caller's: procedures, variables and property lists;
// bury as the caller allows it, the other modes greyed.
TFileDialogOptions SourceFileOptions(const TFileDialogOptions& caller);

}  // namespace kestrando
