/*
 * Decodes a sound file in one pass: libsndfile reads it as floats, the channels are brought to
 * two, libsamplerate converts the rate to MixRate where it differs, and the result is rounded to
 * 16 bits. The whole sound is held in memory at each stage. A failure at any stage gives an empty
 * optional and sets no error.
 */
#include "media/wave_decoder.h"

#include <algorithm>
#include <cmath>

#include <samplerate.h>
#include <sndfile.h>

#include "media/audio_mixer.h"

namespace kestrando {

namespace {

// Ten minutes of sound at most: a longer file is not read.
constexpr sf_count_t LongestSeconds = 600;

}  // namespace

std::optional<std::vector<int16_t>> DecodeWaveFile(const std::filesystem::path& path)
{
    // libsndfile wants the format field zero when it opens a file for reading.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return std::nullopt;
    std::vector<float> input;
    // Checked before the buffer is sized from these numbers. At 44100 Hz the limit is 26460000
    // frames.
    const bool fits = info.channels > 0 && info.samplerate > 0 && info.frames > 0 &&
                      info.frames <= sf_count_t(info.samplerate) * LongestSeconds;
    if (fits) {
        input.resize(std::size_t(info.frames) * std::size_t(info.channels));
        // Cut to the frames really read, which may be fewer than the header promised; none at all
        // leaves input empty.
        input.resize(std::size_t(sf_readf_float(file, input.data(), info.frames)) * std::size_t(info.channels));
    }
    sf_close(file);
    if (input.empty())
        return std::nullopt;

    // Down or up to two channels.
    const std::size_t frames = input.size() / std::size_t(info.channels);
    std::vector<float> stereo(frames * MixChannels);
    for (std::size_t f = 0; f < frames; ++f) {
        const float* frame = &input[f * std::size_t(info.channels)];
        stereo[2 * f] = frame[0];
        // Mono goes to both sides; of more than two channels only the first two are used.
        stereo[2 * f + 1] = info.channels > 1 ? frame[1] : frame[0];
    }

    std::vector<float> resampled = std::move(stereo);
    if (info.samplerate != MixRate) {
        const double ratio = double(MixRate) / info.samplerate;
        // 16 spare frames leave room for rounding: 1000 frames at a ratio of 2 get space for 2016.
        // The vector is cut to the frames produced afterwards.
        std::vector<float> out(std::size_t(std::ceil(double(frames) * ratio) + 16) * MixChannels);
        SRC_DATA data{};
        data.data_in = resampled.data();
        data.input_frames = long(frames);
        data.data_out = out.data();
        data.output_frames = long(out.size() / MixChannels);
        data.src_ratio = ratio;
        if (src_simple(&data, SRC_SINC_FASTEST, MixChannels) != 0)
            return std::nullopt;
        out.resize(std::size_t(data.output_frames_gen) * MixChannels);
        resampled = std::move(out);
    }

    std::vector<int16_t> samples(resampled.size());
    std::transform(resampled.begin(), resampled.end(), samples.begin(),
                   [](float v) { return int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); });
    return samples;
}

}  // namespace kestrando
