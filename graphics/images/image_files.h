#pragma once

// Image files (".lgw") and the clipboard format "lgw": reading a range of a
// file's phases into an image, writing images into one file, and the
// preview tables of the image dialogs.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/images/image_values.h"
#include "interpreter/base/heap_value.h"
#include "platform/codec/lgw_format.h"

namespace kestrando {

// The comment of the last file whose preview was read, or the one that
// saveimage writes next.
extern std::string LgwComment;

// count phases after the first first entries of the file ImageFileName
// (the clipboard's "lgw" data for its pseudo name): the image, the empty
// image, or nil with the error set.
TValue ReadImagePhases(unsigned first, unsigned count);

// Images written one after another into one file.
class TImageFileWriter {
public:
    // The file ImageFileName is made beside the old one and replaces it at
    // Finish; nothing is made before the first phase.
    TImageFileWriter();
    ~TImageFileWriter();
    TImageFileWriter(const TImageFileWriter&) = delete;
    TImageFileWriter& operator=(const TImageFileWriter&) = delete;

    // Appends every phase of the image; false with error 282.
    bool WriteImagePhases(TValue image);
    // The comment after the phases, then the file takes the place of the old
    // one. False with error 282; true also when no phase was written (no file
    // is made then).
    bool Finish(std::string_view comment);
    unsigned Phases() const { return FPhases; }

private:
    struct TState;
    TState* FState;
    unsigned FPhases = 0;
};

struct TPhasePreview {
    THandle Colour = 0;
    THandle Mask = 0;
    int Width = 0;
    int Height = 0;
    int HotX = 0;
    int HotY = 0;
};

struct TPhaseTable {
    unsigned Count = 0;
    std::array<TPhasePreview, MaxImagePhases> Entries{};
};

struct TImagePreview {
    THandle Colour = 0;
    THandle Mask = 0;
    unsigned Phases = 0;
    int Width = 0;
    int Height = 0;
};

// The phases of an image file into the table (the table's bitmaps then
// belong to the caller); with asCursors each becomes a cursor-sized pair of
// mono pictures.
bool ReadPhaseTable(std::string_view name, TPhaseTable& table, bool asCursors);
// The phases of the image a variable holds; the bitmaps stay the phases'
// own unless asCursors makes copies.
bool ReadPhaseTableOfName(TValue name, TPhaseTable& table, bool asCursors);
// The phase count, phase 1 (with phase1) and the comment of a file.
bool ReadImagePreview(std::string_view name, TImagePreview& preview, bool phase1);
bool ReadImagePreviewOfName(TValue name, TImagePreview& preview);

// The item view's copy: the image on the clipboard as "lgw" data, through a
// temporary file; error 517 when no temporary name can be made.
void CopyImageToClipboard(TValue image);

}  // namespace kestrando
