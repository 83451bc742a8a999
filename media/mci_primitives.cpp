/*
 * Gives Logo the primitives mci, openvideo and closevideo. They take their inputs from the value
 * stack, build command strings and send them through SendCommand, which turns a failure into the
 * global ErrorCode and ErrorDatum; callers test these or an empty result and stop at once.
 * openvideo opens a device, asks for its picture size, makes a window to fit and ties the two
 * together by the window's number. If a later step fails, it closes the device again.
 */
#include "media/mci_primitives.h"

#include <array>
#include <charconv>
#include <memory>

#include "graphics/graph_window.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/errors/error_context.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/output/command_text.h"
#include "interpreter/reader/reader.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/text_utilities.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/primitive_table.h"
#include "media/mci_devices.h"
#include "media/mci_interpreter.h"
#include "media/video_placement.h"
#include "media/video_window.h"
#include "windows/logo_windows.h"

namespace kestrando {

namespace {

struct TStyleKeyword {
    std::string_view Name;
    uint32_t Style;
};

// Names are in capitals because StyleOf raises the word before comparing.
constexpr std::array<TStyleKeyword, 6> StyleKeywords = {{
    {"CHILD", 0x44000000},
    {"CHILDBORDER", 0x44800000},
    {"CHILDCAP", 0x44C00000},
    {"OVERLAP", 0x04C80000},
    {"OVERSIZE", 0x04040000},
    {"OVERALL", 0x04CF0000},
}};

// After a wrong count the inputs are still on the value stack and must be taken off, or the caller
// would find them there.
void DropInputs(uint8_t count)
{
    for (unsigned n = 0; n < count; ++n)
        PopValue();
}

// Error 48 with the device's text as a list; true when there was an error.
bool ReportMciError(TMciError error)
{
    if (error == TMciError::None)
        return false;
    ErrorCode = MediaErrorCode;
    const std::string_view text = MciErrorText(error);
    ErrorDatum = text.empty() ? Nil : ParseBuffer(text);
    return true;
}

void MediaError()
{
    ErrorCode = MediaErrorCode;
    ErrorDatum = EmptyList;
}

// Sends the command; nothing after an error, which stands.
std::optional<std::string> SendCommand(const std::string& command, bool callback = false)
{
    // Text over the limit is not sent; the error shows only its beginning, cut at the limit.
    if (command.size() > CommandTextLimit) {
        ErrorCode = TextTooLong;
        ErrorDatum = MakeWord(command.substr(0, CommandTextLimit));
        return std::nullopt;
    }
    TMciResult result = MciSendString(command, callback);
    if (ReportMciError(result.Error))
        return std::nullopt;
    return std::move(result.Reply);
}

// A reply as Logo data: its only item, or the list; nil for an empty reply.
TValue ReplyValue(const std::string& reply)
{
    if (reply.empty())
        return Nil;
    LocalRoot list = ParseBuffer(reply);
    if (ErrorCode != 0)
        return Nil;
    // "3" gives the item 3 itself, while "0 0 320 240" gives a list of four.
    if (HasFirstItem(list) && !HasFirstItem(Cell(list).Rest))
        return Cell(list).First;
    return list;
}

TValue mci(uint8_t count)
{
    if (CheckInputCount(count, 1, 2)) {
        DropInputs(count);
        return Nil;
    }
    // The last input lies on top of the stack, so the list comes off first. It is stored before
    // the command is sent, so that a notification finds it.
    if (count == 2)
        McINotifyList = PopValue();
    LocalRoot command = PopValue();
    const std::string text = DatumToCommandText(command);
    if (ErrorCode != 0)
        return Nil;
    const auto reply = SendCommand(text, count == 2);
    return reply ? ReplyValue(*reply) : Nil;
}

// The width and height of a reply "x y w h".
std::optional<QSize> NaturalSize(const std::string& reply)
{
    // "0 0 320 240" gives 320 by 240. Runs of blanks are skipped; anything but exactly four whole
    // numbers gives nothing.
    std::array<int, 4> fields{};
    std::size_t n = 0;
    const std::string trimmed = TrimBlanks(reply);
    for (std::size_t at = 0; at < trimmed.size();) {
        if (trimmed[at] == ' ') {
            ++at;
            continue;
        }
        const std::size_t end = std::min(trimmed.find(' ', at), trimmed.size());
        if (n == fields.size())
            return std::nullopt;
        const auto [stop, failed] = std::from_chars(trimmed.data() + at, trimmed.data() + end, fields[n++]);
        if (failed != std::errc() || stop != trimmed.data() + end)
            return std::nullopt;
        at = end;
    }
    if (n != fields.size())
        return std::nullopt;
    return QSize(fields[2], fields[3]);
}

// Takes a keyword in any case, or a number that fits 32 signed bits. A negative number keeps its
// bit pattern in the unsigned style.
std::optional<uint32_t> StyleOf(TValue item)
{
    if (CheckNonEmptyWord(item))
        return std::nullopt;
    const std::string keyword = UpCaseText(getstring(item));
    for (const TStyleKeyword& style : StyleKeywords)
        if (style.Name == keyword)
            return style.Style;
    const int32_t style = ValueToIntegerInRange(item, INT32_MIN, INT32_MAX);
    if (ErrorCode != 0)
        return std::nullopt;
    return uint32_t(style) | VideoClipSiblings;
}

// The window of openvideo; false after an error (the caller closes the device).
bool MakeVideoWindow(TValue windowList, const std::string& alias)
{
    if (CheckList(windowList))
        return false;
    // The answer doubles as a test: a device without video fails here, before any window exists.
    const auto where = SendCommand("where " + alias + " destination");
    if (!where)
        return false;
    const auto natural = NaturalSize(*where);
    if (!natural) {
        MediaError();
        return false;
    }
    std::vector<TValue> items;
    for (TValue rest = windowList; HasFirstItem(rest); rest = Cell(rest).Rest)
        items.push_back(TValue(Cell(rest).First));
    // The caller must not pass an empty list, as the first item is read unchecked. Title and
    // placement may be missing.
    const auto style = StyleOf(items[0]);
    if (!style)
        return false;
    // The picture should fill the inside of the window, so what the frame takes is added to the
    // natural size.
    const QSize framed = *natural + VideoFrameGrowth(*style);
    std::string title;
    if (items.size() > 1) {
        title = DatumToCommandText(items[1]);
        if (ErrorCode != 0)
            return false;
    }
    const bool child = (*style & VideoChild) != 0;
    QRect outer(QPoint(0, 0), framed);
    if (items.size() > 2) {
        outer = VideoPlacement(items[2], child, framed);
        if (ErrorCode != 0)
            return false;
    }
    // A child window lives in the current graph window and cannot be made without one; other
    // styles belong to the main window.
    QWidget* parent = child ? static_cast<QWidget*>(CurrentGraphWindow()) : MainAppWindow();
    if (child && !parent) {
        MediaError();
        return false;
    }
    auto window = std::make_unique<TVideoWindow>(parent, QString::fromLatin1(title.data(), qsizetype(title.size())),
                                                 alias, *style | VideoVisible | VideoClipSiblings, outer);
    window->show();
    window->raise();
    const int number = window->Number();
    if (!SendCommand("window " + alias + " handle " + std::to_string(number)))
        return false;  // the window goes, and with it the device
    // Until here a return destroys the window. Now it outlives this function, and closevideo
    // deletes it.
    window.release();
    return true;
}

TValue openvideo()
{
    LocalRoot windowList = PopValue();
    LocalRoot alias = PopValue();
    LocalRoot file = PopValue();
    if (CheckNonEmptyWord(alias))
        return Nil;
    const std::string aliasText = getstring(alias);
    const std::string fileText = DatumToCommandText(file);
    if (ErrorCode != 0)
        return Nil;
    const auto reply = SendCommand("open " + fileText + " alias " + aliasText);
    if (!reply)
        return Nil;
    LocalRoot result = ReplyValue(*reply);
    // An empty list means no window, and the device stays open without one. Something that is no
    // list goes on to MakeVideoWindow, which reports it.
    if (ErrorCode == 0 && (!IsList(windowList) || HasFirstItem(windowList)) &&
        !MakeVideoWindow(windowList, aliasText)) {
        // The device may already have gone with its window. MciSendString is called directly
        // because SendCommand could put its own error over the one to be reported.
        if (FindMciDevice(aliasText))
            MciSendString("close " + aliasText, false);
        return Nil;
    }
    return ErrorCode == 0 ? TValue(result) : Nil;
}

TValue closevideo()
{
    LocalRoot alias = PopValue();
    if (CheckNonEmptyWord(alias))
        return Nil;
    const std::string text = getstring(alias);
    // A video with a window is closed by deleting the window; only an alias without one needs the
    // command. The return right after the delete matters, as the loop must not go on over a
    // changed list.
    for (TVideoWindow* window : VideoWindowList())
        if (CompareStrings(window->Alias(), text) == 0) {
            delete window;
            return Nil;
        }
    SendCommand("close " + text);
    return Nil;
}

TValue DispatchMciPrimitives(uint16_t code, uint8_t count)
{
    TValue result = Nil;
    switch (static_cast<TPrimitiveCode>(code)) {
    case TPrimitiveCode::Mci:
        result = mci(count);
        break;
    case TPrimitiveCode::OpenVideo:
        result = openvideo();
        break;
    default:
        result = closevideo();
        break;
    }
    // A primitive already recorded as failed is kept.
    if (ErrorCode != 0 && FailedPrimitive == 0)
        FailedPrimitive = code;
    return result;
}

}  // namespace

// A back end already chosen in the environment wins. The choice must be made before Qt first uses
// its multimedia part, which reads the variable then.
void InstallMciPrimitives()
{
    // Qt's other media back end cannot read from our own file device.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    SetDispatcher(TDispatcherName::Mci, DispatchMciPrimitives);
}

}  // namespace kestrando
