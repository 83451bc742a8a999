#pragma once

// The whole text of one editor as lines ending in CR-LF, in one block of at most 64 KB.
// Positions are 1-based: position 0 holds a zero byte, the text runs from 1 to End() - 1 and
// position End() holds a zero byte. Every operation that would pass the limit or runs out of
// memory answers false and leaves the text as it was.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrando {

class TLineStore {
public:
    static constexpr int32_t BlockStep = 512;
    // Larger requests fail: with the final zero byte the text holds at most 65533 bytes.
    static constexpr int32_t LargestRequest = 65535;

    // A copy of the whole block for the one-step undo; empty when none is kept.
    struct TSnapshot {
        std::vector<char> Block;
        int32_t End = 0;
        bool Exists() const { return !Block.empty(); }
        void Free() { std::vector<char>().swap(Block); }
    };

    TLineStore();

    bool Grow(int32_t size);

    // The line at offset without its CR-LF.
    std::string_view LineAt(int32_t offset) const;
    bool ReplaceLine(int32_t offset, std::string_view text);
    bool InsertLine(int32_t offset, std::string_view text);
    bool DeleteLine(int32_t offset);
    bool NextLine(int32_t& offset) const;
    bool PrevLine(int32_t& offset) const;

    int LineCount() const;
    int LongestLine() const;
    int32_t LineOffset(int line) const;
    int LineLength(int line) const;
    int LineLengthAt(int32_t offset) const;
    int32_t LineStartOf(int32_t offset) const;
    int LineIndexOf(int32_t offset) const;
    bool IsLastLine(int32_t offset) const;
    int32_t TextLength() const;
    // Positions from to to - 1.
    std::string CopyOut(int32_t from, int32_t to) const;
    bool InsertText(int32_t offset, std::string_view text);
    void DeleteRange(int32_t from, int32_t to);
    // Swaps the blocks [a, b] and [b + 1, c], both inclusive.
    void Exchange(int32_t a, int32_t b, int32_t c);
    bool EnsureFinalNewline(bool procedure);

    bool Snapshot(TSnapshot& snapshot) const;
    bool SwapSnapshot(TSnapshot& snapshot);

    int32_t End() const { return end_; }
    int32_t Capacity() const { return static_cast<int32_t>(block_.size()); }
    char At(int32_t position) const { return block_[static_cast<std::size_t>(position)]; }

private:
    bool MakeRoom(int32_t added);
    // Moves the text from position from (with the final zero byte) to position to.
    void MoveRest(int32_t from, int32_t to);
    void Write(int32_t position, std::string_view text);
    bool IsLineStart(int32_t offset) const;
    void Changed() const;
    void Recount() const;

    // The invariant: block_[0] == 0, block_[end_] == 0, end_ < Capacity().
    std::vector<char> block_;
    int32_t end_ = 1;
    mutable int lineCount_ = 1;
    mutable int longestLine_ = 0;
    mutable bool recountNeeded_ = false;
    mutable int cachedLine_ = -1;
    mutable int cachedLength_ = 0;
};

}  // namespace kestrando
