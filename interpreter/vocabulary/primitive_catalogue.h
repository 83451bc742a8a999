#pragma once
// The vocabulary of the language: every primitive code with its input
// count, kind, chooser byte and its English and German names.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#pragma pack(push, 1)

namespace kestrando {

struct TPrimitiveInfo {
    uint16_t Code;
    uint8_t Inputs;   // inputs of a call without parentheses
    uint8_t Kind;     // see TPrimitiveKind
    uint8_t Chooser;  // input 1 in the high nibble, input 2 in the low one
};
#pragma pack(pop)
static_assert(sizeof(TPrimitiveInfo) == 5);

enum TPrimitiveKind : uint8_t {
    ConstantWordKind = 0,  // false, true, toplevel, codearea: keyword texts
    FixedInputsKind = 1,
    VariableInputsKind = 2,  // also takes another count when written in parentheses
};

// Inputs of save, append, savelibrary and printmemory.
constexpr uint8_t OpenInputCount = 254;
// Chooser byte of a primitive the choosers do not offer.
constexpr uint8_t NoChooser = 0xFF;

// One row of the catalogue. The names are UTF-8, separated by one blank;
// the first is the main name, the others are its synonyms.
struct TCatalogueEntry {
    uint16_t Code;
    uint8_t Inputs;
    uint8_t Kind;
    uint8_t Chooser;
    std::string_view English;
    std::string_view German;
};

constexpr std::size_t PrimitiveRecordCount = 310;
constexpr uint16_t FirstExtensionCode = 328;

// Ordered by code, except that the operators 274 to 285 come last.
extern const std::array<TCatalogueEntry, PrimitiveRecordCount> PrimitiveCatalogue;
extern const std::array<TPrimitiveInfo, PrimitiveRecordCount> PrimitiveAttributes;

// The record of a code in the given attribute records, or nullptr.
const TPrimitiveInfo* FindPrimitiveInfo(std::span<const TPrimitiveInfo> attributes, uint16_t code);
// The chooser byte of a code; 0 when the code has no record.
uint8_t ChooserKindOfCode(uint16_t code);

// The UTF-8 names of a row in one language (0 English, 1 German), main
// name first.
std::vector<std::string_view> CatalogueNames(const TCatalogueEntry& entry, uint8_t language);

// True when UTF-8 text holds only characters of the code page's Latin-1
// range (U+0000 to U+007F and U+00A0 to U+00FF), the only ones names use.
constexpr bool IsCodePageUtf8(std::string_view utf8)
{
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80)
            continue;
        // Two-byte sequences up to U+00FF have the lead byte 0xC2 or 0xC3;
        // U+0080 to U+009F are not the code page's characters 0x80 to 0x9F.
        if ((byte != 0xC2 && byte != 0xC3) || i + 1 == utf8.size())
            return false;
        auto next = static_cast<unsigned char>(utf8[++i]);
        if ((next & 0xC0) != 0x80 || (byte == 0xC2 && next < 0xA0))
            return false;
    }
    return true;
}

}  // namespace kestrando
