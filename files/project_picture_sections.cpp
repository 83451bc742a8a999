/*
 * Finds a picture among the sections of a project file, or builds new project bytes with one
 * picture changed. Both jobs walk the same chain, in which a section header gives the offset of
 * the next section and a tag, and SectionAt checks each header before it is used.
 * FindProjectPicture stops at the picture asked for and returns a view into the caller's bytes,
 * which must outlive the result. WithProjectPicture reads the whole chain first, so damage in any
 * section refuses the change, then lays the sections out again with new offsets. No state is kept
 * between calls.
 */
#include "files/project_picture_sections.h"

#include <cstring>
#include <vector>

namespace kestrando {

namespace {

constexpr uint8_t PictureTag = uint8_t(TProjectTag::Picture);
constexpr uint8_t EndTag = uint8_t(TProjectTag::End);

struct TSection {
    size_t Offset;
    size_t Next;
    uint8_t Tag;
    std::string_view Payload(std::string_view bytes) const
    {
        return bytes.substr(Offset + SectionHeaderSize, Next - Offset - SectionHeaderSize);
    }
};

uint32_t LongAt(std::string_view bytes, size_t at)
{
    // Low byte first, whatever the machine's own order: the bytes 10 02 00 00 (hex) give 0x210,
    // which is 528.
    uint32_t value = 0;
    for (size_t i = 4; i-- > 0;)
        value = value << 8 | uint8_t(bytes[at + i]);
    return value;
}

void PutLong(std::string& bytes, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * i) & 0xFF);
}

// The section whose header stands at offset; nothing when it does not fit, its next offset does
// not move past its header or points beyond the end, or its tag is unknown.
std::optional<TSection> SectionAt(std::string_view bytes, size_t offset)
{
    // The offset is compared with the size first, because the subtraction would wrap round for an
    // offset past the end.
    if (offset > bytes.size() || bytes.size() - offset < SectionHeaderSize)
        return std::nullopt;
    const size_t next = LongAt(bytes, offset);
    const uint8_t tag = uint8_t(bytes[offset + 4]);
    // A next offset at least one header further on keeps the payload length from dropping below
    // zero and makes every walk move forward, so no chain can loop.
    if (next < offset + SectionHeaderSize || next > bytes.size() || tag > HighestProjectTag)
        return std::nullopt;
    return TSection{offset, next, tag};
}

std::optional<TSection> HeaderSection(std::string_view bytes)
{
    const auto header = SectionAt(bytes, 0);
    // Callers read the mask, the settings and the image table offset at fixed places with no check
    // of their own; they rely on this least length.
    if (!header || header->Tag != uint8_t(TProjectTag::Header) || header->Next < FirstSectionOffset)
        return std::nullopt;
    return header;
}

// Every section: the header through the end section, then the numbered pictures.
struct TChain {
    std::vector<TSection> Sections;
    size_t Numbered = 0;  // index of the first numbered picture
};

std::optional<TChain> ReadChain(std::string_view bytes)
{
    TChain chain;
    auto section = HeaderSection(bytes);
    if (!section)
        return std::nullopt;
    chain.Sections.push_back(*section);
    while (section->Tag != EndTag) {
        section = SectionAt(bytes, section->Next);
        if (!section || section->Tag == uint8_t(TProjectTag::Header))
            return std::nullopt;
        chain.Sections.push_back(*section);
    }
    chain.Numbered = chain.Sections.size();
    // The end section's own next offset is not followed: numbered pictures start directly after
    // its header. When the bytes stop there, the loop does not run and the chain has none.
    for (size_t at = section->Offset + SectionHeaderSize; at < bytes.size(); at = section->Next) {
        section = SectionAt(bytes, at);
        if (!section || section->Tag != PictureTag)
            return std::nullopt;
        chain.Sections.push_back(*section);
    }
    return chain;
}

}  // namespace

