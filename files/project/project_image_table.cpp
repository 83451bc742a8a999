/*
 * Converts between images on the heap, which are arrays of phases, and the payload of an
 * image-table section: a count byte, then for each phase a small record, an optional long hot spot
 * and the bitmaps. The bitmaps themselves are left to ProjectImageHooks. Reading gathers the
 * phases in a list and builds the array at the end, then adds it to the reader's table, where its
 * position is its number.
 */
#include "files/project/project_image_table.h"

#include <cstring>

#include "files/project/project_format.h"
#include "files/project/project_reader.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/values/list_building.h"

namespace kestrando {

namespace {

constexpr int MaxTablePhaseSide = 255;

// -128 is left out because as a short x it announces the long form.
bool FitsByte(int value) { return value >= -127 && value <= 127; }

}  // namespace

bool IsTableImage(TValue value)
{
    if (value == Nil || TagOf(value) != TTag::Atom || Atom(value).Kind <= ArrayKind)
        return false;
    // An array's item count is coded in its kind, as the distance from ArrayKind.
    const unsigned count = unsigned(Atom(value).Kind - ArrayKind);
    for (unsigned n = 1; n <= count; ++n) {
        const TValue phase = ArrayItem(value, n);
        if (phase == Nil || TagOf(phase) != TTag::ImagePhase)
            return false;
    }
    return true;
}

void ReadImageSection(TProjectReader& reader)
{
    const uint8_t count = reader.Byte();
    if (reader.Damaged)
        return;
    if (count > MaxArrayItems || !ProjectImageHooks.ReadPhase) {
        reader.Damaged = true;
        return;
    }
    // Rooted because later phases, cells and the final array are allocated while these are still
    // needed.
    LocalRoot phases;  // newest first
    LocalRoot phase;
    for (unsigned n = 0; n < count; ++n) {
        TProjectPhaseRecord record{};
        reader.Block(&record, sizeof record);
        int hotX = record.HotX;
        int hotY = record.HotY;
        if (record.HotX == LongHotSpot) {
            hotX = int16_t(reader.Word());
            hotY = int16_t(reader.Word());
        }
        const std::string_view rest = reader.Rest();
        if (reader.Damaged)
            return;
        size_t used = 0;
        phase = ProjectImageHooks.ReadPhase(rest, record.Mask != 0, used);
        // The sizes in the record must agree with the bitmap, and used is checked before it moves
        // the reader.
        if (phase == Nil || used > rest.size() || ImagePhase(phase).Width != record.Width ||
            ImagePhase(phase).Height != record.Height) {
            reader.Damaged = true;
            return;
        }
        ImagePhase(phase).HotX = int16_t(hotX);
        ImagePhase(phase).HotY = int16_t(hotY);
        reader.Skip(used);
        phases = Cons(0, phase, phases);
    }
    // An empty image still takes a place in the table, so that later images keep their numbers.
    if (count == 0) {
        reader.AddImage(EmptyImageOrList());
        return;
    }
    const TValue image = MakeAtom(uint8_t(ArrayKind + count), 4 * size_t(count));
    TValue cell = phases;
    // The list is newest first, so the array is filled from its end: of three phases, the first
    // cell goes to item 3.
    for (unsigned n = count; n >= 1; --n, cell = Cell(cell).Rest)
        SetArrayItem(image, n, Cell(cell).First);
    reader.AddImage(image);
}

// Expects an image that IsTableImage accepts, since the count comes straight from its kind. On
// failure, bytes keeps what was appended so far.
bool WriteImageSection(TValue image, std::string& bytes)
{
    const unsigned count = unsigned(Atom(image).Kind - ArrayKind);
    bytes += char(count);
    for (unsigned n = 1; n <= count; ++n) {
        const TValue phase = ArrayItem(image, n);
        const TImagePhase p = ImagePhase(phase);
        if (p.Width < 1 || p.Width > MaxTablePhaseSide || p.Height < 1 || p.Height > MaxTablePhaseSide)
            return false;
        // One coordinate out of range puts both in the long form: 200, 5 gives the record x -128
        // and y 0, followed by the bytes C8 00 05 00.
        const bool shortForm = FitsByte(p.HotX) && FitsByte(p.HotY);
        const TProjectPhaseRecord record{shortForm ? int8_t(p.HotX) : LongHotSpot,
                                         shortForm ? int8_t(p.HotY) : int8_t(0), uint8_t(p.Width), uint8_t(p.Height),
                                         uint8_t(p.MaskBitmap != 0 ? 1 : 0)};
        bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
        if (!shortForm)
            for (const int16_t v : {p.HotX, p.HotY}) {
                bytes += char(uint16_t(v) & 0xFF);
                bytes += char(uint16_t(v) >> 8);
            }
        if (!ProjectImageHooks.WritePhase || !ProjectImageHooks.WritePhase(phase, bytes))
            return false;
    }
    return true;
}

}  // namespace kestrando
