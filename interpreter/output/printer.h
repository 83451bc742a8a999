#pragma once
// Logo values as text, written to the selected output channel: print form
// (a list without its outer brackets), show form, printline form, and the
// readable form whose text reads back as the same value.

#include <cstdint>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// 0 nothing written at this level yet, 1 a list was just written, 2 a word.
extern uint8_t SeparatorState;
// The option "format": numbers keep RealDecimals decimals in readable text too.
extern uint8_t FormatOption;

// Carriage return and line feed; SeparatorState 0.
void PutNewline();
// The text of a word (atom, prefixed word, symbol).
void PrintWord(TValue v);
// One item with the blank that separates it from the one before.
void PrintItem(TValue v);
// The items of a list without its brackets. Nesting of any depth is walked
// without recursion; the printer never allocates on the Logo heap.
void PrintListItems(TValue list);
// A whole value; then " ..." when the budget ran out. PrintBudget is 0 after.
void PrintValue(TValue v, bool showForm);
// Into destinations 2 and above a word that is not a number gets a leading
// double quote; then the item from a fresh separator state.
void PrintQuotedItem(TValue v);
// A property list: key and value per line, no new line after the last.
void PrintPropertyPairs(TValue list);

}  // namespace kestrando
