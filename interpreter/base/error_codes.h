#pragma once
// Logo error codes shared by more than one unit: group in the low byte, variant in the high byte.

#include <cstdint>

namespace kestrando {

constexpr uint16_t StopErrorCode = 25;
constexpr uint16_t MediaErrorCode = 48;
constexpr uint16_t NotAllowedHereErrorCode = 2818;
constexpr uint16_t SoundDeviceErrorCode = 261;
constexpr uint16_t FileNotFoundErrorCode = 4866;

}  // namespace kestrando
