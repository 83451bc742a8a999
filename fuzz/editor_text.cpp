// Clipboard text pasted into the editor's text model, then edited by keys, characters, undo,
// drops and a replace all that the rest of the input chooses: the store must stay whole.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/text/source_text.h"

namespace kestrando {
namespace {

// An editor surface without a window. Questions get fixed answers, yes to each replacement and no
// to stopping, so a run never waits for a user, and the clipboard is a plain string that the input
// fills first and the editor's own cuts overwrite.
class TQuietSurface final : public TEditorSurface {
public:
    void Beep() override { }
    void ShowError(uint16_t) override { }
    void InvalidateLines(int, int) override { }
    void ViewChanged() override { }
    void RequestClose() override { }
    void NotFound(std::string_view) override { }
    Answer AskReplace() override { return Answer::Yes; }
    bool StopRequested() override { return false; }
    std::string ClipboardText() override { return Clipboard; }
    bool PutClipboard(std::string_view text) override
    {
        Clipboard = text;
        return true;
    }
    std::string Clipboard;
};

constexpr int32_t ReplaceAllLimit = 8192;

// Nine keys; the "% 9" that picks one must change with this list.
constexpr TEditKey kKeys[] = {TEditKey::Left, TEditKey::Right,  TEditKey::Up,       TEditKey::Down,  TEditKey::Home,
                              TEditKey::End,  TEditKey::PageUp, TEditKey::PageDown, TEditKey::Delete};

// The store's invariants: zero bytes around the text, and every CR followed by LF.
void CheckStore(const TLineStore& store)
{
    // The text lies from 1 to End() - 1. End() must stay below the capacity, as the closing zero
    // is stored there.
    if (store.At(0) != 0 || store.At(store.End()) != 0 || store.End() >= store.Capacity())
        __builtin_trap();
    // For the last character, p + 1 is End(), which holds zero, so a CR at the very end of the
    // text traps too.
    for (int32_t p = 1; p < store.End(); ++p)
        if (store.At(p) == '\r' && store.At(p + 1) != '\n')
            __builtin_trap();
}

}  // namespace
}  // namespace kestrando

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace kestrando;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first zero byte divides the input: the text before it is pasted, the bytes after it are
    // the steps. Without one, everything is pasted and no step follows.
    const std::size_t split = input.find('\0');
    TQuietSurface surface;
    surface.Clipboard = std::string(input.substr(0, split));
    TSourceText text(surface);
    text.AutoIndent = true;
    text.VisibleLines = 5;
    text.VisibleColumns = 20;
    text.Paste();
    const std::string_view steps = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto step = static_cast<uint8_t>(steps[i]);
        // Only a look ahead: the steps that use the argument skip it with ++i, while undo and cut
        // leave it to be the next step. The bytes 02 01 78 (hex) undo, then type "x". A last step
        // with nothing after it gets 0.
        const auto argument = static_cast<uint8_t>(i + 1 < steps.size() ? steps[i + 1] : 0);
        switch (step % 8) {
        case 0:
            // One byte gives both key and flags: 0x11 is 17, so key 8, Delete, with the first flag
            // set.
            text.KeyDown(kKeys[argument % 9], argument & 0x10, argument & 0x20);
            ++i;
            break;
        case 1:
            text.Character(argument);
            ++i;
            break;
        case 2:
            text.Undo();
            break;
        case 3:
            // Here 0x45, or 69, gives the cell numbers 5 and 2, the first flag set and the second
            // clear.
            text.PlaceCaret(text.ClampedCell(argument % 32, argument / 32), argument & 1, argument & 2);
            ++i;
            break;
        case 4:
            text.Drop(text.ClampedCell(argument % 16, argument / 16), argument & 1);
            ++i;
            break;
        case 5:
            // Replacing all is quadratic in the text; a full store would only test patience.
            if (text.Store().End() < ReplaceAllLimit) {
                text.Search = {std::string(1, static_cast<char>(argument)), false, "ab", true, false, true};
                text.RunSearch();
            }
            // Outside the condition, so a skipped replacement still uses up its argument and the
            // later steps keep their meaning.
            ++i;
            break;
        case 6:
            text.Cut();
            text.Paste();
            break;
        default:
            text.SelectWords(text.ClampedCell(argument % 32, argument / 32), argument & 1);
            ++i;
            break;
        }
        // Checked after each step, so a trap points to the step that broke the store.
        CheckStore(text.Store());
    }
    text.WholeText();
    CheckStore(text.Store());
    return 0;
}
