/*
 * Writes the program's sound to two files: a text log of events and a wave file of the mixed
 * samples. MakeSoundRecorder opens both and hands them to a TSoundRecorder, which owns them and
 * closes them when destroyed. Tones, waves and pauses go through Advance, which renders the mixer
 * for the given time, appends the block and brings the header up to date.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "interpreter/base/error_state.h"
#include "interpreter/host/console_service.h"
#include "media/sound_output.h"

namespace kestrando {

namespace {

// The sum of what WaveHeader writes: 4 + 4 + 8 + 4 + 16 + 4 + 4 bytes. The two must change
// together.
constexpr long WaveHeaderSize = 44;

// Low byte first: the value 16 in 4 bytes becomes 16, 0, 0, 0.
void PutLittle(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

std::string WaveHeader(uint32_t dataBytes)
{
    std::string header = "RIFF";
    // The RIFF size leaves out the first 8 bytes, so the header counts for 44 - 8 = 36.
    PutLittle(header, 36 + dataBytes, 4);
    header += "WAVEfmt ";
    PutLittle(header, 16, 4);
    PutLittle(header, 1, 2);
    PutLittle(header, MixChannels, 2);
    PutLittle(header, MixRate, 4);
    PutLittle(header, MixRate * MixChannels * 2, 4);
    PutLittle(header, MixChannels * 2, 2);
    PutLittle(header, 16, 2);
    header += "data";
    PutLittle(header, dataBytes, 4);
    return header;
}

// Virtual time: every tone, note, rest and synchronous wave advances the clock at once by its
// length, and the mixed sound of that time is appended to FILE.wav.
class TSoundRecorder final : public TSoundOutput {
public:
    TSoundRecorder(std::FILE* log, std::FILE* pcm) : log_(log), pcm_(pcm) { WriteHeader(); }
    ~TSoundRecorder() override
    {
        std::fclose(log_);
        std::fclose(pcm_);
    }

    bool PlayToneOut(uint32_t ms) override
    {
        Advance(ms);
        // Stopped only after its time is rendered; otherwise it would sound on into the next
        // block.
        mixer_.StopTone();
        return true;
    }

    bool PlayWaveOut(uint32_t ms) override
    {
        Advance(ms);
        mixer_.StopWave();
        return true;
    }

    void PumpFor(uint32_t ms) override
    {
        // The poll comes first, as an error standing after it keeps the clock still.
        ConsoleKeyPressed();
        if (ErrorCode == 0)
            Advance(ms);
    }

    void Log(std::string_view event) override
    {
        std::fprintf(log_, "%llu %.*s\n", static_cast<unsigned long long>(now_), int(event.size()), event.data());
        std::fflush(log_);
    }

private:
    void Advance(uint32_t ms)
    {
        // The difference of two running totals, so that the rounding of many short steps does not
        // add up to a drift.
        const uint64_t frames = FramesOfMilliseconds(now_ + ms) - FramesOfMilliseconds(now_);
        now_ += ms;
        std::vector<int16_t> block(std::size_t(frames) * MixChannels);
        mixer_.Render(block);
        std::fwrite(block.data(), sizeof(int16_t), block.size(), pcm_);
        dataBytes_ += uint32_t(block.size() * sizeof(int16_t));
        WriteHeader();
    }

    void WriteHeader()
    {
        const std::string header = WaveHeader(dataBytes_);
        std::fseek(pcm_, 0, SEEK_SET);
        std::fwrite(header.data(), 1, header.size(), pcm_);
        // Back to the end of the data; without this the next block would overwrite the first
        // samples.
        std::fseek(pcm_, WaveHeaderSize + long(dataBytes_), SEEK_SET);
        std::fflush(pcm_);
    }

    std::FILE* log_;
    std::FILE* pcm_;
    uint64_t now_ = 0;
    uint32_t dataBytes_ = 0;
};

}  // namespace

std::unique_ptr<TSoundOutput> MakeSoundRecorder(std::string_view logFile)
{
    const std::string name(logFile);
    std::FILE* log = std::fopen(name.c_str(), "w");
    std::FILE* pcm = std::fopen((name + ".wav").c_str(), "wb");
    if (!log || !pcm) {
        if (log)
            std::fclose(log);
        if (pcm)
            std::fclose(pcm);
        return nullptr;
    }
    return std::make_unique<TSoundRecorder>(log, pcm);
}

}  // namespace kestrando
