/*
 * Drives video and MIDI files through openvideo, closevideo and mci in whole sessions and checks
 * both the transcript and the recorded device events. WithMedia puts the test files in place and
 * turns the recorder on. ExpectSession runs the typed lines and looks for the expected lines in
 * order in each of the two, with the times cut off the events by Events. A test therefore fixes
 * the order of events but not their moments.
 */
#include "../support/media_files.h"
#include "e2e_harness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kestrando {

namespace {

TSessionOptions WithMedia()
{
    TSessionOptions options;
    options.RecordSound = true;
    // The last two files carry media names but hold only text that points to other media, a
    // playlist and a concat script; Failures expects both to be refused.
    options.Files = {{"clip.avi", test_support::ClipAvi()},
                     {"tune.mid", test_support::TuneMidi()},
                     {"list.avi", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nhttp://localhost:9/x.ts\n"},
                     {"cat.mp4", "ffconcat version 1.0\nfile clip.avi\n"}};
    return options;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

// The events of the log without their times.
std::vector<std::string> Events(const std::vector<std::string>& log)
{
    std::vector<std::string> events;
    for (const std::string& line : log)
        events.push_back(line.substr(line.find(' ') + 1));
    return events;
}

void ExpectSession(const char* name, const std::vector<std::string>& typed, const std::vector<std::string>& transcript,
                   const std::vector<std::string>& events)
{
    const TSessionResult result = RunSession(typed, WithMedia());
    EXPECT_FALSE(result.TimedOut) << name;
    EXPECT_EQ(result.ExitCode, 0) << name;
    EXPECT_TRUE(ContainsInOrder(result.Lines(), transcript)) << name << "\n" << result.Transcript;
    EXPECT_TRUE(ContainsInOrder(Events(result.SoundLog), events)) << name << "\n" << Joined(result.SoundLog);
}

}  // namespace

TEST(Video, OpenWithoutAWindowAndClose)
{
    // Opened as v and closed as V; the log keeps the spelling that was typed.
    ExpectSession("no window", {"show openvideo \"clip.avi \"v []", "closevideo \"V"}, {"1"},
                  {"mci open clip.avi alias v -> 1", "mci close V"});
}

TEST(Video, AChildWindowAtTheTurtleOrigin)
{
    // The clip is 64 by 48. The asked size of 40 by 30 becomes 0 0 39 29, since the last two
    // numbers name the last column and row, not a width and height.
    ExpectSession("child",
                  {"show openvideo \"clip.avi \"v [child [] [0 0 40 30]]", "show mci [where v destination]",
                   "show mci [status v mode]"},
                  {"1", "[0 0 39 29]", "stopped"},
                  {"mci open clip.avi alias v -> 1", "mci where v destination -> 0 0 64 48",
                   "mci put v destination at 0 0 39 29", "mci window v handle 1"});
}

// The line waits for the list itself, not for a time: how long the player takes is the machine's.
TEST(Video, NotifyRunsTheStoredList)
{
    // done has to be false before the play starts, because waituntil reads it until the stored
    // list sets it to true.
    ExpectSession("notify",
                  {"ignore openvideo \"clip.avi \"v [overlap [Clip]]", "make \"done \"false",
                   "(mci [play v notify] [print \"finished make \"done \"true])", "waituntil [:done]", "print \"after"},
                  {"finished", "after"}, {"mci play v notify"});
}

TEST(Video, Failures)
{
    // When the window cannot be made, the device that was already opened has to be closed again:
    // both tries with w log open, where and close. Numbers are not used twice, so after v has 1
    // the tries get 2 and 3. The failing lines leave v open, which is why its alias is still taken
    // later.
    ExpectSession(
        "failures",
        {"ignore openvideo \"clip.avi \"v []",
         "catch \"error [openvideo \"clip.avi \"w [child [] [20000 0]]] show first error",
         "catch \"error [openvideo \"clip.avi \"w [child [] [10 10 0 20]]] show first error",
         "catch \"error [mci [frobnicate v]] show first error", "catch \"error [mci [frobnicate v]] show last error",
         "catch \"error [mci [open tape.avi type vcr alias t]] show last error",
         "catch \"error [mci [record v]] show first error", "catch \"error [closevideo \"nosuch] show first error",
         "catch \"error [openvideo \"clip.avi \"v []] show last error",
         "catch \"error [mci [open list.avi alias l]] show last error",
         "catch \"error [mci [open cat.mp4 alias c]] show last error"},
        {"6", "2", "48", "[The command is not known to the media devices.]",
         "[Devices of that type are not supported here.]", "48", "48", "[That alias is already in use.]",
         "[The device cannot play the file.]", "[The device cannot play the file.]"},
        {"mci open clip.avi alias w -> 2", "mci where w destination -> 0 0 64 48", "mci close w",
         "mci open clip.avi alias w -> 3", "mci where w destination -> 0 0 64 48", "mci close w"});
}

TEST(Video, ProgramsDriveTheDevice)
{
    // The clip has 10 frames and lasts 1000 ms. Playing from frame 8 with wait returns at the end,
    // so the mode is already stopped on the next line.
    ExpectSession("commands",
                  {"ignore openvideo \"clip.avi \"v []", "mci [set v time format frames]", "show mci [status v length]",
                   "mci [seek v to 5]", "show mci [status v position]", "mci [play v from 8 wait]",
                   "show mci [status v mode]", "mci [set v time format ms]", "show mci [status v length]",
                   "show mci [capability v device type]", "mci [close all]",
                   "catch \"error [mci [status v mode]] show last error"},
                  {"10", "5", "stopped", "1000", "digitalvideo", "[No device is open under that name.]"}, {});
}

TEST(Video, MidiFileThroughTheSequencer)
{
    const TSessionResult result =
        RunSession({"show mci [open tune.mid alias t]", "mci [play t wait]", "show mci [status t mode]"}, WithMedia());
    EXPECT_TRUE(ContainsInOrder(result.Lines(), {"1", "stopped"})) << result.Transcript;
    // These notes come from the file, which ends its note with velocity 40. The play command is
    // logged after them because wait holds it until the tune is over.
    EXPECT_TRUE(ContainsInOrder(Events(result.SoundLog), {"mci open tune.mid alias t -> 1", "midi C0 13",
                                                          "midi 90 34 7F", "midi 80 34 40", "mci play t wait"}))
        << Joined(result.SoundLog);
}

}  // namespace kestrando
