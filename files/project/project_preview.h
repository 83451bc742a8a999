#pragma once
// The pieces of a project that the file dialogs and the demonstration chooser show without
// loading it: the icon with the short text, and the title, description and file line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/codec/dib.h"

namespace kestrando {

// The project's icon composed over background (0x00RRGGBB) where its mask is white, the large
// pair for size 2 when the icon has one; nothing without an icon or when it is damaged. caption
// becomes the short text when that is not empty. The name has no extension: ".lgp" is added.
std::optional<TDib> ReadProjectPreview(std::string_view name, std::string& caption, uint32_t background, int size);
std::optional<TDib> ReadProjectPreviewBytes(std::string_view bytes, std::string& caption, uint32_t background,
                                            int size);

// Title and description (the third string of the information section) of a project, and the
// line of its size, date and time; false when it cannot be read or is damaged.
bool ReadProjectInfo(std::string_view name, std::string& title, std::string& description, std::string& fileLine);
bool ReadProjectInfoBytes(std::string_view bytes, std::string& title, std::string& description);

}  // namespace kestrando
