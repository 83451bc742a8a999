/*
 * Runs one MCI command string and answers with an error or a reply text. MciSendString has the
 * text parsed and passes the command to Run, which treats open and close apart and finds the
 * handler of other verbs in a table. Such a handler gets a device that is already open, checks its
 * arguments and then acts on the device. Notify and wait are dealt with in Run once the handler
 * has succeeded, so the handlers know nothing of them. Positions in commands and replies follow
 * the time format of the device and are converted here.
 */
#include "media/mci_interpreter.h"

#include <QPainter>
#include <QWidget>

#include <array>
#include <charconv>
#include <cmath>

#include "media/mci_command.h"
#include "media/mci_devices.h"
#include "media/mci_handles.h"
#include "media/mci_notification.h"
#include "media/sound_output.h"
#include "native/ascii_case.h"

namespace kestrando {

namespace {

using THandler = TMciResult (*)(const TMciCommand& command, TOpenMciDevice& open);

TMciResult Failure(TMciError error) { return {error, {}}; }
TMciResult Reply(std::string text) { return {TMciError::None, std::move(text)}; }

// The whole text must be the number: "12" and "-3" pass, while "12a", "+5", an empty text and a
// number too large for 64 bits give nothing.
std::optional<int64_t> NumberOf(const std::string& text)
{
    int64_t n = 0;
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (failed != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return n;
}

// The argument after the keyword at i as a number.
std::optional<int64_t> NumberAfter(const TMciCommand& command, std::size_t i)
{
    return i + 1 < command.Arguments.size() ? NumberOf(command.Arguments[i + 1]) : std::nullopt;
}

// At 25 frames a second, frame 50 becomes 50 * 1000 / 25 = 2000 ms, rounded to the nearest.
// Without a frame rate the number passes unchanged, which also avoids a division by zero.
int64_t ToMilliseconds(const TOpenMciDevice& open, int64_t position)
{
    if (open.TimeFormat == TMciTimeFormat::Frames && open.Device->FrameRate() > 0)
        return std::llround(double(position) * 1000.0 / open.Device->FrameRate());
    return position;
}

// The way back for replies. At 25 frames a second, 2010 ms is 50.25 frames and is answered as 50,
// so a position read in frames and sent back may differ by a part of a frame.
int64_t FromMilliseconds(const TOpenMciDevice& open, int64_t ms)
{
    if (open.TimeFormat == TMciTimeFormat::Frames && open.Device->FrameRate() > 0)
        return std::llround(double(ms) * open.Device->FrameRate() / 1000.0);
    return ms;
}

// Words after the device that the verb takes alone, none of them with a value.
bool OnlyKeywords(const TMciCommand& command, std::initializer_list<std::string_view> allowed)
{
    // With an empty list the first argument already fails; stop, pause, resume and close refuse
    // arguments that way.
    for (std::size_t i = 0; i < command.Arguments.size(); ++i)
        if (std::find(allowed.begin(), allowed.end(), LowerAToZ(command.Arguments[i])) == allowed.end())
            return false;
    return true;
}

// Position first, then size, parted by single blanks: "0 0 320 240". openvideo takes the last two
// numbers as width and height, so the order must stay.
std::string Rectangle(const QRect& r)
{
    return std::to_string(r.x()) + " " + std::to_string(r.y()) + " " + std::to_string(r.width()) + " " +
           std::to_string(r.height());
}

// Takes from, to and repeat in any order; when one is given twice, the last counts. The device is
// not touched until the arguments have been read and checked.
TMciResult Play(const TMciCommand& command, TOpenMciDevice& open)
{
    std::optional<int64_t> from;
    std::optional<int64_t> to;
    bool repeat = false;
    for (std::size_t i = 0; i < command.Arguments.size(); ++i) {
        if (command.IsKeyword(i, "repeat")) {
            repeat = true;
            continue;
        }
        const bool isFrom = command.IsKeyword(i, "from");
        if (!isFrom && !command.IsKeyword(i, "to"))
            return Failure(TMciError::BadKeyword);
        // The increment passes over the value: NumberAfter looks one past the keyword, and the
        // step of the loop then goes on to the next keyword. In "from 10 to 20" the keywords are
        // met at 0 and 2.
        const auto n = NumberAfter(command, i++);
        if (!n || *n < 0)
            return Failure(TMciError::BadNumber);
        (isFrom ? from : to) = ToMilliseconds(open, *n);
    }
    // A device that reports a length of 0 is not held to it, so the start position goes on to the
    // device. A start exactly at the end is allowed.
    if (from && *from > open.Device->Length() && open.Device->Length() > 0)
        return Failure(TMciError::OutOfRange);
    return {open.Device->Play(from, to, repeat), {}};
}

TMciResult Stop(const TMciCommand& command, TOpenMciDevice& open)
{
    if (!OnlyKeywords(command, {}))
        return Failure(TMciError::BadKeyword);
    open.Device->Stop();
    return {};
}

TMciResult Pause(const TMciCommand& command, TOpenMciDevice& open)
{
    if (!OnlyKeywords(command, {}))
        return Failure(TMciError::BadKeyword);
    open.Device->Pause();
    return {};
}

TMciResult Resume(const TMciCommand& command, TOpenMciDevice& open)
{
    if (!OnlyKeywords(command, {}))
        return Failure(TMciError::BadKeyword);
    open.Device->Resume();
    return {};
}

// Takes exactly "to start", "to end" or "to N". For start the position stays 0, and the end comes
// from the device as it is; only N is read in the time format and needs converting.
TMciResult Seek(const TMciCommand& command, TOpenMciDevice& open)
{
    if (command.Arguments.size() != 2 || !command.IsKeyword(0, "to"))
        return Failure(TMciError::BadKeyword);
    int64_t position = 0;
    if (command.IsKeyword(1, "end")) {
        position = open.Device->Length();
    } else if (!command.IsKeyword(1, "start")) {
        const auto n = NumberOf(command.Arguments[1]);
        if (!n || *n < 0)
            return Failure(TMciError::BadNumber);
        position = ToMilliseconds(open, *n);
        if (position > open.Device->Length())
            return Failure(TMciError::OutOfRange);
    }
    return {open.Device->Seek(position), {}};
}

// The sign and the count may come in either order: "reverse by 5" goes from -1 to -5, and "by 5
// reverse" from 5 to -5. Without a count it is one frame.
TMciResult Step(const TMciCommand& command, TOpenMciDevice& open)
{
    int64_t frames = 1;
    for (std::size_t i = 0; i < command.Arguments.size(); ++i) {
        if (command.IsKeyword(i, "reverse")) {
            frames = -frames;
        } else if (command.IsKeyword(i, "by")) {
            const auto n = NumberAfter(command, i++);
            if (!n)
                return Failure(TMciError::BadNumber);
            frames = frames < 0 ? -*n : *n;
        } else {
            return Failure(TMciError::BadKeyword);
        }
    }
    const double rate = open.Device->FrameRate();
    // A step is measured in frames, so a device without a frame rate cannot do it; the rate is
    // also the divisor below.
    if (rate <= 0)
        return Failure(TMciError::Unsupported);
    // At 25 frames a second, five frames back from 100 ms is 100 - 200 = -100, which the clamp
    // makes 0. A step past either end thus stops there and is no error.
    const int64_t target = open.Device->Position() + std::llround(double(frames) * 1000.0 / rate);
    return {open.Device->Seek(std::clamp<int64_t>(target, 0, open.Device->Length())), {}};
}

TMciResult Status(const TMciCommand& command, TOpenMciDevice& open)
{
    // Without arguments the item stays empty and the count check below refuses the command. "time
    // format" is the one item of two words, so it is tested before that check.
    const std::string item = command.Arguments.empty() ? std::string() : LowerAToZ(command.Arguments[0]);
    if (command.Arguments.size() == 2 && item == "time" && command.IsKeyword(1, "format"))
        return Reply(open.TimeFormat == TMciTimeFormat::Frames ? "frames" : "milliseconds");
    if (command.Arguments.size() != 1)
        return Failure(TMciError::BadKeyword);
    if (item == "mode") {
        // Indexed by the number of the mode, so the names must stand in the order of TMciMode.
        constexpr std::array<const char*, 3> modes = {"stopped", "playing", "paused"};
        return Reply(modes[std::size_t(open.Device->Mode())]);
    }
    if (item == "position")
        return Reply(std::to_string(FromMilliseconds(open, open.Device->Position())));
    if (item == "length")
        return Reply(std::to_string(FromMilliseconds(open, open.Device->Length())));
    if (item == "ready")
        return Reply(open.Device->Ready() ? "true" : "false");
    return Failure(TMciError::BadKeyword);
}

// Changes only how numbers are read and answered, not the play. Frames are refused when the device
// has no frame rate, and the old format then stays.
TMciResult Set(const TMciCommand& command, TOpenMciDevice& open)
{
    if (command.Arguments.size() != 3 || !command.IsKeyword(0, "time") || !command.IsKeyword(1, "format"))
        return Failure(TMciError::BadKeyword);
    if (command.IsKeyword(2, "ms") || command.IsKeyword(2, "milliseconds"))
        open.TimeFormat = TMciTimeFormat::Milliseconds;
    else if (command.IsKeyword(2, "frames") && open.Device->FrameRate() > 0)
        open.TimeFormat = TMciTimeFormat::Frames;
    else
        return Failure(TMciError::BadKeyword);
    return {};
}

TMciResult Capability(const TMciCommand& command, TOpenMciDevice& open)
{
    if (command.Arguments.size() != 2)
        return Failure(TMciError::BadKeyword);
    // Joined and lowered, the two words can be compared as one: "Has" and "VIDEO" become "has
    // video".
    const std::string what = LowerAToZ(command.Arguments[0] + " " + command.Arguments[1]);
    const auto truth = [](bool b) { return Reply(b ? "true" : "false"); };
    if (what == "has video")
        return truth(open.Device->HasVideo());
    if (what == "has audio")
        return truth(open.Device->HasAudio());
    if (what == "can play")
        return truth(true);
    // Run refuses the verbs record and save, so this answer and that test must change together.
    if (what == "can record" || what == "can eject" || what == "can save")
        return truth(false);
    if (what == "device type")
        return Reply(std::string(open.Device->Type()));
    return Failure(TMciError::BadKeyword);
}

// Both rectangles wait for the natural size: until the device knows it, the answer is an error and
// not an empty rectangle. The source starts at 0 0.
TMciResult Where(const TMciCommand& command, TOpenMciDevice& open)
{
    if (!open.Device->HasVideo())
        return Failure(TMciError::NoVideo);
    if (command.Arguments.size() != 1)
        return Failure(TMciError::BadKeyword);
    if (command.IsKeyword(0, "destination")) {
        if (!open.Device->NaturalSize())
            return Failure(TMciError::NoNaturalSize);
        return Reply(Rectangle(open.Device->Destination));
    }
    if (command.IsKeyword(0, "source")) {
        const auto size = open.Device->NaturalSize();
        if (!size)
            return Failure(TMciError::NoNaturalSize);
        return Reply(Rectangle(QRect(QPoint(0, 0), *size)));
    }
    return Failure(TMciError::BadKeyword);
}

void RepaintWindowOf(const TOpenMciDevice& open)
{
    // Numbers of windows start at 1, so 0 finds none and nothing is repainted. The same holds for
    // a window that has been unregistered.
    if (QWidget* window = MciWindowOfNumber(open.WindowNumber))
        window->update();
}

// "destination" alone puts the picture at 0 0 in its natural size, or in an empty size while that
// is unknown. "destination at 10 20 320 240" gives position and size, six arguments in all.
TMciResult Put(const TMciCommand& command, TOpenMciDevice& open)
{
    if (!open.Device->HasVideo())
        return Failure(TMciError::NoVideo);
    if (command.Arguments.empty() || !command.IsKeyword(0, "destination"))
        return Failure(TMciError::BadKeyword);
    if (command.Arguments.size() == 1) {
        const auto size = open.Device->NaturalSize();
        open.Device->Destination = QRect(QPoint(0, 0), size.value_or(QSize()));
    } else {
        std::array<int64_t, 4> r{};
        if (command.Arguments.size() != 6 || !command.IsKeyword(1, "at"))
            return Failure(TMciError::BadKeyword);
        for (std::size_t i = 0; i < r.size(); ++i) {
            const auto n = NumberOf(command.Arguments[i + 2]);
            if (!n || std::llabs(*n) > 32767)
                return Failure(TMciError::BadNumber);
            r[i] = *n;
        }
        // Set only after the four numbers have passed, so a bad number leaves the old destination
        // as it was.
        open.Device->Destination = QRect(int(r[0]), int(r[1]), int(r[2]), int(r[3]));
    }
    RepaintWindowOf(open);
    return {};
}

TMciResult Window(const TMciCommand& command, TOpenMciDevice& open)
{
    if (!open.Device->HasVideo())
        return Failure(TMciError::NoVideo);
    if (command.Arguments.size() != 2 || !command.IsKeyword(0, "handle"))
        return Failure(TMciError::BadKeyword);
    if (command.IsKeyword(1, "default")) {
        open.WindowNumber = 0;
        return {};
    }
    const auto n = NumberOf(command.Arguments[1]);
    if (!n)
        return Failure(TMciError::BadNumber);
    // The range is checked before the number is cut to an int; otherwise a larger one could wrap
    // round to the number of some other window.
    if (*n < 1 || *n > INT32_MAX || !MciWindowOfNumber(int(*n)))
        return Failure(TMciError::NoWindow);
    open.WindowNumber = int(*n);
    const int number = open.WindowNumber;
    // Keeps the number and not the pointer. The window is looked up anew for each frame, so a
    // frame that comes after the window was unregistered does nothing.
    open.Device->FrameArrived = [number] {
        if (QWidget* window = MciWindowOfNumber(number))
            window->update();
    };
    RepaintWindowOf(open);
    return {};
}

TMciResult Update(const TMciCommand& command, TOpenMciDevice& open)
{
    if (!open.Device->HasVideo())
        return Failure(TMciError::NoVideo);
    if (command.Arguments.size() != 3 || !command.IsKeyword(0, "paint") || !command.IsKeyword(1, "hdc"))
        return Failure(TMciError::BadKeyword);
    const auto n = NumberOf(command.Arguments[2]);
    // The range is checked before the cast, as for windows. A number that cannot be read and one
    // that names no painter both end in the same error.
    QPainter* painter = n && *n > 0 && *n <= INT32_MAX ? MciPainterOfNumber(int(*n)) : nullptr;
    if (!painter)
        return Failure(TMciError::NoWindow);
    open.Device->DrawFrame(*painter);
    return {};
}

// Checks the words and does nothing else, so programs that send realize get no error.
TMciResult Realize(const TMciCommand& command, TOpenMciDevice&)
{
    if (command.Arguments.size() != 1 || !(command.IsKeyword(0, "normal") || command.IsKeyword(0, "background")))
        return Failure(TMciError::BadKeyword);
    return {};
}

struct TVerb {
    std::string_view Name;
    THandler Handler;
};

// Names are compared as they stand, so they must be in lower case here. open and close are missing
// because they do not work on a device found beforehand.
constexpr std::array<TVerb, 14> Verbs = {{
    {"play", Play},
    {"stop", Stop},
    {"pause", Pause},
    {"resume", Resume},
    {"seek", Seek},
    {"step", Step},
    {"status", Status},
    {"set", Set},
    {"capability", Capability},
    {"where", Where},
    {"put", Put},
    {"window", Window},
    {"update", Update},
    {"realize", Realize},
}};

// The arguments come in pairs of keyword and value, so a keyword without its value is refused.
// What is not given stays empty, and OpenMciDevice then chooses. The reply is the number of the
// device, by which later commands can name it.
TMciResult Open(const TMciCommand& command)
{
    std::string type;
    std::string alias;
    for (std::size_t i = 0; i < command.Arguments.size(); i += 2) {
        const bool isType = command.IsKeyword(i, "type");
        if ((!isType && !command.IsKeyword(i, "alias")) || i + 1 >= command.Arguments.size())
            return Failure(TMciError::BadKeyword);
        (isType ? type : alias) = command.Arguments[i + 1];
    }
    TMciError error = TMciError::None;
    TOpenMciDevice* open = OpenMciDevice(command.Device, type, alias, error);
    if (!open)
        return Failure(error);
    return Reply(std::to_string(open->Number));
}

TMciResult Close(const TMciCommand& command)
{
    if (!OnlyKeywords(command, {}))
        return Failure(TMciError::BadKeyword);
    // Tested before the lookup, so here "all" is not taken as an alias.
    if (LowerAToZ(command.Device) == "all") {
        CloseAllMciDevices();
        return {};
    }
    TOpenMciDevice* open = FindMciDevice(command.Device);
    if (!open)
        return Failure(TMciError::NotOpen);
    CloseMciDevice(open);
    return {};
}

TMciResult Run(const TMciCommand& command, bool callback)
{
    if (command.Verb == "open" || command.Verb == "close") {
        TMciResult result = command.Verb == "open" ? Open(command) : Close(command);
        // Open and close are done when their function returns, so a notification can be posted at
        // once; wait has nothing to wait for.
        if (result.Error == TMciError::None && command.Notify && callback)
            PostMcINotify();
        return result;
    }
    if (command.Verb == "record" || command.Verb == "save")
        return Failure(TMciError::Unsupported);
    const auto verb = std::find_if(Verbs.begin(), Verbs.end(), [&](const TVerb& v) { return v.Name == command.Verb; });
    if (verb == Verbs.end())
        return Failure(TMciError::UnknownCommand);
    TOpenMciDevice* open = FindMciDevice(command.Device);
    if (!open)
        return Failure(TMciError::NotOpen);
    const bool plays = verb->Handler == Play;
    TMciResult result = verb->Handler(command, *open);
    if (result.Error != TMciError::None)
        return result;
    // A play has only begun when its handler returns, so its notification is left with the device
    // until the play ends. The other verbs are finished by now and post at once. Without callback
    // the notify flag has no effect.
    if (plays && command.Notify && callback)
        open->Device->PlayEnded = PostMcINotify;
    else if (command.Notify && callback)
        PostMcINotify();
    // The reply is already held in result. A close during the wait takes effect when it ends, so
    // the device may be gone afterwards and open must not be used again.
    if (plays && command.Wait)
        WaitForEnd(*open);
    return result;
}

}  // namespace

// A command that cannot be parsed still goes through the log, as an error. Logging comes after the
// run, so a play with wait is logged when it has ended.
TMciResult MciSendString(std::string_view text, bool callback)
{
    const TMciParse parse = ParseMciCommand(text);
    const TMciResult result = parse.Command ? Run(*parse.Command, callback) : Failure(parse.Error);
    // Paints come as the window system pleases; the log leaves them out.
    const bool paint = parse.Command && parse.Command->Verb == "update";
    if (TSoundOutput* output = paint ? nullptr : SoundOutput()) {
        // A status command gives a line such as "mci status a mode -> playing"; without a reply
        // the line ends after the command.
        std::string line = "mci " + std::string(text);
        if (result.Error != TMciError::None)
            line += " -> error";
        else if (!result.Reply.empty())
            line += " -> " + result.Reply;
        output->Log(line);
    }
    return result;
}

}  // namespace kestrando
