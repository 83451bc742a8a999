/*
 * Keeps the list of open media devices and decides which kind of player opens a file. Opening
 * settles the kind first, then the name, then the file, and adds an entry only when the player was
 * made. Lookups go by number or alias and pass over entries marked closed. Closing and waiting
 * cooperate through the Waiting and Closed marks, so that an entry is not destroyed while its wait
 * is still running.
 */
#include "media/mci_devices.h"

#include <QTimer>

#include <array>
#include <charconv>
#include <filesystem>
#include <list>
#include <span>

#include "media/mci_audio_devices.h"
#include "media/mci_command.h"
#include "media/mci_video_device.h"
#include "native/ascii_case.h"
#include "native/os_paths.h"

namespace kestrando {

namespace {

enum class TDeviceKind : uint8_t { Video, Wave, Sequencer, Unsupported };

struct TTypeName {
    std::string_view Name;
    TDeviceKind Kind;
};

constexpr std::array<TTypeName, 11> TypeNames = {{
    {"avivideo", TDeviceKind::Video},
    {"mpegvideo", TDeviceKind::Video},
    {"digitalvideo", TDeviceKind::Video},
    {"waveaudio", TDeviceKind::Wave},
    {"sequencer", TDeviceKind::Sequencer},
    {"cdaudio", TDeviceKind::Unsupported},
    {"vcr", TDeviceKind::Unsupported},
    {"videodisc", TDeviceKind::Unsupported},
    {"overlay", TDeviceKind::Unsupported},
    {"scanner", TDeviceKind::Unsupported},
    {"animation", TDeviceKind::Unsupported},
}};

// Entries include the dot, as path::extension returns it, and are lower case because KindOf lowers
// only the name it looks up.
constexpr std::array<TTypeName, 13> Extensions = {{
    {".avi", TDeviceKind::Video},
    {".mpg", TDeviceKind::Video},
    {".mpeg", TDeviceKind::Video},
    {".mp4", TDeviceKind::Video},
    {".m4v", TDeviceKind::Video},
    {".mov", TDeviceKind::Video},
    {".mkv", TDeviceKind::Video},
    {".webm", TDeviceKind::Video},
    {".ogv", TDeviceKind::Video},
    {".wmv", TDeviceKind::Video},
    {".wav", TDeviceKind::Wave},
    {".mid", TDeviceKind::Sequencer},
    {".midi", TDeviceKind::Sequencer},
}};

std::optional<TDeviceKind> KindOf(std::string_view name, std::span<const TTypeName> table)
{
    const std::string lower = LowerAToZ(name);
    for (const TTypeName& entry : table)
        if (entry.Name == lower)
            return entry.Kind;
    return std::nullopt;
}

// Only one owner for each open device; a list keeps the addresses steady.
std::list<TOpenMciDevice>& Devices()
{
    static std::list<TOpenMciDevice> devices;
    return devices;
}

int NextNumber = 1;

}  // namespace

TOpenMciDevice* OpenMciDevice(std::string_view file, std::string_view type, std::string_view alias, TMciError& error)
{
    const auto path = OsPath(file);
    std::error_code failure;
    const std::filesystem::path full = path ? std::filesystem::absolute(*path, failure) : std::filesystem::path();
    // A given type wins over the extension: a .wav file opened as mpegvideo goes to the video
    // player.
    std::optional<TDeviceKind> kind =
        type.empty() ? KindOf(full.extension().string(), Extensions) : KindOf(type, TypeNames);
    // Without a type, the file text may itself be a type name: "cdaudio" has no extension but is
    // found here and ends as UnsupportedType instead of UnknownType.
    if (!kind && type.empty() && KindOf(file, TypeNames))
        kind = KindOf(file, TypeNames);
    if (!kind) {
        error = type.empty() ? TMciError::UnknownType : TMciError::UnsupportedType;
        return nullptr;
    }
    if (*kind == TDeviceKind::Unsupported) {
        error = TMciError::UnsupportedType;
        return nullptr;
    }
    const std::string name = alias.empty() ? std::string(file) : std::string(alias);
    // The lookup also matches numbers, so the alias "2" is refused while device 2 is open.
    if (FindMciDevice(name)) {
        error = TMciError::AliasInUse;
        return nullptr;
    }
    // failure still holds the result of absolute here and is tested before is_regular_file reuses
    // it.
    if (!path || failure || !std::filesystem::is_regular_file(full, failure)) {
        error = TMciError::FileNotFound;
        return nullptr;
    }
    std::unique_ptr<TMciDevice> device;
    switch (*kind) {
    case TDeviceKind::Video:
        device = OpenVideoDevice(full, error);
        break;
    case TDeviceKind::Wave:
        device = OpenWaveDevice(full, error);
        break;
    default:
        device = OpenSequencerDevice(full, error);
        break;
    }
    if (!device)
        return nullptr;
    // The number is taken only after a successful open and is not given out again after a close.
    Devices().push_back({NextNumber++, name, std::move(device)});
    return &Devices().back();
}

TOpenMciDevice* FindMciDevice(std::string_view name)
{
    int number = 0;
    const auto [end, failed] = std::from_chars(name.data(), name.data() + name.size(), number);
    // The whole name must be digits to count as a number: "2" can match device 2, while "2.wav"
    // can match only an alias.
    const bool isNumber = failed == std::errc() && end == name.data() + name.size();
    const std::string lower = LowerAToZ(name);
    for (TOpenMciDevice& open : Devices())
        if (!open.Closed && ((isNumber && open.Number == number) || LowerAToZ(open.Alias) == lower))
            return &open;
    return nullptr;
}

void CloseMciDevice(TOpenMciDevice* device)
{
    // WaitForEnd is still running on this entry, so it is only marked and stopped; the wait
    // removes it on its way out. Until then lookups no longer find it, and its alias can be used
    // again.
    if (device->Waiting) {
        device->Closed = true;
        device->Device->Stop();
        return;
    }
    Devices().remove_if([device](const TOpenMciDevice& open) { return &open == device; });
}

void CloseAllMciDevices()
{
    // The iterator moves on before the close, which may erase the entry it pointed to; the other
    // list iterators stay valid.
    for (auto open = Devices().begin(); open != Devices().end();)
        CloseMciDevice(&*open++);
}

// The entry may be gone when this returns, so the caller must look the device up again before
// using it. A nested call for a device already being waited on returns at once.
void WaitForEnd(TOpenMciDevice& device)
{
    if (device.Waiting)
        return;
    device.Waiting = true;
    device.Device->WaitForEnd();
    // Cleared before the close below, which would otherwise only mark the entry again and leave it
    // in the list.
    device.Waiting = false;
    if (device.Closed)
        CloseMciDevice(&device);
}

}  // namespace kestrando
