#pragma once

// The short plain text of the most recent command lines, each followed by CR-LF.

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrando {

inline constexpr std::size_t HistorySize = 1000;

extern std::string HistoryBuffer;

void AppendHistory(std::string_view line);

}  // namespace kestrando
