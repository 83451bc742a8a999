#pragma once
// The text of an error: its message and detail templates, expanded with
// their placeholders into the current output channel.

#include <cstddef>
#include <string>
#include <string_view>

#include "texts/error_texts.h"

namespace kestrando {

// The templates of the error being reported.
extern TErrorText ErrorTexts;
// The message of code 41, left by an extension module (at most 80 characters).
extern std::string ExtensionErrorText;

constexpr std::size_t ErrorTemplateLimit = 141;

// Writes the template with each "#" and the character after it replaced:
// #h the datum in print form, #H in show form, #a #b #c its items 1 to 3,
// #p ErrorMessage, #P ErrorProcedure, #L ErrorLine, #N ErrorCode; any other
// "???". A datum takes at most 32 characters, except for error 48.
void ExpandErrorTemplate(std::string_view text);

// Writes the message of the error (none for a stop unless showStop), then
// clears the error state.
void FinishErrorMessage(bool showStop);

}  // namespace kestrando
