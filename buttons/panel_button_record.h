#pragma once
// The setting of one panel button and its Logo list form.

#include <cstdint>
#include <string>

#include "interpreter/base/heap_value.h"

namespace kestrando {

constexpr int PanelButtonCount = 30;
constexpr size_t ButtonCaptionLimit = 30;
constexpr size_t ButtonCommandLimit = 64;
// x or y of a record that keeps the button's grid place.
constexpr int16_t DefaultButtonPlace = -32768;

struct TPanelButtonRecord {
    std::string Caption;
    // Ends in a carriage return unless empty.
    std::string Command;
    // An image of one or two phases (normal and pressed), or nil.
    TValue Picture = Nil;
    bool ApplyGeometry = true;
    int16_t X = DefaultButtonPlace;
    int16_t Y = DefaultButtonPlace;
    // dx = dy = 0: hidden.
    int16_t Dx = 0;
    int16_t Dy = 0;
};

// The record of a cleared button of the given default size.
TPanelButtonRecord DefaultButtonRecord(int16_t width, int16_t height);

// Reads one element of setbuttons into record (which starts as the default); whole is the
// datum of a wrong form. True on error. record.Picture must be a collector root.
bool ElementToRecord(TValue element, TValue whole, TPanelButtonRecord& record);

// The element of buttons for a record read from a button; gridX and gridY its grid place,
// width and height the default size. EmptyList for a button in its empty state.
TValue RecordToDescription(const TPanelButtonRecord& record, int16_t gridX, int16_t gridY, int16_t width,
                           int16_t height);

// No caption, command or picture, at the grid place with the default size.
bool IsEmptyButtonRecord(const TPanelButtonRecord& record, int16_t gridX, int16_t gridY, int16_t width, int16_t height);

}  // namespace kestrando
