// .mem: the lines of the memory statistics.
#include <cstdio>
#include <string>

#include "interpreter/heap/objects.h"
#include "interpreter/heap/regions.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"

namespace kestrando {

namespace {

// Follows next from top until Nil, so an empty chain gives 0. next is a plain function pointer,
// which the lambdas passed below fit because they capture nothing.
unsigned ChainLength(TValue top, TValue (*next)(TValue))
{
    unsigned n = 0;
    for (; top != Nil; top = next(top))
        ++n;
    return n;
}

template <typename... Args> std::string Format(const char* format, Args... args)
{
    // snprintf cuts a longer line to 159 characters and the terminating zero, so a new line format
    // has to fit that.
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

void WriteRegionLines(TValue chain, const std::function<void(std::string_view)>& writeLine)
{
    for (TValue region = chain; region != Nil; region = Region(region).Next) {
        const TRegionHeader& r = Region(region);
        // The braces of unsigned{...} reject a narrowing conversion at compile time, so each
        // argument matches its %u whatever the width of the header field.
        writeLine(Format("%2u%4u%6u%6u%6u", unsigned{r.Generation}, unsigned{r.Collections}, unsigned{r.Used},
                         unsigned{r.Capacity}, unsigned{r.Handle}));
    }
}

}  // namespace

void WriteMemoryStatistics(const std::function<void(std::string_view line)>& writeLine)
{
    const unsigned stack = ChainLength(ValueStack, [](TValue e) { return StackElement(e).Next; });
    const unsigned frames = ChainLength(OpStack, [](TValue f) { return Frame(f).Next; });
    writeLine(Format(" Temp=%u Stack=%u OpStack=%u Tmp=(%u,%u) MaxRegion=%u", unsigned{ProtectCount}, stack, frames,
                     unsigned{SpareSize}, unsigned{SpareBlock}, unsigned{MaxRegion}));
    writeLine(Format(" TempOp=%u TempSt=%u", unsigned{OpStackRootCount}, unsigned{ValueStackRootCount}));
    // Both counters become long before the subtraction, so the difference can go below zero: 3
    // created and 5 deleted print -2.
    writeLine(Format(" CreatedImages=%lu, DeletedImages=%lu, Difference=%ld", static_cast<unsigned long>(CreatedImages),
                     static_cast<unsigned long>(DeletedImages),
                     static_cast<long>(CreatedImages) - static_cast<long>(DeletedImages)));
    // Only the object regions are walked, as MakeImageHolder puts its phases there. An entry with
    // another tag is reported by its number, yet still counted and followed.
    unsigned images = 0;
    for (TValue region = ObjectRegions; region != Nil; region = Region(region).Next) {
        for (TValue phase = Region(region).FirstPhase; phase != Nil; phase = ImagePhase(phase).NextInRegion) {
            if (TagOf(phase) != TTag::ImagePhase)
                writeLine(Format("NOT IMAGE IN IMAGE CHAIN %u", static_cast<unsigned>(TagOf(phase))));
            ++images;
        }
    }
    writeLine(Format(" Images=%u", images));
    writeLine("REGIONY:");
    WriteRegionLines(ObjectRegions, writeLine);
    WriteRegionLines(SymbolRegions, writeLine);
}

}  // namespace kestrando
