#pragma once
// The image table of a project: one image per section, the images that turtle shapes and
// values refer to by their number in the table.

#include <string>

#include "files/project/project_section_reader.h"
#include "interpreter/base/heap_value.h"

namespace kestrando {

// Reads the image of an image-table section into the reader's table; damage when a phase
// cannot be read.
void ReadImageSection(TProjectReader& reader);

// Appends the payload of the image's section; false when a phase cannot be written.
bool WriteImageSection(TValue image, std::string& bytes);

// True for an image whose phases the image table can hold.
bool IsTableImage(TValue value);

}  // namespace kestrando
