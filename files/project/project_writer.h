#pragma once
// The bytes of a project file of the running program.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/project/project_format.h"
#include "interpreter/base/heap_value.h"

namespace kestrando {

// What savelibrary writes: the turtles, procedures, variables and property lists.
constexpr uint16_t LibrarySections = TagBit(TProjectTag::Turtles) | TagBit(TProjectTag::Procedure) |
                                     TagBit(TProjectTag::Variable) | TagBit(TProjectTag::PropertyList);
// A whole project adds the information, the page picture, the icon and the button panel.
constexpr uint16_t ProjectSections = LibrarySections | TagBit(TProjectTag::Information) | TagBit(TProjectTag::Picture) |
                                     TagBit(TProjectTag::Icon) | TagBit(TProjectTag::Buttons);

struct TProjectContent {
    bool Everything = true;
    // Without Everything, the symbols whose procedure, variable and property list are written.
    std::vector<TValue> Symbols;
    // Bit n writes the section of tag n (turtles only with Everything); the image table and the
    // header always go with them.
    uint16_t Sections = LibrarySections;
    // Every procedure, variable and property list written buried.
    bool Bury = false;
};

// Nothing when a value nests deeper than a reader takes.
std::optional<std::string> ProjectBytes(const TProjectContent& content);

// The numbered pictures after the end section of a project's bytes, their offsets moved so that
// they follow at start; empty when there are none or the project is damaged before them.
std::string NumberedPictures(std::string_view project, size_t start);

}  // namespace kestrando
