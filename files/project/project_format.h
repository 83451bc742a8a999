#pragma once
// The bytes of a project file: a chain of tagged sections, each a 5-byte header (the absolute
// offset of the next header, the tag) followed by its payload.

#include <cstddef>
#include <cstdint>

#include "interpreter/heap/turtle_record.h"

namespace kestrando {

enum class TProjectTag : uint8_t {
    End = 0,
    Header = 1,
    Information = 2,
    Picture = 3,
    Turtles = 4,
    Procedure = 5,
    Variable = 6,
    PropertyList = 7,
    Icon = 8,
    Buttons = 9,
    Image = 10,
};
constexpr uint8_t HighestProjectTag = 10;
constexpr uint16_t TagBit(TProjectTag tag) { return uint16_t(1u << unsigned(tag)); }

constexpr size_t SectionHeaderSize = 5;

// Length codes of strings and the codes of serialised objects.
constexpr uint8_t MaxShortLength = 99;
constexpr uint8_t TemplateShapeCode = 100;
constexpr uint8_t FirstImageCode = 101;
constexpr uint8_t LastImageCode = 200;
constexpr uint8_t LastIgnoredCode = 247;
constexpr uint8_t HighImageCode = 248;
constexpr uint8_t EmptyImageCode = 249;
constexpr uint8_t CodedLength = 250;
constexpr uint8_t BlanksCode = 251;
constexpr uint8_t NothingCode = 252;
constexpr uint8_t LongLength = 253;
constexpr uint8_t ListStartCode = 254;
constexpr uint8_t ListEndCode = 255;

// The short text of the information section is kept to this many characters.
constexpr size_t ReadShortTextLimit = 10;

// Icons and other bitmaps of a project hold at most a page's pixels.
constexpr uint64_t MaxProjectBitmapPixels = 2048 * 2048;

// Lists nested deeper than this are damage; the writer refuses them.
constexpr unsigned MaxObjectDepth = 4096;

// The code-250 form: byte i of the characters is exclusive-ored with this.
constexpr uint8_t ScrambleMask(size_t i) { return uint8_t(0x5A + 31 * i); }

#pragma pack(push, 1)

// The settings block of the header section (file offset 9).
struct TProjectSettings {
    uint16_t PageWidth;
    uint16_t PageHeight;
    int8_t Centred;
    int8_t Scrollable;
    uint8_t Unused6;
    uint16_t TextLines;
    uint8_t Layout;  // 1 text, 2 graphics, 3 split
    uint8_t IgnoreCase;
    uint8_t RealDecimals;
    uint8_t Language;  // 0 English, 1 German too, above 1 a name-table letter
    TCountedText<16> Prompt;
    uint8_t Background;   // Logo colour 0 to 15
    uint8_t TextColours;  // background high nibble, foreground low; 0 means 240
    int8_t SpeedBarHidden;
    uint32_t BackgroundValue;  // a colour value; 0: Background
    uint8_t DecimalSeparator;  // 0 keeps the current one
    uint8_t Unused38[2];
};

// The phase entry of an image-table section; a hot-spot x of LongHotSpot is followed by the
// 16-bit hot spot x and y. The phase's colour BMP and, with Mask, its mask BMP follow.
struct TProjectPhaseRecord {
    int8_t HotX;
    int8_t HotY;
    uint8_t Width;
    uint8_t Height;
    uint8_t Mask;
};
constexpr int8_t LongHotSpot = -128;

#pragma pack(pop)

static_assert(sizeof(TProjectSettings) == 40);
static_assert(sizeof(TProjectPhaseRecord) == 5);

// The turtle record from Name through FillMode, and its extension from LabelFlags through SliderMax.
constexpr size_t TurtleRecordSize = 113;
constexpr size_t TurtleExtensionSize = 29;
static_assert(offsetof(TTurtle, LabelFlags) - offsetof(TTurtle, Name) == TurtleRecordSize);
static_assert(offsetof(TTurtle, ClipRegion) - offsetof(TTurtle, LabelFlags) == TurtleExtensionSize);

// Header payload: sections mask, 2 bytes, the settings, the image-table offset.
constexpr size_t SettingsOffset = SectionHeaderSize + 4;
constexpr size_t ImageTableOffsetField = SettingsOffset + sizeof(TProjectSettings);
constexpr size_t FirstSectionOffset = ImageTableOffsetField + 4;

// Out-of-range turtle fields are damage: counted texts, pen state, Logo colours 16 to 254,
// window mode, box kind, slider range.
bool TurtleRecordValid(const TTurtle& turtle);
bool TurtleExtensionValid(const TTurtle& turtle);

// True when every field is in its range and the decimal separator one that may be used.
bool ProjectSettingsValid(const TProjectSettings& settings);

}  // namespace kestrando
