#pragma once

#include <cstdint>
#include <string_view>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// 1 while DefineFromSource reads body lines is the reader's DefiningFromSource.
// When 1, each successful DefineFromSource prints the defined message.
extern uint8_t EchoDefinitions;

// Reports a pending error at once (the error report installs it); unset, the
// error stays pending for the caller.
extern void (*ReportDefinitionError)();

// Checks and installs a definition [inputs line ...]; the symbol, or nil with
// ErrorCode set.
TValue DefineProcedure(std::string_view name, TValue definition);

// A to line: title holds the items after to. Reads the body lines up to end
// through the reader, then defines the procedure. Errors stay in ErrorCode.
void DefineFromSource(TValue title, uint8_t interactive);

// Names of primitives while they cannot be redefined, to, end, .primitives and
// secret procedures cannot be defined.
bool IsReservedWord(TValue symbol);

// A new list with each colon-prefixed word replaced by its plain word; nil
// for nil or a value that is not a list cell.
TValue StripColons(TValue list);

// define (30) and text (31).
TValue DispatchDefinitionPrimitives(uint16_t code, uint8_t count);

// Registers the workspace dispatcher (codes 3 to 29) and define and text.
void InstallWorkspacePrimitives();

}  // namespace kestrando
