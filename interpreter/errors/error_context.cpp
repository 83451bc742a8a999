/*
 * Holds what is known about the last error for the primitive error and the message text.
 * InitErrorContext gives the heap values a valid start before it protects them.
 */
#include "interpreter/errors/error_context.h"

#include "interpreter/heap/roots.h"
#include "interpreter/values/list_building.h"

namespace kestrando {

std::string ErrorMessage;
uint16_t LastErrorCode = 0;
TValue SavedErrorDatum = Nil;
TValue ErrorProcedure = Nil;
std::string ErrorText;
uint16_t ErrorLine = 0;
uint16_t FailedPrimitive = 0;
TValue UserErrorMessage = Nil;

void InitErrorContext()
{
    LastErrorCode = 0;
    FailedPrimitive = 0;
    ErrorLine = 0;
    ErrorMessage.clear();
    ErrorText.clear();
    SavedErrorDatum = EmptyList;
    ErrorProcedure = EmptyList;
    UserErrorMessage = Nil;
    Protect(SavedErrorDatum);
    Protect(ErrorProcedure);
    Protect(UserErrorMessage);
}

// substr from 0 takes a shorter or empty text whole, so no length test is needed.
void SetErrorMessage(std::string_view text) { ErrorMessage.assign(text.substr(0, ErrorMessageLimit)); }

}  // namespace kestrando
