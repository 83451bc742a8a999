/*
 * Walks the bytes of one project as a chain of sections and decodes the texts, images and objects
 * inside them. NextSection jumps to the offset the last header gave, whatever the caller left
 * unread, and the value readers then advance one shared position. Damage is a sticky flag: a bad
 * value sets it alone, which a tolerant reader forgets at the next section, while a short read
 * also clears Tolerant and so stays set. Image references resolve only against images already
 * handed to AddImage, so the image table has to be read before the values that use it.
 */
#include "files/project/project_section_reader.h"

#include <cstring>
#include <vector>

#include "files/project/project_format.h"
#include "files/project/project_reader.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/sub_items.h"
#include "interpreter/values/words.h"

namespace kestrando {

bool TProjectReader::Block(void* out, size_t n)
{
    if (Damaged || n == 0)
        return !Damaged;
    // The position is tested first because the subtraction is unsigned: past the end it would wrap
    // to a huge count and let the copy through.
    if (position_ > bytes_.size() || bytes_.size() - position_ < n) {
        Damaged = true;
        Tolerant = false;
        return false;
    }
    std::memcpy(out, bytes_.data() + position_, n);
    position_ += n;
    return true;
}

uint8_t TProjectReader::Byte()
{
    // A failed read leaves this at 0, so a caller has to look at Damaged to tell it from a real
    // zero.
    uint8_t b = 0;
    Block(&b, 1);
    return b;
}

uint16_t TProjectReader::Word()
{
    uint8_t b[2] = {};
    Block(b, 2);
    return uint16_t(b[0] | b[1] << 8);
}

uint32_t TProjectReader::Long()
{
    uint8_t b[4] = {};
    Block(b, 4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

bool TProjectReader::NextSection(uint8_t& tag)
{
    if (Tolerant)
        Damaged = false;
    // Tested again for a tolerant reader, whose flag for an offset beyond the bytes was cleared
    // just above.
    if (!Damaged && bytes_.size() < Next)
        Damaged = true;
    if (Damaged)
        return false;
    Current = Next;
    position_ = Next;
    const uint32_t next = Long();
    tag = Byte();
    if (Damaged)
        return false;
    Next = next;
    if (Next <= Current) {
        Damaged = true;
        Tolerant = false;
        return false;
    }
    if (bytes_.size() < Next)
        Damaged = true;
    // A strict reader takes an unknown tag as damage; a tolerant one returns it and leaves the
    // caller to deal with it.
    if (!Tolerant && (tag > HighestProjectTag))
        Damaged = true;
    return !Damaged;
}

bool TProjectReader::Text(std::string& text, bool word)
{
    const uint8_t code = Byte();
    size_t length = code;
    bool scrambled = false;
    if (code == LongLength) {
        length = Word();
        if (!word && length > 255)
            Damaged = true;
    } else if (code == CodedLength) {
        length = Byte();
        scrambled = true;
    } else if (code > MaxShortLength) {
        Damaged = true;
    }
    if (Damaged)
        return false;
    text.assign(length, '\0');
    if (!Block(text.data(), length))
        return false;
    if (scrambled)
        for (size_t i = 0; i < length; ++i)
            text[i] = char(uint8_t(text[i]) ^ ScrambleMask(i));
    return true;
}

std::string_view TProjectReader::Rest() const
{
    // Empty as well when the section claims to run beyond the bytes, so a cut-off section is not
    // handed out in part.
    if (Damaged || position_ >= Next || Next > bytes_.size())
        return {};
    return bytes_.substr(position_, Next - position_);
}

void TProjectReader::Skip(size_t n)
{
    if (!Damaged && (position_ > bytes_.size() || bytes_.size() - position_ < n)) {
        Damaged = true;
        Tolerant = false;
    }
    if (!Damaged)
        position_ += n;
}

void TProjectReader::AddImage(TValue image)
{
    Images = Cons(0, image, Images);
    ++ImageCount;
}

TValue TProjectReader::WordOfCode(uint8_t code)
{
    size_t length = code;
    bool scrambled = code == CodedLength;
    if (code == LongLength)
        length = Word();
    else if (scrambled)
        length = Byte();
    std::string text(length, '\0');
    if (!Block(text.data(), length))
        return Nil;
    if (scrambled)
        for (size_t i = 0; i < length; ++i)
            text[i] = char(uint8_t(text[i]) ^ ScrambleMask(i));
    return MakeWordKeepingPrefix(text);
}

TValue TProjectReader::ImageReference(uint8_t code)
{
    if (code == TemplateShapeCode || code == EmptyImageCode) {
        const TValue image = code == TemplateShapeCode ? Turtle(TurtleTemplate).Shape : EmptyImageOrList();
        return image != Nil ? image : EmptyList;
    }
    const uint16_t index = Word();
    if (Damaged)
        return Nil;
    // Numbers start at 1. Tolerant is left alone here, which lets Object put the empty list in
    // place of a bad reference.
    if (index == 0 || index > ImageCount) {
        Damaged = true;
        return Nil;
    }
    // The newest image is at the front, so image n lies ImageCount - n cells in: with 5 images
    // read, number 2 is reached after three steps.
    TValue cell = Images;
    for (unsigned n = ImageCount; n > index; --n)
        cell = Cell(cell).Rest;
    return Cell(cell).First;
}

// Lists are built newest first and reversed when they close, so that no object refers to a
// newer one; the enclosing partial lists wait on the value stack.
TValue TProjectReader::Object()
{
    LocalRoot partial;
    LocalRoot element;
    std::vector<uint8_t> openBlanks;  // the blanks count of each open list's own cell
    uint8_t pending = 0;
    while (!Damaged) {
        const uint8_t code = Byte();
        if (Damaged)
            break;
        bool isElement = false;
        if (code <= MaxShortLength || code == LongLength || code == CodedLength) {
            element = WordOfCode(code);
            isElement = !Damaged;
        } else if (code == TemplateShapeCode || code == EmptyImageCode ||
                   (code >= FirstImageCode && code <= LastImageCode) || code == HighImageCode) {
            element = ImageReference(code);
            if (Damaged && Tolerant) {
                Damaged = false;
                element = EmptyList;
            }
            isElement = !Damaged;
        } else if (code == ListStartCode) {
            if (openBlanks.size() >= MaxObjectDepth) {
                Damaged = true;
                Tolerant = false;
                break;
            }
            PushValue(partial);
            // Blanks read before a list belong to the cell that will hold it, not to its first
            // element. They wait here until the list closes, and the count starts again at 0
            // inside.
            openBlanks.push_back(pending);
            pending = 0;
            partial = Nil;
        } else if (code == ListEndCode) {
            if (openBlanks.empty()) {
                Damaged = true;
                break;
            }
            element = partial == Nil ? EmptyList : ReverseOnto(partial, Nil);
            partial = PopValue();
            const uint8_t blanks = openBlanks.back();
            openBlanks.pop_back();
            if (openBlanks.empty())
                return element;
            partial = Cons(blanks, element, partial);
        } else if (code == BlanksCode) {
            pending = Byte();
        } else if (code == NothingCode && openBlanks.empty()) {
            // Inside an open list this code adds no element and reading goes on.
            return EmptyList;
        }
        if (isElement) {
            if (openBlanks.empty())
                return element;
            partial = Cons(pending, element, partial);
            pending = 0;
        }
    }
    // After damage, one partial list per open list is still on the value stack and has to come off
    // to leave it balanced.
    for (size_t n = 0; n < openBlanks.size(); ++n)
        PopValue();
    return Nil;
}

}  // namespace kestrando