TProjectPictureLookup FindProjectPicture(std::string_view bytes, unsigned n)
{
    TProjectPictureLookup result;
    auto section = HeaderSection(bytes);
    if (!section) {
        result.Damaged = true;
        return result;
    }
    // Mask and settings are filled before the walk, so they are set even when a later section
    // turns out damaged.
    result.Mask = uint16_t(uint8_t(bytes[SectionHeaderSize]) | uint8_t(bytes[SectionHeaderSize + 1]) << 8);
    TProjectSettings settings;
    std::memcpy(&settings, bytes.data() + SettingsOffset, sizeof settings);
    result.Settings = settings;
    auto found = [&](const TSection& picture) {
        result.Found = true;
        result.Picture = picture.Payload(bytes);
        return result;
    };
    do {
        section = SectionAt(bytes, section->Next);
        if (!section || section->Tag == uint8_t(TProjectTag::Header)) {
            result.Damaged = true;
            return result;
        }
        if (n == 0 && section->Tag == PictureTag)
            return found(*section);
    } while (section->Tag != EndTag);
    if (n == 0)
        return result;
    unsigned k = 1;
    for (size_t at = section->Offset + SectionHeaderSize; at < bytes.size(); at = section->Next, ++k) {
        section = SectionAt(bytes, at);
        if (!section || section->Tag != PictureTag) {
            result.Damaged = true;
            return result;
        }
        if (k == n)
            return found(*section);
    }
    return result;
}

std::optional<std::string> WithProjectPicture(std::string_view bytes, unsigned n, std::string_view bmp)
{
    const auto chain = ReadChain(bytes);
    if (!chain)
        return std::nullopt;
    struct TPiece {
        uint8_t Tag;
        std::string_view Payload;
        size_t OldOffset;
    };
    std::vector<TPiece> pieces;
    // The end section may give a next offset beyond its header, and its payload would then take in
    // numbered pictures that are pieces of their own. It is written back as a bare header.
    for (const TSection& section : chain->Sections)
        pieces.push_back(
            {section.Tag, section.Tag == EndTag ? std::string_view() : section.Payload(bytes), section.Offset});
    const size_t numbered = pieces.size() - chain->Numbered;
    constexpr size_t NoOffset = SIZE_MAX;
    bool newPagePicture = false;
    if (n == 0) {
        size_t at = 1;
        while (at < chain->Numbered && pieces[at].Tag != PictureTag && pieces[at].Tag != EndTag)
            ++at;
        if (pieces[at].Tag == PictureTag) {
            pieces[at].Payload = bmp;
        } else {
            // No page picture yet. With header, icon, information, turtles and end, the new piece
            // goes in at index 3, before the turtles. The end section stops the search at the
            // latest.
            at = 1;
            while (pieces[at].Tag == uint8_t(TProjectTag::Icon) || pieces[at].Tag == uint8_t(TProjectTag::Information))
                ++at;
            pieces.insert(pieces.begin() + std::ptrdiff_t(at), TPiece{PictureTag, bmp, NoOffset});
            newPagePicture = true;
        }
    } else if (n <= numbered) {
        // With five sections through the end section, numbered picture 2 is piece 5 + 2 - 1 = 6.
        pieces[chain->Numbered + n - 1].Payload = bmp;
    } else if (n == numbered + 1) {
        pieces.push_back({PictureTag, bmp, NoOffset});
    } else {
        return std::nullopt;
    }

    size_t total = 0;
    for (const TPiece& piece : pieces)
        total += SectionHeaderSize + piece.Payload.size();
    // Section offsets are stored in 32 bits, so a longer result could not be addressed.
    if (total > UINT32_MAX)
        return std::nullopt;
    std::string out;
    out.reserve(total);
    const uint32_t imageTable = LongAt(bytes, ImageTableOffsetField);
    uint32_t newImageTable = imageTable;
    for (const TPiece& piece : pieces) {
        // The image table is recognised by where it stood before. If a page picture ahead of it
        // shrinks from 100 to 40 bytes, a table at 900 is now at 840.
        if (piece.OldOffset == imageTable && imageTable != 0)
            newImageTable = uint32_t(out.size());
        const size_t offset = out.size();
        out.append(SectionHeaderSize, '\0');
        PutLong(out, offset, uint32_t(offset + SectionHeaderSize + piece.Payload.size()));
        out[offset + 4] = char(piece.Tag);
        out += piece.Payload;
    }
    // Written after the loop, since the field lies in the header, which is laid out before the
    // table's new place is known.
    PutLong(out, ImageTableOffsetField, newImageTable);
    if (newPagePicture)
        out[SectionHeaderSize] = char(uint8_t(out[SectionHeaderSize]) | TagBit(TProjectTag::Picture));
    return out;
}

}  // namespace kestrando
