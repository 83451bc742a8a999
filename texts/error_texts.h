#pragma once

// Error messages, their titles and the input-kind labels, all numbered texts.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace kestrando {

class UiTextTable;

// The result of an error-text lookup: zero-terminated Windows-1252 texts
// that live until the program ends.
struct TErrorText {
    const char* Template = nullptr;
    const char* Detail = nullptr;  // nil when the error has no detail
};

// Index of the last error entry (error entry i is UI text 601 + i).
extern uint16_t ErrorTextCount;
// Labels of the input kinds 0 to 16; nil where the kind has no label.
extern std::array<const char*, 17> InputKindLabels;

// Reads ErrorTextCount and makes the input-kind labels (unit initialisation).
void InitErrorTexts();

// Answerers asked before the table, in turn; the first that answers true
// wins. The extension modules add theirs here.
using ErrorRecordAnswerer = std::function<bool(TErrorText& texts, uint16_t code)>;
using ErrorTitleAnswerer = std::function<bool(const char*& title, uint8_t kind)>;
extern std::vector<ErrorRecordAnswerer> ErrorRecordAnswerers;
extern std::vector<ErrorTitleAnswerer> ErrorTitleAnswerers;

// The template and detail of an error code (group in the low byte, variant
// in the high byte).
void LookupErrorMessage(TErrorText& texts, uint16_t code);
// The same lookup over the error entries of a given table alone.
TErrorText LookupErrorEntries(const UiTextTable& table, uint16_t count, uint16_t code);

// The title of a report kind: UI text 800 + kind unless an answerer gives one.
// The table's title is in a rotating UiString buffer.
const char* GetErrorTitle(uint8_t kind);

}  // namespace kestrando
