/*
 * Finds the search text line by line in the store and, when asked, replaces each hit through the
 * selection. Every round commits the open line first, since FindFrom reads only the store. A hit
 * cannot span a line break.
 */
#include "editor/text/source_text.h"

#include "native/code_page_case.h"

#include <algorithm>

namespace kestrando {

namespace {

std::string Folded(std::string_view text, bool caseSensitive)
{
    std::string result(text);
    if (!caseSensitive)
        for (char& ch : result)
            ch = static_cast<char>(LowCaseChar(static_cast<uint8_t>(ch)));
    return result;
}

}  // namespace

int32_t TSourceText::FindFrom(int32_t position)
{
    const std::string wanted = Folded(Search.Text, Search.CaseSensitive);
    if (wanted.empty())
        return 0;
    int32_t lineStart = store_->LineStartOf(position);
    for (;;) {
        const std::string line = Folded(store_->LineAt(lineStart), Search.CaseSensitive);
        // Only the first line starts inside: position 25 in a line at 20 gives 5, and for a later
        // line at 42 the negative difference becomes 0.
        const auto from = static_cast<std::size_t>(std::max(int32_t{0}, position - lineStart));
        if (from <= line.size()) {
            const auto hit = line.find(wanted, from);
            if (hit != std::string::npos)
                return lineStart + static_cast<int32_t>(hit);
        }
        if (!store_->NextLine(lineStart))
            return 0;
    }
}

bool TSourceText::RunSearch()
{
    bool found = false;
    for (;;) {
        if (!Commit())
            return found;
        // Continues behind the last hit or, after a replacement, behind the inserted text, so
        // replacing "a" by "aa" does not find its own result again.
        const int32_t from = selectionOn_ ? PositionOf(selEnd_) : CaretPosition();
        const int32_t hit = FindFrom(from);
        if (hit == 0) {
            // Replacing all normally ends by finding nothing more, so it gives no notice.
            if (!(Search.Replacing && Search.ReplaceAll))
                surface_.NotFound(Search.Text);
            return found;
        }
        found = true;
        SetSelection(hit, hit + static_cast<int32_t>(Search.Text.size()));
        if (Search.Replacing) {
            const TEditorSurface::Answer answer =
                Search.PromptOnReplace ? surface_.AskReplace() : TEditorSurface::Answer::Yes;
            if (answer == TEditorSurface::Answer::Cancel)
                return found;
            if (answer == TEditorSurface::Answer::Yes && !InsertAtCaret(Search.Replacement))
                return found;
        }
        if (!(Search.Replacing && Search.ReplaceAll) || surface_.StopRequested())
            return found;
    }
}

}  // namespace kestrando
