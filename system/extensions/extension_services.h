#pragma once
// The services that the modules call: primitives, symbols, the heap, words and the evaluator,
// and the two name services. A recovery jump inside a service never crosses the module's frames:
// it is held at the service boundary and made again when the module's export has returned.

#include "interpreter/heap/catch_frame.h"
#include "system/extensions/kestrando_extension.h"

namespace kestrando {

LogoValue CallPrimitiveService(uint16_t code, uint8_t inputs);
void SymbolService(LogoSymbolRecord* record);
void HeapService(LogoHeapRecord* record);
void WordService(LogoWordRecord* record);
void RunService(LogoRunRecord* record);
void AddNamesService(const LogoNameLine* lines, uint16_t lineCount, uint8_t language,
                     const LogoPrimitiveInfo* attributes, uint16_t attributeCount);
uint8_t TestNamesService(const LogoNameLine* lines, uint16_t lineCount, const LogoPrimitiveInfo* attributes,
                         uint16_t attributeCount);

// True while a recovery jump is held for the module call that runs.
extern bool RecoveryJumpHeld;

// Runs a call of a module's export; a recovery jump that a service held meanwhile is made again
// when the export has returned.
template <typename Call> auto CallModule(Call call)
{
    const auto result = call();
    if (RecoveryJumpHeld) {
        RecoveryJumpHeld = false;
        throw CatchFrame{};
    }
    return result;
}

}  // namespace kestrando
