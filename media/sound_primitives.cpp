/*
 * Handlers for the sound commands, reached through the core dispatcher once InstallSoundPrimitives
 * has bound them to their codes. wait pops its input at once; the other handlers read theirs in
 * place on the value stack, first to last, and drop them together at the end, after an error too.
 * Failures travel through the global ErrorCode, which the loops test before each step, so the
 * first error ends the playing. With SoundOption off, those handlers drop their inputs unchecked.
 */
#include "media/sound_primitives.h"

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/core_dispatch.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/workspace/logo_options.h"
#include "media/beep_tone.h"
#include "media/media_hooks.h"
#include "media/midi_out.h"
#include "media/note_words.h"
#include "media/sound_output.h"
#include "media/wave_files.h"

namespace kestrando {

TMediaHooks MediaHooks;

namespace {

constexpr int32_t Largest16 = 65535;

void DropInputs(uint8_t count)
{
    for (unsigned n = 0; n < count; ++n)
        PopValue();
}

// The input n of count read in place, the first input being 0.
TValue Input(uint8_t count, unsigned n) { return PeekValue(count - 1u - n); }

void SoundPair(TValue frequency, TValue ms)
{
    // The upper limit keeps both casts to uint16_t lossless. A bad value is reported through
    // ErrorCode, so nothing sounds unless both conversions passed.
    const int32_t hertz = ValueToIntegerInRange(frequency, 1, Largest16);
    const int32_t length = ValueToIntegerInRange(ms, 1, Largest16);
    if (ErrorCode == 0)
        BeepTone(uint16_t(hertz), uint16_t(length));
}

// Words pair up across inputs, lists within themselves: 440 200 [880 100 660 50] gives three
// tones. waiting is true between a frequency and its length. A word still unpaired after the last
// input is TooManyInputs, while an odd item at the end of a list is ignored.
TValue sound(uint16_t, uint8_t count)
{
    bool waiting = false;
    LocalRoot frequency;
    for (unsigned n = 0; SoundOption && n < count && ErrorCode == 0; ++n) {
        const TValue input = Input(count, n);
        if (IsWord(input)) {
            if (waiting)
                SoundPair(frequency, input);
            else
                frequency = input;
            waiting = !waiting;
            continue;
        }
        waiting = false;
        for (LocalRoot pair = input; ErrorCode == 0 && HasFirstItem(pair) && HasFirstItem(Cell(pair).Rest);
             pair = Cell(Cell(pair).Rest).Rest)
            SoundPair(Cell(pair).First, Cell(Cell(pair).Rest).First);
    }
    if (SoundOption && ErrorCode == 0 && waiting)
        ErrorCode = TooManyInputs;
    DropInputs(count);
    return Nil;
}

TValue wait(uint16_t, uint8_t)
{
    const int32_t ms = PopIntegerInRange(1, Largest16);
    // The hook may be unset; then wait only checks its input.
    if (ErrorCode == 0 && MediaHooks.PauseMilliseconds)
        MediaHooks.PauseMilliseconds(uint16_t(ms));
    return Nil;
}

void PlayNoteInput(TValue input)
{
    if (IsArray(input) || !IsWord(input)) {
        ErrorCode = NotAllowedValue;
        ErrorDatum = input;
        return;
    }
    PlayNoteWord(getstring(input));
}

TValue play(uint16_t, uint8_t count)
{
    if (!SoundOption) {
        DropInputs(count);
        return Nil;
    }
    OpenMidiOut();
    LocalRoot current;
    for (unsigned n = 0; n < count && ErrorCode == 0; ++n) {
        current = Input(count, n);
        if (IsWord(current) || IsArray(current)) {
            ErrorDatum = current;
            PlayNoteInput(current);
            continue;
        }
        // current is reused for the items, so rest has to hold the list.
        for (LocalRoot rest = current; ErrorCode == 0 && HasFirstItem(rest); rest = Cell(rest).Rest) {
            current = Cell(rest).First;
            PlayNoteInput(current);
            ErrorDatum = current;
        }
    }
    DropInputs(count);
    // The loops set ErrorDatum for notes that played well too, so it is cleared on success; after
    // an error it stays. CloseMidiOut is reached either way.
    if (ErrorCode == 0)
        ErrorDatum = Nil;
    CloseMidiOut();
    return Nil;
}

// An empty list, or a list holding only the empty list.
bool IsStopList(TValue v)
{
    return IsEmptyList(v) || (HasFirstItem(v) && IsEmptyList(Cell(v).First) && IsEmptyList(Cell(v).Rest));
}

// Waves follow one another: only the very last may run on asynchronously, the others play to their
// end first. With the inputs a and [b c], a and b are synchronous and c is asynchronous.
TValue playwave(uint16_t, uint8_t count)
{
    LocalRoot current;
    for (unsigned n = 0; SoundOption && n < count && ErrorCode == 0; ++n) {
        const bool lastInput = n + 1 == count;
        current = Input(count, n);
        if (IsArray(current)) {
            ErrorCode = NotAllowedValue;
            ErrorDatum = current;
        } else if (IsWord(current)) {
            ErrorDatum = current;
            if (HasWordText(current))
                PlayWaveFile(getstring(current), lastInput);
        } else if (IsStopList(current)) {
            if (lastInput)
                PlayWaveFile("", false);
        } else {
            for (LocalRoot rest = current; ErrorCode == 0 && HasFirstItem(rest); rest = Cell(rest).Rest) {
                current = Cell(rest).First;
                if (IsEmptyList(current) || CheckWordNotArray(current))
                    continue;
                // The look-ahead counts any following item, so in [a []] the wave a is not the
                // last and plays synchronously.
                PlayWaveFile(getstring(current), lastInput && !HasFirstItem(Cell(rest).Rest));
                ErrorDatum = current;
            }
        }
    }
    DropInputs(count);
    return Nil;
}

}  // namespace

void InstallSoundPrimitives()
{
    SetCoreHandler(CodeOf(TPrimitiveCode::Sound), sound);
    SetCoreHandler(CodeOf(TPrimitiveCode::Wait), wait);
    SetCoreHandler(CodeOf(TPrimitiveCode::Play), play);
    SetCoreHandler(CodeOf(TPrimitiveCode::PlayWave), playwave);
}

}  // namespace kestrando
