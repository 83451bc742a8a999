/*
 * Builds the bytes of a project from the workspace, the turtles, the button panel and the page
 * picture. Each section starts with the offset of the next one, written as zero and patched once
 * the section is complete. Procedures, variables, property lists, turtles and buttons go to a
 * second writer first, because only writing them shows which images are needed; the image table is
 * then written to the main writer and the second one appended after it. The mask of sections
 * gathers along the way and is patched into the header last. NumberedPictures is separate: it
 * takes the pictures that follow the end section of existing project bytes and moves their offsets
 * to a new place.
 */
#include "files/project/project_writer.h"

#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "files/project/project_format.h"
#include "files/project/project_icon.h"
#include "files/project/project_image_table.h"
#include "files/project/project_reader.h"
#include "files/project/project_section_reader.h"
#include "files/project/project_settings.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/system/button_panel_geometry.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_format.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/word_tree.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/file_dispatch.h"
#include "interpreter/workspace/logo_options.h"

namespace kestrando {

namespace {

// Numbers are written with a period whatever the user's separator.
class TPeriodSeparator {
public:
    TPeriodSeparator() : saved_(DecimalSeparator) { DecimalSeparator = '.'; }
    // Restoring in the destructor covers the early returns of ProjectBytes too, so a failed save
    // does not leave the user with a period.
    ~TPeriodSeparator() { DecimalSeparator = saved_; }

private:
    char saved_;
};

std::string WordText(TValue word)
{
    std::string text;
    TCharCursor cursor(word);
    uint8_t c = 0;
    while (NextChar(cursor, c))
        text += char(c);
    return text;
}

bool IsWordObject(TValue v)
{
    // The tag is read without a nil test, so callers rule out nil first.
    switch (TagOf(v)) {
    case TTag::Atom:
        return Atom(v).Kind < ArrayKind;
    case TTag::PrefixedWord:
    case TTag::Symbol:
        return true;
    default:
        return false;
    }
}

// The template's shape, the empty image, and images of phases when their bitmaps can be written.
bool IsImage(TValue v)
{
    if (v == Nil || TagOf(v) != TTag::Atom || Atom(v).Kind < ArrayKind)
        return false;
    return v == Turtle(TurtleTemplate).Shape || Atom(v).Kind == ArrayKind ||
           (ProjectImageHooks.WritePhase && IsTableImage(v));
}

// Writing allocates nothing on the heap, so the references stay valid throughout.
class TProjectWriter {
public:
    std::string Bytes;
    // The images the values written refer to, in the order of the image table.
    std::vector<TValue> Images;
    // Where each section's header starts.
    std::vector<size_t> Sections;

    void Byte(uint8_t b) { Bytes += char(b); }
    void Word(uint16_t w)
    {
        Byte(uint8_t(w));
        Byte(uint8_t(w >> 8));
    }
    void Long(uint32_t l)
    {
        Word(uint16_t(l));
        Word(uint16_t(l >> 16));
    }
    void PatchLong(size_t at, uint32_t l)
    {
        // Low byte first, the same order as Long, so a patched field reads back like one written
        // directly.
        for (int i = 0; i < 4; ++i)
            Bytes[at + size_t(i)] = char(uint8_t(l >> (8 * i)));
    }

    size_t BeginSection(TProjectTag tag)
    {
        const size_t at = Bytes.size();
        Sections.push_back(at);
        Long(0);
        Byte(uint8_t(tag));
        return at;
    }
    // The end of this section is the start of the next header. Values written in between must not
    // call EndSection for another start, or the chain of offsets breaks.
    void EndSection(size_t at) { PatchLong(at, uint32_t(Bytes.size())); }

    // The sections of another writer after these, their next offsets moved with them.
    void Append(const TProjectWriter& other)
    {
        const size_t base = Bytes.size();
        Bytes += other.Bytes;
        for (const size_t at : other.Sections) {
            uint32_t next = 0;
            // Reads the old offset back from its highest byte down. With 1000 bytes already here,
            // a section whose next offset was 40 now points to 1040.
            for (int i = 3; i >= 0; --i)
                next = next << 8 | uint8_t(Bytes[base + at + size_t(i)]);
            PatchLong(base + at, uint32_t(next + base));
            Sections.push_back(base + at);
        }
    }

    // The code of an image: the template's shape, the empty image or the number of its entry in
    // the image table. False when the table is full.
    bool Image(TValue image)
    {
        if (image == Turtle(TurtleTemplate).Shape) {
            Byte(TemplateShapeCode);
            return true;
        }
        if (!IsTableImage(image)) {
            Byte(EmptyImageCode);
            return true;
        }
        // A new image takes the next number, starting at 1, and one met before keeps its own, so
        // an image shared by several values is stored once. The number must match its place in
        // Images, since the table is written in that order.
        const auto [entry, added] = imageNumbers_.try_emplace(image, Images.size() + 1);
        if (added)
            Images.push_back(image);
        if (entry->second > 0xFFFF)
            return false;
        Byte(FirstImageCode);
        Word(uint16_t(entry->second));
        return true;
    }

