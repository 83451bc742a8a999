#pragma once

// Help requests: a small window names the topic or the word asked about.

#include <cstdint>
#include <string_view>

namespace kestrando {

void ShowHelpTopicFor(uint32_t topic);
void ShowHelpKeyword(std::string_view word);

}  // namespace kestrando
