/*
 * Splits a Logo line at its delimiters, looks words up as workspace symbols and gathers the
 * primitive names into rising, separate column ranges that a painter can walk once from left to
 * right.
 */
#include "editor/text/highlight_runs.h"

#include "editor/text/source_text.h"
#include "interpreter/heap/objects.h"
#include "interpreter/workspace/workspace.h"

namespace kestrando {

bool NamesPrimitive(std::string_view word)
{
    const TValue symbol = FindWord(word);
    return symbol != Nil && Symbol(symbol).Code != 0;
}

std::vector<THighlightRun> PrimitiveRuns(std::string_view line, TPrimitiveTest isPrimitive)
{
    std::vector<THighlightRun> runs;
    const int length = static_cast<int>(line.size());
    for (int column = 0; column < length;) {
        if (IsDelimiter(line[static_cast<std::size_t>(column)])) {
            ++column;
            continue;
        }
        int end = column;
        // The character at column is not a delimiter, so end moves on by at least one and the
        // outer loop advances.
        while (end < length && !IsDelimiter(line[static_cast<std::size_t>(end)]))
            ++end;
        if (isPrimitive(line.substr(static_cast<std::size_t>(column), static_cast<std::size_t>(end - column)))) {
            // Only blanks since the last run: the two names join into one run.
            const bool joins = !runs.empty() && line.substr(static_cast<std::size_t>(runs.back().End),
                                                            static_cast<std::size_t>(column - runs.back().End))
                                                        .find_first_not_of(' ') == std::string_view::npos;
            // With two primitive names at 0-5 and 7-12 and blanks between, the run becomes 0-12;
            // another character in the gap starts a new run.
            if (joins)
                runs.back().End = end;
            else
                runs.push_back({column, end});
        }
        column = end;
    }
    return runs;
}

}  // namespace kestrando
