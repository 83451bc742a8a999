/*
 * Finds, decodes and starts a wave file on the shared mixer. The name is expanded and checked
 * before the output is asked for, so a missing file is an error even where there is no sound
 * output. A file that exists but cannot be decoded is passed over without an error.
 */
#include "media/wave_files.h"

#include <string>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/io/folders.h"
#include "interpreter/values/text_utilities.h"
#include "interpreter/values/words.h"
#include "media/sound_output.h"
#include "media/wave_decoder.h"
#include "native/file_access.h"
#include "native/file_names.h"
#include "native/os_paths.h"

namespace kestrando {

namespace {

uint32_t MillisecondsOfSamples(std::size_t samples)
{
    // Computed in 64 bits and rounded up, so that a wave's last part of a millisecond is not cut
    // off.
    const uint64_t frames = samples / MixChannels;
    return uint32_t((frames * 1000 + MixRate - 1) / MixRate);
}

}  // namespace

void PlayWaveFile(std::string_view name, bool asynchronous)
{
    const std::string given = TrimBlanks(name);
    if (given.empty() && asynchronous)
        return;
    std::string file = given;
    if (!given.empty()) {
        ExpandFileName(file, SoundFolder, ".wav");
        if (!FileExists(file)) {
            ErrorCode = NoSuchWaveFile;
            ErrorDatum = MakeWord(file);
            return;
        }
    }
    TSoundOutput* output = SoundOutput();
    if (!output)
        return;
    if (given.empty()) {
        output->Log("wave stop");
        output->Mixer().StopWave();
        return;
    }
    const auto path = OsPath(file);
    auto samples = path ? DecodeWaveFile(*path) : std::nullopt;
    if (!samples)
        return;
    output->Log("wave start " + given + (asynchronous ? " async" : " sync"));
    // Taken before the samples are moved into the mixer, which leaves the vector without its
    // contents.
    const uint32_t ms = MillisecondsOfSamples(samples->size());
    output->Mixer().StartWave(std::move(*samples));
    // The mixer already has the wave; this call only lets its time pass, and is left out when the
    // program goes on meanwhile.
    if (!asynchronous && !output->PlayWaveOut(ms))
        ErrorCode = ResourceRefused;
}

}  // namespace kestrando
