#pragma once

#include <cstdint>
#include <string>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/heap_value.h"

namespace kestrando {

// What the evaluator's error path records about the pending or caught error,
// besides ErrorCode and ErrorDatum.
extern std::string ErrorMessage;  // at most 80 characters: the failing name ("#p")
extern uint16_t LastErrorCode;    // the code as the error path saw it; read by error
extern TValue SavedErrorDatum;    // the datum kept for error
extern TValue ErrorProcedure;     // name of the procedure that failed; [] at top level
extern std::string ErrorText;     // copy of ErrorMessage kept for error
extern uint16_t ErrorLine;        // line in that procedure, 0 at top level
extern uint16_t FailedPrimitive;  // code of the primitive that failed
extern TValue UserErrorMessage;   // the message of a user error (code 100)

constexpr std::size_t ErrorMessageLimit = 80;

// Clears the state and protects its values for good (start-up, after InitHeap).
void InitErrorContext();

// ErrorMessage := text, cut at 80 characters.
void SetErrorMessage(std::string_view text);

}  // namespace kestrando
