/*
 * Keeps recent command lines in one string, each ended by CR-LF, and drops the oldest whole lines
 * when a new one would not fit.
 */
#include "console/history.h"

namespace kestrando {

std::string HistoryBuffer;

void AppendHistory(std::string_view line)
{
    if (HistoryBuffer.size() + line.size() + 2 > HistorySize) {
        std::size_t dropped = 0;
        bool found = false;
        while (dropped < line.size() + 2) {
            const std::size_t next = HistoryBuffer.find("\r\n", dropped);
            if (next == std::string::npos)
                break;
            dropped = next + 2;
            found = true;
        }
        HistoryBuffer.erase(0, found ? dropped : HistoryBuffer.size());
    }
    // Two characters stay reserved for CR-LF: a 1200-character line entering an emptied buffer is
    // cut to 998.
    const std::size_t limit = HistorySize - 2;
    const std::size_t room = HistoryBuffer.size() < limit ? limit - HistoryBuffer.size() : 0;
    HistoryBuffer.append(line.substr(0, room));
    HistoryBuffer.append("\r\n");
}

}  // namespace kestrando
