/*
 * Flattens a nested list of pairs into a vector of polygon steps. ReadPolygonDescription empties
 * the vector and passes the list to Walk, which uses its own stack of frames in place of
 * recursion: a pair of numbers appends a step, and a count with a list pushes a frame that replays
 * that list. After a failure the vector may still hold the steps read before the fault.
 */
#include "graphics/polygon_description.h"

#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/number_buffer.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"

namespace kestrando {

namespace {

constexpr uint16_t BadDescription = 3074;
constexpr int32_t RepeatLimit = 10000;

// One list being walked, with the passes it still has to make.
struct TFrame {
    TValue Head = Nil;
    TValue Cell = Nil;
    int32_t Passes = 0;
    size_t StepsAtPass = 0;
};

bool AtEnd(TValue cell) { return cell == Nil || IsEmptyList(cell); }

bool ReadReal(TValue item, long double& x)
{
    TNumberBuffer number;
    if (IsList(item) || !IsNumber(item) || !WordToNumber(item, number))
        return false;
    x = number.AsReal();
    return true;
}

bool ReadRepeatCount(TValue item, int32_t& count)
{
    TNumberBuffer number;
    if (!IsNumber(item) || !WordToNumber(item, number) || !number.IsInteger())
        return false;
    const long double n = number.AsReal();
    // Checked before the cast, so int32_t(n) cannot overflow.
    if (n < 0 || n > RepeatLimit)
        return false;
    count = int32_t(n);
    return true;
}

bool Walk(TValue list, std::vector<TPolygonStep>& steps)
{
    if (!IsList(list))
        return false;
    std::vector<TFrame> frames = {{list, list, 1, 0}};
    while (!frames.empty()) {
        TFrame& frame = frames.back();
        if (AtEnd(frame.Cell)) {
            // A pass that added no step adds none the next time either.
            if (--frame.Passes > 0 && steps.size() > frame.StepsAtPass) {
                frame.Cell = frame.Head;
                frame.StepsAtPass = steps.size();
            } else {
                frames.pop_back();
            }
            continue;
        }
        const TValue first = Cell(frame.Cell).First;
        const TValue rest = Cell(frame.Cell).Rest;
        if (AtEnd(rest))
            return false;
        const TValue second = Cell(rest).First;
        // Step past the pair now: the push_back below may move the frames and leave the reference
        // frame dangling.
        frame.Cell = Cell(rest).Rest;
        if (IsList(second)) {
            int32_t count = 0;
            if (!ReadRepeatCount(first, count))
                return false;
            // A count of 0 drops the inner list without looking at its contents.
            if (count >= 1 && !AtEnd(second))
                frames.push_back({second, second, count, steps.size()});
            continue;
        }
        TPolygonStep step;
        if (!ReadReal(first, step.Length) || !ReadReal(second, step.Turn))
            return false;
        // The tenth-thousand limit bites early: with 9998 steps held the next is refused, which
        // also bounds nested repeats such as 10000 times 10000.
        if (steps.size() + 2 >= PolygonPointLimit)
            return false;
        steps.push_back(step);
    }
    return true;
}

}  // namespace

bool ReadPolygonDescription(TValue list, std::vector<TPolygonStep>& steps)
{
    steps.clear();
    if (Walk(list, steps))
        return true;
    SetError(BadDescription, list);
    return false;
}

}  // namespace kestrando
