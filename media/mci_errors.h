#pragma once
// The errors of the MCI commands and their texts.

#include <cstdint>
#include <string_view>

namespace kestrando {

enum class TMciError : uint8_t {
    None,
    UnknownCommand,
    MissingDevice,
    MissingQuote,
    NotOpen,
    AliasInUse,
    FileNotFound,
    UnknownType,
    UnsupportedType,
    BadKeyword,
    BadNumber,
    NoVideo,
    NoWindow,
    CannotPlay,
    OutOfRange,
    NoNaturalSize,
    Unsupported,
};

std::string_view MciErrorText(TMciError error);

}  // namespace kestrando
