#pragma once
// Procedures, variables and property lists as Logo source text: the form po
// and pots show, the item editor edits and source files hold.

#include <cstdint>
#include <string_view>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// 0 full listing, 2 the title line only.
constexpr uint8_t FullListing = 0;
constexpr uint8_t TitleOnly = 2;
extern uint8_t ListingMode;

// The listing of one procedure in ListingMode to the output channel: the
// title line, the body lines with their continuations, end and an empty
// line. Errors 2050, 1026, 267 (reserved name), 4 (no procedure).
void PrintProcedureText(TValue name);
// One variable: to the text window ":name is value"; to any other
// destination a make instruction (nothing for arrays and images). Error 3
// for a word without value.
void PrintVariable(TValue name);
// The property list of a word as PrintPropertiesOfWord writes it; error 34
// for a word without property list.
void PrintPropertiesByName(TValue name);
// Sets ListingMode and lists the procedure of that name.
void PrintProcedureByName(std::string_view name, uint8_t mode);
// The definition list with no body lines of a new procedure: [[]], or the
// input names of the primitive it redefines.
TValue DefaultInputNames(TValue symbol);

// What edit asks of the windows. Unset, the editor cannot be opened.
struct TEditHooks {
    // Opens the item editor on the item (kind ':' a variable, '"' a property
    // list, ' ' a procedure) at the line, activated; false when it cannot.
    bool (*EditItemByName)(char kind, TValue name, uint8_t line) = nullptr;
    // The variable shown in a box turtle of its name is edited in place;
    // false when no such shown box exists.
    bool (*EditVariableInBox)(TValue name) = nullptr;
    // After an error: the main window is activated and given the focus.
    void (*ActivateMainWindow)() = nullptr;
};
extern TEditHooks EditHooks;

// pots (37), po (38) and edit (33) for the file dispatcher.
void InstallListingPrimitives();

}  // namespace kestrando
