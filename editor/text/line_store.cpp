/*
 * Keeps an editor's text in one contiguous block and edits it by shifting everything behind the
 * change. An edit that lengthens the text asks MakeRoom first, then moves the rest, writes the new
 * bytes and adjusts end_; nothing is touched when the room is refused. Lines are not indexed: they
 * are found by scanning for line ends. The line count and longest line are recounted on demand
 * after edits that make them uncertain, and one line length is cached until the next edit.
 */
#include "editor/text/line_store.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace kestrando {

namespace {

constexpr char CR = 13;
constexpr char LF = 10;
constexpr std::string_view LineEnd = "\r\n";

// Sizes are signed here so that differences between them and positions can be negative.
int32_t Size(std::string_view text) { return static_cast<int32_t>(text.size()); }

}  // namespace

// The zero-filled first block already meets the invariant for an empty text with end_ at 1.
TLineStore::TLineStore() : block_(BlockStep, '\0') { }

// Rounds up to whole steps: 512 stays 512 and 513 becomes 1024. The resize also works downwards,
// so a size other than zero must cover end_ + 1 bytes or text is lost.
bool TLineStore::Grow(int32_t size)
{
    if (size == 0)
        return true;
    if (size > LargestRequest || size < 0)
        return false;
    const int32_t rounded = (size + BlockStep - 1) / BlockStep * BlockStep;
    try {
        block_.resize(static_cast<std::size_t>(rounded), '\0');
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The 1 stands for the zero byte at the end. In an empty store 510 more bytes fit the first block
// (1 + 510 < 512), while 511 make it grow to 1024. Growing may move the block, which ends the life
// of views from LineAt.
bool TLineStore::MakeRoom(int32_t added)
{
    if (end_ + added + 1 > LargestRequest)
        return false;
    if (end_ + added < Capacity())
        return true;
    return Grow(end_ + added + 1);
}

// Uses end_ to measure the rest, so it has to run before end_ is adjusted. Source and target may
// overlap, hence memmove.
void TLineStore::MoveRest(int32_t from, int32_t to)
{
    const auto count = static_cast<std::size_t>(end_ - from + 1);
    std::memmove(block_.data() + to, block_.data() + from, count);
}

// Neither room nor range is checked, and text must not be a view into this block.
void TLineStore::Write(int32_t position, std::string_view text)
{
    std::memcpy(block_.data() + position, text.data(), text.size());
}

void TLineStore::Changed() const { cachedLine_ = -1; }

// The view points into the block and holds only until the next edit.
std::string_view TLineStore::LineAt(int32_t offset) const
{
    if (offset < 1 || offset >= end_)
        return {};
    return std::string_view(block_.data() + offset, static_cast<std::size_t>(LineLengthAt(offset)));
}

// The scan needs no bound because the zero byte at end_ stops it. An offset inside a line gives
// the length of what is left of it.
int TLineStore::LineLengthAt(int32_t offset) const
{
    if (offset < 1 || offset > end_)
        return 0;
    const char* start = block_.data() + offset;
    const char* p = start;
    while (*p != CR && *p != '\0')
        ++p;
    return static_cast<int>(p - start);
}

// At end_ there is no old line, so this appends one. The result has a CR-LF even where the old
// line had none.
bool TLineStore::ReplaceLine(int32_t offset, std::string_view text)
{
    if (offset < 1 || offset > end_)
        return false;
    const int32_t oldLength = offset == end_ ? 0 : LineLengthAt(offset);
    const bool hadLineEnd = offset < end_ && block_[static_cast<std::size_t>(offset + oldLength)] == CR;
    const int32_t oldSize = oldLength + (hadLineEnd ? 2 : 0);
    const int32_t newSize = Size(text) + 2;
    // Only the difference needs room, so a line that does not get longer cannot fail here.
    // Replacing "ab" by "abcd" turns 4 bytes into 6 and asks for 2.
    if (newSize > oldSize && !MakeRoom(newSize - oldSize))
        return false;
    MoveRest(offset + oldSize, offset + newSize);
    end_ += newSize - oldSize;
    Write(offset, text);
    Write(offset + Size(text), LineEnd);
    // Without an old line end this may have been a new line or an unfinished last one, so the
    // count is left to Recount.
    if (!hadLineEnd)
        recountNeeded_ = true;
    if (!recountNeeded_)
        longestLine_ = std::max(longestLine_, static_cast<int>(text.size()));
    Changed();
    return true;
}

// The offset is not checked to be a line start; inside a line the insertion splits it.
bool TLineStore::InsertLine(int32_t offset, std::string_view text)
{
    if (offset < 1 || offset > end_ || !MakeRoom(Size(text) + 2))
        return false;
    MoveRest(offset, offset + Size(text) + 2);
    end_ += Size(text) + 2;
    Write(offset, text);
    Write(offset + Size(text), LineEnd);
    if (!recountNeeded_) {
        ++lineCount_;
        longestLine_ = std::max(longestLine_, static_cast<int>(text.size()));
    }
    Changed();
    return true;
}

bool TLineStore::DeleteLine(int32_t offset)
{
    if (offset < 1 || offset >= end_ || !IsLineStart(offset))
        return false;
    int32_t after = offset + LineLengthAt(offset);
    // A last line without CR-LF ends at the zero byte, and then there is nothing more to skip.
    if (block_[static_cast<std::size_t>(after)] == CR)
        after += 2;
    MoveRest(after, offset);
    end_ -= after - offset;
    recountNeeded_ = true;
    Changed();
    return true;
}

// A final CR-LF does not open another line. In "a\r\nb\r\n" the step goes from 1 to 4 and then
// fails, because 7 is end_; on failure offset keeps its value.
bool TLineStore::NextLine(int32_t& offset) const
{
    if (offset < 1 || offset >= end_)
        return false;
    const int32_t cr = offset + LineLengthAt(offset);
    if (block_[static_cast<std::size_t>(cr)] != CR || cr + 2 >= end_)
        return false;
    offset = cr + 2;
    return true;
}

bool TLineStore::PrevLine(int32_t& offset) const
{
    if (offset <= 1 || offset > end_)
        return false;
    // Looks back for the CR that ends the previous line, then for that line's start. From 4 in
    // "a\r\nb" it finds the CR at 2 and answers 1.
    int32_t p = offset - 1;
    while (p >= 1 && block_[static_cast<std::size_t>(p)] != CR)
        --p;
    if (p < 1)
        return false;
    offset = LineStartOf(p);
    return true;
}

bool TLineStore::IsLineStart(int32_t offset) const
{
    return offset == 1 || (offset > 1 && offset <= end_ && block_[static_cast<std::size_t>(offset - 1)] == LF);
}

void TLineStore::Recount() const
{
    int count = 0;
    int longest = 0;
    for (int32_t p = 1; p < end_;) {
        const int length = LineLengthAt(p);
        ++count;
        longest = std::max(longest, length);
        p += length;
        // At the zero byte the step of 1 carries p past end_ and ends the loop.
        p += block_[static_cast<std::size_t>(p)] == CR ? 2 : 1;
    }
    lineCount_ = count;
    longestLine_ = longest;
    recountNeeded_ = false;
}

int TLineStore::LineCount() const
{
    if (recountNeeded_)
        Recount();
    // An empty text still counts as one line.
    return std::max(1, lineCount_);
}

int TLineStore::LongestLine() const
{
    if (recountNeeded_)
        Recount();
    return std::max(1, longestLine_);
}

// Lines count from 0. A line past the last gives end_; the min is needed because an unfinished
// last line steps one further.
int32_t TLineStore::LineOffset(int line) const
{
    int32_t p = 1;
    for (int n = 0; n < line && p < end_; ++n) {
        p += LineLengthAt(p);
        p += block_[static_cast<std::size_t>(p)] == CR ? 2 : 1;
    }
    return std::min(p, end_);
}

int TLineStore::LineLength(int line) const
{
    // Spares the walk from the start of the text when the same line is asked for repeatedly.
    if (line != cachedLine_) {
        cachedLength_ = LineLengthAt(LineOffset(line));
        cachedLine_ = line;
    }
    return cachedLength_;
}

int32_t TLineStore::LineStartOf(int32_t offset) const
{
    int32_t p = std::clamp(offset, int32_t{1}, end_);
    while (p > 1 && block_[static_cast<std::size_t>(p - 1)] != LF)
        --p;
    return p;
}

int TLineStore::LineIndexOf(int32_t offset) const
{
    int count = 0;
    for (int32_t p = 1; p < end_ && p < offset;) {
        ++count;
        p += LineLengthAt(p);
        p += block_[static_cast<std::size_t>(p)] == CR ? 2 : 1;
    }
    // The loop counts the lines that start before offset. At a line start that is the index;
    // inside a line its own line was counted too. In "a\r\nb\r\n", offsets 4 and 5 both give 1.
    return IsLineStart(offset) ? count : std::max(0, count - 1);
}

bool TLineStore::IsLastLine(int32_t offset) const
{
    int32_t next = LineStartOf(offset);
    return !NextLine(next);
}

int32_t TLineStore::TextLength() const
{
    // A final CR-LF is not counted as text: "a\r\nb\r\n" has length 4. The test for 3 keeps the
    // look back inside the text.
    const bool finalLineEnd = end_ >= 3 && block_[static_cast<std::size_t>(end_ - 2)] == CR &&
                              block_[static_cast<std::size_t>(end_ - 1)] == LF;
    return end_ - 1 - (finalLineEnd ? 2 : 0);
}

std::string TLineStore::CopyOut(int32_t from, int32_t to) const
{
    from = std::clamp(from, int32_t{1}, end_);
    to = std::clamp(to, from, end_);
    return std::string(block_.data() + from, static_cast<std::size_t>(to - from));
}

bool TLineStore::InsertText(int32_t offset, std::string_view text)
{
    if (offset < 1 || offset > end_ || !MakeRoom(Size(text)))
        return false;
    MoveRest(offset, offset + Size(text));
    Write(offset, text);
    end_ += Size(text);
    recountNeeded_ = true;
    Changed();
    return true;
}

// Needs no room, so it cannot fail; limits outside the text are clamped, and a reversed range
// deletes nothing.
void TLineStore::DeleteRange(int32_t from, int32_t to)
{
    from = std::clamp(from, int32_t{1}, end_);
    to = std::clamp(to, from, end_);
    MoveRest(to, from);
    end_ -= to - from;
    recountNeeded_ = true;
    Changed();
}

void TLineStore::Exchange(int32_t a, int32_t b, int32_t c)
{
    if (a < 1 || c >= end_ || a > b + 1 || b > c)
        return;
    char* base = block_.data();
    // The length stays the same, so end_ does too. With "abcde", a = 1, b = 2 and c = 5 give
    // "cdeab".
    std::rotate(base + a, base + b + 1, base + c + 1);
    recountNeeded_ = true;
    Changed();
}

bool TLineStore::EnsureFinalNewline(bool procedure)
{
    const bool finalLineEnd = end_ >= 3 && block_[static_cast<std::size_t>(end_ - 2)] == CR &&
                              block_[static_cast<std::size_t>(end_ - 1)] == LF;
    if (!finalLineEnd && !InsertText(end_, LineEnd))
        return false;
    // A procedure of exactly three lines gets a line with one blank in front of its second line.
    // The count is taken after the final line end is in place.
    if (procedure && LineCount() == 3) {
        int32_t second = 1;
        if (NextLine(second) && !InsertLine(second, " "))
            return false;
    }
    return true;
}

bool TLineStore::Snapshot(TSnapshot& snapshot) const
{
    // The old copy is freed first, so a failed copy leaves no snapshot and Exists() answers false.
    snapshot.Free();
    try {
        snapshot.Block = block_;
    } catch (const std::bad_alloc&) {
        return false;
    }
    snapshot.End = end_;
    return true;
}

bool TLineStore::SwapSnapshot(TSnapshot& snapshot)
{
    if (!snapshot.Exists())
        return false;
    // Swapping instead of copying needs no memory and leaves the replaced text in the snapshot, so
    // a second call brings it back.
    std::swap(block_, snapshot.Block);
    std::swap(end_, snapshot.End);
    recountNeeded_ = true;
    Changed();
    return true;
}

}  // namespace kestrando
