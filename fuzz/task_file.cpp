// A task file: split into lines, its header read and its body laid out at several widths.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "interpreter/system/task_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kestrando;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = TaskFileLines(bytes);
    // An input without lines is read as an empty header, so lines[0] is not touched.
    const TTaskHeader header = ParseTaskHeader(lines.empty() ? std::string() : lines[0]);
    if (header.Title.size() > 253)
        std::abort();
    for (const int columns : {MinTaskColumns, header.Columns.value_or(DefaultTaskColumns), int(MaxTaskColumns)}) {
        const auto layout =
            LayoutTaskBody(lines, 1, columns, [](const TTaskLine& line) { return int(line.FileName.size() % 5); });
        int row = 0;
        for (const TTaskLine& line : layout) {
            // Lines must join without gap or overlap: after row 0 with 3 rows, the next must start
            // at row 3.
            if (line.Row != row || line.Rows < 1 || line.FileName.size() > 80)
                std::abort();
            if (line.Kind == TTaskLine::TKind::Text && line.Text.size() > size_t(std::clamp(columns, 1, 500)))
                std::abort();
            row += line.Rows;
        }
    }
    return 0;
}