    // Strings keep at most 255 characters; words up to 65535.
    void Text(std::string_view text, bool word)
    {
        const size_t limit = word ? 0xFFFF : 0xFF;
        if (text.size() > limit)
            text = text.substr(0, limit);
        // The coded form has a single length byte, so a word of more than 255 characters is
        // written plainly even when CodedSave is set.
        if (CodedSave && text.size() <= 0xFF) {
            Byte(CodedLength);
            Byte(uint8_t(text.size()));
            for (size_t i = 0; i < text.size(); ++i)
                Byte(uint8_t(text[i]) ^ ScrambleMask(i));
            return;
        }
        if (text.size() <= MaxShortLength) {
            Byte(uint8_t(text.size()));
        } else {
            Byte(LongLength);
            // A word of 300 characters gets the long code, then the length bytes 44 and 1, then
            // its characters.
            Word(uint16_t(text.size()));
        }
        Bytes += text;
    }

    // Arrays other than images have no form here and are written as nothing.
    bool Object(TValue value)
    {
        // An explicit stack takes the place of recursion, so deep nesting does not use up the
        // program's own stack. For the list [a [b]] the output is list start, a, list start, b,
        // list end, list end.
        std::vector<TValue> open;  // the next cell of each open list
        TValue v = value;
        for (;;) {
            if (v != Nil && TagOf(v) == TTag::ListCell) {
                // TProjectReader::Object refuses lists at the same depth, so whatever passes here
                // can be read back.
                if (open.size() >= MaxObjectDepth)
                    return false;
                Byte(ListStartCode);
                // Nil stands for an empty list, which makes the loop below close it at once.
                open.push_back(IsEmptyList(v) ? Nil : v);
            } else if (v != Nil && IsWordObject(v)) {
                Text(WordText(v), true);
            } else if (IsImage(v)) {
                if (!Image(v))
                    return false;
            } else if (open.empty()) {
                Byte(NothingCode);
            }
            // The next element: the first item of a pending cell, else close finished lists.
            for (;;) {
                if (open.empty())
                    return true;
                TValue& cell = open.back();
                // A cell without a first item ends the list just as nil does.
                if (cell == Nil || Cell(cell).First == Nil) {
                    Byte(ListEndCode);
                    open.pop_back();
                    continue;
                }
                const TListCell& item = Cell(cell);
                if (item.Blanks != 0) {
                    Byte(BlanksCode);
                    Byte(item.Blanks);
                }
                v = item.First;
                // Moved on before v is written: if v is a list, the next round pushes onto open,
                // which may move its storage and leave this reference dangling.
                cell = item.Rest;
                break;
            }
        }
    }

private:
    std::unordered_map<TValue, size_t> imageNumbers_;
};

struct TItemKind {
    TProjectTag Tag;
    // Reads the slot by value: the symbol record is packed.
    TValue (*Slot)(const TSymbol& s);
    uint8_t BuriedFlag;
};

// Also the order in which the sections are written: all procedures, then all variables, then all
// property lists.
constexpr TItemKind ItemKinds[] = {
    {TProjectTag::Procedure, [](const TSymbol& s) -> TValue { return s.Procedure; }, SymbolProcedureBuried},
    {TProjectTag::Variable, [](const TSymbol& s) -> TValue { return s.Value; }, SymbolVariableBuried},
    {TProjectTag::PropertyList, [](const TSymbol& s) -> TValue { return s.PropertyList; }, SymbolPropertiesBuried},
};

uint8_t ItemFlags(const TSymbol& s, const TItemKind& kind, bool bury)
{
    const bool buried = bury || (s.Flags & kind.BuriedFlag) != 0;
    if (kind.Tag != TProjectTag::Procedure)
        return buried ? 1 : 0;
    // The secret and code bits exist for procedures only. A buried secret procedure whose Code is
    // 0 gets 1 + 2 = 3.
    return uint8_t((buried ? 1 : 0) | ((s.Flags & SymbolSecret) ? 2 : 0) | (s.Code != 0 ? 4 : 0));
}

bool WriteItem(TProjectWriter& writer, TValue symbol, const TItemKind& kind, bool bury)
{
    const TSymbol& s = Symbol(symbol);
    const TValue value = kind.Slot(s);
    // Decided before the section begins, so a slot that is empty or holds an array without a
    // written form leaves no trace in the file.
    if (value == Nil || (TagOf(value) == TTag::Atom && !IsWordObject(value) && !IsImage(value)))
        return true;
    const size_t at = writer.BeginSection(kind.Tag);
    writer.Byte(ItemFlags(s, kind, bury));
    writer.Text(WordText(symbol), false);
    if (!writer.Object(value))
        return false;
    writer.EndSection(at);
    return true;
}

// A box turtle's shape is drawn again when it loads; a shape whose bitmaps cannot be written
// becomes the template's.
bool WriteShape(TProjectWriter& writer, const TTurtle& turtle)
{
    const TValue shape = turtle.Shape;
    if (shape == Nil) {
        writer.Byte(NothingCode);
        return true;
    }
    if (turtle.BoxKind != 0 || (IsTableImage(shape) && !ProjectImageHooks.WritePhase)) {
        writer.Byte(TemplateShapeCode);
        return true;
    }
    return writer.Image(shape);
}

bool WriteTurtles(TProjectWriter& writer)
{
    std::vector<TValue> turtles;
    for (TValue t = TurtleList; t != Nil; t = Turtle(t).Next)
        turtles.push_back(t);
    const size_t at = writer.BeginSection(TProjectTag::Turtles);
    writer.Word(uint16_t(turtles.size()));
    // Two passes over the same turtles: first every fixed record with its shape, then every name
    // with its extension. The order must stay the same as the count written above and the loop
    // below expect.
    for (const TValue t : turtles) {
        // Copies memory straight from the turtle, starting at Name, so the order and size of the
        // fields from there on are part of the file format.
        writer.Bytes.append(reinterpret_cast<const char*>(&Turtle(t).Name), TurtleRecordSize);
        if (!WriteShape(writer, Turtle(t)))
            return false;
    }
    for (const TValue t : turtles) {
        const TTurtle& turtle = Turtle(t);
        writer.Text(std::string_view(turtle.Name.Chars, turtle.Name.Length), false);
        // The size goes before the extension, so its length can be known from the file itself.
        writer.Word(uint16_t(TurtleExtensionSize));
        writer.Bytes.append(reinterpret_cast<const char*>(&turtle.LabelFlags), TurtleExtensionSize);
    }
    writer.EndSection(at);
    return true;
}

// The panel's buttons as buttons gives them and, when it was placed, its place as buttonssize
// gives it; made before writing starts, which allocates nothing.
struct TPanelLists {
    LocalRoot Buttons;
    LocalRoot Geometry;
};

void ReadPanelLists(TPanelLists& lists)
{
    lists.Buttons = DispatchFilePrimitives(CodeOf(TPrimitiveCode::Buttons), 0);
    if (ProjectButtonHooks.GeometrySet && ProjectButtonHooks.GeometrySet())
        lists.Geometry = buttonssize();
    // Clears an error left by reading the panel, so that it is not taken for a failure of the
    // save.
    SetError(0, Nil);
}

bool WriteButtons(TProjectWriter& writer, const TPanelLists& lists)
{
    const size_t at = writer.BeginSection(TProjectTag::Buttons);
    // Called without a test: ProjectBytes comes here only when the Shown hook is set.
    writer.Byte(ProjectButtonHooks.Shown() ? 1 : 0);
    if (!writer.Object(NilToEmptyList(lists.Buttons)) || (lists.Geometry != Nil && !writer.Object(lists.Geometry)))
        return false;
    writer.EndSection(at);
    return true;
}

}  // namespace

// Gives no value when a list is nested too deeply, the image table is full or an image cannot be
// written; a page that cannot be made only leaves its picture out.
std::optional<std::string> ProjectBytes(const TProjectContent& content)
{
    const bool panel = (content.Sections & TagBit(TProjectTag::Buttons)) && ProjectButtonHooks.Shown;
    TPanelLists panelLists;
    if (panel)
        ReadPanelLists(panelLists);
    // Taken before the separator is switched to a period, or the project would record the period
    // in place of the user's choice.
    const TProjectSettings settings = CurrentProjectSettings();
    const TPeriodSeparator period;
    TProjectWriter writer;
    uint16_t mask = TagBit(TProjectTag::Header);
    const size_t header = writer.BeginSection(TProjectTag::Header);
    // These two words are placeholders that the mask fills at the end.
    writer.Word(0);
    writer.Word(0);
    writer.Bytes.append(reinterpret_cast<const char*>(&settings), sizeof settings);
    writer.Long(0);
    writer.EndSection(header);

    const auto wanted = [&content](TProjectTag tag) { return (content.Sections & TagBit(tag)) != 0; };
    // The page as a BMP, made at most once for the icon and the picture section; empty when it
    // cannot be made.
    std::optional<std::string> pageBmp;
    const auto page = [&pageBmp]() -> std::string_view {
        if (!pageBmp) {
            pageBmp.emplace();
            if (!ProjectPageHooks.Write || !ProjectPageHooks.Write(*pageBmp))
                pageBmp->clear();
        }
        return *pageBmp;
    };
    if (const std::string icon = wanted(TProjectTag::Icon) ? IconToWrite(page) : std::string(); !icon.empty()) {
        mask |= TagBit(TProjectTag::Icon);
        const size_t at = writer.BeginSection(TProjectTag::Icon);
        writer.Bytes += icon;
        writer.EndSection(at);
    }

    if (wanted(TProjectTag::Information)) {
        mask |= TagBit(TProjectTag::Information);
        const size_t at = writer.BeginSection(TProjectTag::Information);
        writer.Text(ProjectTitle, false);
        writer.Text(ProjectInfo2, false);
        writer.Text(ProjectInfo3, false);
        writer.EndSection(at);
    }

    // The bit is set only when there is a page to write, so the mask does not announce a missing
    // section.
    if (wanted(TProjectTag::Picture) && !page().empty()) {
        mask |= TagBit(TProjectTag::Picture);
        const size_t at = writer.BeginSection(TProjectTag::Picture);
        writer.Bytes += page();
        writer.EndSection(at);
    }

    // The sections that refer to images go to a writer of their own, so that the image table
    // can come first.
    TProjectWriter items;
    // A copy, because with Everything the walk adds the symbols of the whole word tree to those
    // named by the caller.
    std::vector<TValue> symbols = content.Symbols;
    if (content.Everything)
        WordTreeWalk(WordTreeRoot, [&symbols](TValue symbol) { symbols.push_back(symbol); });
    for (const TItemKind& kind : ItemKinds) {
        if (!wanted(kind.Tag))
            continue;
        // Items without a value write nothing, so growth of the bytes is what shows that this kind
        // is present.
        const size_t before = items.Bytes.size();
        for (const TValue symbol : symbols)
            if (!WriteItem(items, symbol, kind, content.Bury))
                return std::nullopt;
        if (items.Bytes.size() != before)
            mask |= TagBit(kind.Tag);
    }
    if (content.Everything && wanted(TProjectTag::Turtles) && TurtleList != Nil) {
        mask |= TagBit(TProjectTag::Turtles);
        if (!WriteTurtles(items))
            return std::nullopt;
    }

    if (panel) {
        mask |= TagBit(TProjectTag::Buttons);
        if (!WriteButtons(items, panelLists))
            return std::nullopt;
    }

    if (!items.Images.empty()) {
        mask |= TagBit(TProjectTag::Image);
        // The first image section begins exactly here, so the offset has to be taken before the
        // loop below adds any bytes.
        writer.PatchLong(ImageTableOffsetField, uint32_t(writer.Bytes.size()));
    }
    for (const TValue image : items.Images) {
        const size_t at = writer.BeginSection(TProjectTag::Image);
        if (!WriteImageSection(image, writer.Bytes))
            return std::nullopt;
        writer.EndSection(at);
    }
    writer.Append(items);

    const size_t end = writer.BeginSection(TProjectTag::End);
    writer.EndSection(end);
    // The header section starts at offset 0, so its content begins one section header in. The
    // patch covers four bytes: the mask fills the first word and the second stays 0.
    writer.PatchLong(SectionHeaderSize, mask);
    return std::move(writer.Bytes);
}

}  // namespace kestrando

