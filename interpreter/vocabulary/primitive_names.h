#pragma once
// Primitive names in the word tree: the English names at start, the German
// names beside them on request, the keyword texts of the constant words,
// and the lookups from a code to its name and symbol.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/base/heap_value.h"
#include "interpreter/vocabulary/primitive_catalogue.h"

namespace kestrando {

constexpr uint8_t EnglishLanguage = 0;
constexpr uint8_t SecondLanguage = 1;

// Selector bits of PrimitiveNameOfCode and SymbolOfCode.
constexpr uint8_t SelectSecondLanguage = 1;
constexpr uint8_t SelectSynonym = 2;

// A name string holds entries back to back: the code (one byte 1 to 255,
// or a 0 byte and b for 256 + b), the name's characters, one blank.
constexpr std::size_t NameStringLimit = 123;

struct TPrimitiveNameTable {
    char Letter = 'n';  // names the second language's name set
    std::string Banner;
    std::vector<std::string> English;
    std::vector<std::string> German;
};
// Built from the catalogue by InitPrimitiveNames, in the internal code page.
extern TPrimitiveNameTable PrimitiveNameTable;

// 0 English names only, 1 German names added.
extern uint8_t NameLanguage;

// Texts of codes 267 to 270 per language, and a spare slot that keeps a
// second German text of code 270; each at most 30 characters.
constexpr std::size_t KeywordTextLimit = 30;
constexpr std::size_t SpareKeywordSlot = 4;
extern std::array<std::array<std::string, 5>, 2> KeywordNames;
// The texts the definition reader takes for to and end.
extern std::string KeywordTo;
extern std::string KeywordEnd;
// The name word of the symbol of code 269 added last; a collector root.
extern TValue ToplevelWord;
// The code of the previous entry while names are added.
extern uint16_t LastAddedCode;

// What the names tell the windows and the extension modules. Every hook may be
// left unset: then there is nothing to tell, and the question of the switch
// to the second language is answered no.
struct TPrimitiveNameHooks {
    // The memory window: names were added.
    void (*NamesAdded)() = nullptr;
    // The extension modules add their names again / their German names.
    void (*ExtensionsAddNames)() = nullptr;
    void (*ExtensionsAddSecondLanguageNames)() = nullptr;
    // False when an extension module objects to its German names.
    bool (*ExtensionsTestSecondLanguage)() = nullptr;
    // Asks whether to add the German names over user procedures; true for yes.
    bool (*ConfirmSecondLanguage)() = nullptr;
    // The wait cursor around a switch.
    void (*BeginBusy)() = nullptr;
    void (*EndBusy)() = nullptr;
    // After a switch: the menu check of the language; when it changed, the
    // workspace is marked modified and the views showing names redraw.
    void (*LanguageShown)(uint8_t language, bool changed) = nullptr;
};
extern TPrimitiveNameHooks PrimitiveNameHooks;

// Start-up, after the heap, the words and the empty word tree: the name
// table, the keyword texts, ToplevelWord protected.
void InitPrimitiveNames();

// Packs the names of one language of the catalogue into name strings.
std::vector<std::string> BuildNameStrings(uint8_t language);

void AddPrimitiveName(uint16_t code, std::string_view name, uint8_t language,
                      std::span<const TPrimitiveInfo> attributes);
// Adds every entry of the name strings, then tells the memory window.
void AddPrimitiveNames(std::span<const std::string> strings, uint8_t language,
                       std::span<const TPrimitiveInfo> attributes = PrimitiveAttributes);
// Every symbol loses its code and its language and synonym marks; the
// English names are added again. At start this installs the English names.
void RemoveSecondLanguageNames();
// True when no name of a code of kind 1 or 2 in the strings is already the
// name of a user procedure.
bool SecondLanguageNamesFree(std::span<const std::string> strings,
                             std::span<const TPrimitiveInfo> attributes = PrimitiveAttributes);
// Adds the German names, asking first when they would replace procedures;
// false when the user declines.
bool LoadSecondLanguageNames();
// 0 English only, 1 with the German names.
void SetPrimitiveLanguage(uint8_t language);

// The name of a code as the selector asks for it; empty when none.
std::string PrimitiveNameOfCode(uint16_t code, uint8_t selector);
// The symbol of that name, or nil.
TValue SymbolOfCode(uint16_t code, uint8_t selector);
// True when the word names the code (for 267 to 270: equals its keyword text).
bool IsKeyword(TValue value, uint16_t code);
// 1 or 0 when the value is the true or the false keyword's own symbol or its name, as
// IsKeyword reads it; -1 for every other value.
int TruthOfKeywordName(TValue value);

const std::string& GetBannerText();
char GetNameTableLetter();

}  // namespace kestrando
