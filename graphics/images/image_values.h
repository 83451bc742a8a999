#pragma once

// Images as Logo values: arrays of image phases that own their bitmaps, the
// current image file name and the file errors that name it.

#include <cstdint>
#include <string>

#include "interpreter/base/heap_value.h"
#include "interpreter/io/source_loading.h"
#include "platform/draw_types.h"

namespace kestrando {

constexpr unsigned MaxImagePhases = 250;
constexpr int MaxPhaseSide = 255;

// The fields of a phase, copied out of its packed record.
struct TPhaseData {
    THandle Colour = 0;
    THandle Mask = 0;
    int HotX = 0;
    int HotY = 0;
    int Width = 0;
    int Height = 0;
};

TPhaseData PhaseData(TValue phase);
// A phase holder that owns the bitmaps from now on (the collector deletes
// them with it).
TValue MakePhase(const TPhaseData& data);

// Collects phase holders and makes the image of them in the order added; the
// holders stay reachable meanwhile.
class TImageBuilder {
public:
    TImageBuilder();
    ~TImageBuilder();
    TImageBuilder(const TImageBuilder&) = delete;
    TImageBuilder& operator=(const TImageBuilder&) = delete;

    // Makes the holder of the bitmaps and adds it.
    void Add(const TPhaseData& data);
    void AddPhase(TValue phase);
    unsigned Count() const { return FCount; }
    // EmptyImage when nothing was added.
    TValue Finish();

private:
    TValue FPhases = Nil;  // the last added first
    unsigned FCount = 0;
};

// A one-phase image.
TValue MakeOnePhaseImage(const TPhaseData& data);

// Copies of a phase's bitmaps; false (nothing kept) when one cannot be made.
bool CopyPhaseBitmaps(const TPhaseData& from, TPhaseData& to);

// Sets error code with a word of ImageFileName as datum, the image folder
// and the separator after it left out.
void ReportFileError(uint16_t code);

constexpr uint16_t ImageWriteError = 282;
constexpr uint16_t ImageReadError = 1050;
constexpr uint16_t PhaseBeyondCount = 1306;
constexpr uint16_t BitmapRefused = 261;

// Keeps ImageFileName and puts it back when it ends.
class TImageFileNameKeeper {
public:
    TImageFileNameKeeper() : FSaved(ImageFileName) { }
    ~TImageFileNameKeeper() { ImageFileName = FSaved; }
    TImageFileNameKeeper(const TImageFileNameKeeper&) = delete;
    TImageFileNameKeeper& operator=(const TImageFileNameKeeper&) = delete;

private:
    std::string FSaved;
};

// Sets ErrorCode and ErrorDatum; true.
bool FailWith(uint16_t code, TValue datum = Nil);

}  // namespace kestrando
