/*
 * Routes a primitive's code and input count to the function that runs it. PrimitiveTable and
 * ExtensionDispatcher start out filled with UnassignedPrimitive, so a dispatch is a plain call
 * without a null test, and it ends in InternalError until SetDispatcher has registered the
 * subsystem. Ranges is the one source for both the registration and DispatcherOfCode, so the two
 * cannot disagree.
 */
#include "interpreter/vocabulary/primitive_table.h"

#include <array>

#include "interpreter/base/fatal_errors.h"
#include "interpreter/vocabulary/primitive_catalogue.h"

namespace kestrando {

namespace {

using enum TDispatcherName;

// The ranges do not overlap, so registering one dispatcher cannot overwrite another's entries.
// Codes in the gaps, such as 255 to 273, keep UnassignedPrimitive. Each Last must stay below
// PrimitiveTableSize, because SetDispatcher indexes the table without a check.
constexpr TDispatchRange Ranges[] = {
    {3, 29, Workspace}, {30, 62, File},        {63, 63, Mci},      {64, 68, File},     {69, 89, TextIO},
    {90, 90, Turtle},   {91, 91, TextIO},      {92, 150, Core},    {151, 254, Turtle}, {274, 285, Core},
    {297, 297, TextIO}, {302, 303, Extension}, {304, 308, Core},   {313, 314, File},   {315, 316, Mci},
    {318, 318, Core},   {319, 323, File},      {325, 327, Turtle},
};

constexpr uint16_t UnassignedPrimitiveError = 25;

constexpr std::array<TPrimitiveDispatcher, PrimitiveTableSize> UnassignedEntries()
{
    std::array<TPrimitiveDispatcher, PrimitiveTableSize> entries{};
    entries.fill(UnassignedPrimitive);
    return entries;
}

constinit TPrimitiveDispatcher ExtensionDispatcher = UnassignedPrimitive;

}  // namespace

// Filled at compile time, so a dispatcher registered during static initialisation is not
// overwritten afterwards.
constinit std::array<TPrimitiveDispatcher, PrimitiveTableSize> PrimitiveTable = UnassignedEntries();

const std::span<const TDispatchRange> DispatchRanges{Ranges};

std::optional<TDispatcherName> DispatcherOfCode(uint16_t code)
{
    if (code >= FirstExtensionCode)
        return Extension;
    // The first range that holds a code decides; the table is built once from the ranges.
    static const auto table = [] {
        std::array<std::optional<TDispatcherName>, FirstExtensionCode> byCode{};
        for (const TDispatchRange& range : Ranges)
            for (unsigned c = range.First; c <= range.Last && c < FirstExtensionCode; ++c)
                if (!byCode[c])
                    byCode[c] = range.Dispatcher;
        return byCode;
    }();
    return table[code];
}

void SetDispatcher(TDispatcherName name, TPrimitiveDispatcher dispatcher)
{
    if (!dispatcher)
        dispatcher = UnassignedPrimitive;
    // Extension needs both stores: codes 302 and 303 go through PrimitiveTable, while codes from
    // FirstExtensionCode up are sent to ExtensionDispatcher.
    if (name == Extension)
        ExtensionDispatcher = dispatcher;
    for (const TDispatchRange& range : Ranges)
        if (range.Dispatcher == name)
            for (unsigned code = range.First; code <= range.Last; ++code)
                PrimitiveTable[code] = dispatcher;
}

TValue UnassignedPrimitive(uint16_t, uint8_t) { InternalError(UnassignedPrimitiveError); }

TValue DispatchPrimitive(uint16_t code, uint8_t count)
{
    if (code >= FirstExtensionCode)
        return ExtensionDispatcher(code, count);
    return PrimitiveTable[code](code, count);
}

}  // namespace kestrando