namespace kestrando {

// Returns the picture sections that come after the end section, ready to be placed at offset start
// of another file. Damage before the end section gives an empty result; damage among the pictures
// keeps those read before it.
std::string NumberedPictures(std::string_view project, size_t start)
{
    TProjectReader reader(project, false);
    uint8_t tag = 0;
    while (reader.NextSection(tag) && tag != uint8_t(TProjectTag::End)) {
    }
    if (reader.Damaged)
        return {};
    const uint32_t first = reader.Current + uint32_t(SectionHeaderSize);
    // Set by hand so that the chain goes on right behind the end section's header.
    reader.Next = first;
    std::string moved;
    while (reader.Next < project.size() && reader.NextSection(tag) && tag == uint8_t(TProjectTag::Picture)) {
        // Moves the offset by the distance between the two places: with first at 1000 and start at
        // 5000, a next offset of 1300 becomes 5300. The result is valid only at start.
        const uint32_t next = uint32_t(reader.Next - first + start);
        moved += {char(next), char(next >> 8), char(next >> 16), char(next >> 24)};
        // Takes the tag and content but not the old four-byte offset, so each section keeps its
        // length.
        moved += project.substr(reader.Current + 4, reader.Next - reader.Current - 4);
    }
    return moved;
}

}  // namespace kestrando
