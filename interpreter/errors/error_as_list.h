#pragma once

#include "interpreter/base/heap_value.h"

namespace kestrando {

// The message of the caught error as a list, for the primitive error: the
// message template cut into words, "#h" giving the datum's items, "#H" the
// datum as one element and "#p" ErrorText; a user error gives its message.
TValue ErrorAsList();

}  // namespace kestrando
