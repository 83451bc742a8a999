#pragma once
// The section reading shared by the project readers: one byte source, the chain of section
// headers, length-coded texts and serialised objects.

#include <cstdint>
#include <string>
#include <string_view>

#include "interpreter/base/heap_value.h"
#include "interpreter/heap/roots.h"

namespace kestrando {

// Reads one project's bytes. A short read sets the damage flag and clears the tolerant flag, so
// that it ends even a tolerant load; once damaged nothing more is read.
class TProjectReader {
public:
    TProjectReader(std::string_view bytes, bool tolerant) : Tolerant(tolerant), bytes_(bytes) { }

    bool Damaged = false;
    bool Tolerant;
    uint32_t Next = 0;     // offset of the next section header
    uint32_t Current = 0;  // offset of the header read last

    bool Block(void* out, size_t n);
    uint8_t Byte();
    uint16_t Word();
    uint32_t Long();
    bool InSection() const { return !Damaged && position_ < Next; }
    size_t Position() const { return position_; }

    // Moves to the next section; false when damaged. A next offset that does not move forward
    // would loop for ever and ends even a tolerant load.
    bool NextSection(uint8_t& tag);

    // A length-coded text: words allow 16-bit lengths, strings at most 255 characters.
    bool Text(std::string& text, bool word);

    // A serialised object; nil when damaged.
    TValue Object();
    // The value of an image code: the template's shape, the empty image or an image of the
    // table read so far; a bad index is damage.
    TValue ImageReference(uint8_t code);
    // The rest of the section.
    std::string_view Rest() const;
    void Skip(size_t n);

    // The images of the image table read so far, newest first.
    LocalRoot Images;
    unsigned ImageCount = 0;
    void AddImage(TValue image);

private:
    TValue WordOfCode(uint8_t code);

    std::string_view bytes_;
    size_t position_ = 0;
};

}  // namespace kestrando
