/*
 * Loads a project's bytes into the workspace. LoadProject completes the name, LoadProjectFile
 * reads the file, LoadProjectBytes keeps the names and errors, ReadProject handles the header and
 * settings, and ReadSections hands each wanted section to its reader. Damage is a flag on the
 * shared TProjectReader: a strict load fails on it, a tolerant one clears it at set points and
 * goes on. A merge leaves the title, icon, buttons and remembered names of the current project
 * alone. The image table is read ahead of the sections that refer to it by number.
 */
#include "files/project/project_reader.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "files/project/project_format.h"
#include "files/project/project_icon.h"
#include "files/project/project_image_table.h"
#include "files/project/project_section_reader.h"
#include "files/project/project_settings.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/evaluator/error_report.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/system/button_panel_geometry.h"
#include "interpreter/values/change_bits.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/sub_items.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/file_dispatch.h"
#include "interpreter/workspace/logo_options.h"
#include "interpreter/workspace/procedure_definition.h"
#include "interpreter/workspace/property_lists.h"
#include "interpreter/workspace/workspace.h"
#include "native/file_access.h"
#include "native/file_names.h"

namespace kestrando {

// Set once a load that is not a merge has succeeded, whereas LastProjectName is set before reading
// and so survives a failure.
std::string ProjectFileName;
std::string LastProjectName;
uint16_t LoadedSectionsMask = 0;
std::string ProjectTitle;
std::string ProjectInfo2;
std::string ProjectInfo3;
bool TakeSecretProcedures = true;
const TValue* ProjectEmptyImage = nullptr;
TProjectTurtleHooks ProjectTurtleHooks;
TProjectPageHooks ProjectPageHooks;
TProjectImageHooks ProjectImageHooks;
TProjectButtonHooks ProjectButtonHooks;

namespace {

// Bits 0 to 10, one for each tag up to HighestProjectTag.
constexpr uint16_t EveryTag = 0x7FF;
// The sections that may refer to images of the image table.
constexpr uint16_t ImageUsers = TagBit(TProjectTag::Turtles) | TagBit(TProjectTag::Procedure) |
                                TagBit(TProjectTag::Variable) | TagBit(TProjectTag::PropertyList) |
                                TagBit(TProjectTag::Buttons) | TagBit(TProjectTag::Image);

void InvalidateTurtleCache()
{
    if (ProjectTurtleHooks.RedrawAll)
        ProjectTurtleHooks.RedrawAll();
}

// Sets the symbol's buried flag of a kind as wanted and tells the memory window.
void MarkBuried(TValue symbol, uint8_t flag, uint16_t changed, uint16_t fresh, bool buried, bool secret)
{
    TSymbol& s = Symbol(symbol);
    // A secret procedure goes on even when its buried flag is already right, since it still has to
    // be marked secret.
    if (bool(s.Flags & flag) == buried && !secret)
        return;
    if (buried)
        s.Flags |= flag;
    else
        s.Flags &= uint8_t(~flag);
    if (secret) {
        if (ShowBuried || !buried) {
            // With both bits set they are cleared together; otherwise just the changed bit is
            // added.
            if ((s.ChangeBits & (changed | fresh)) == (changed | fresh))
                s.ChangeBits &= uint16_t(~(changed | fresh));
            else
                s.ChangeBits |= changed;
        }
        s.Flags |= SymbolSecret;
    } else if (ShowBuried) {
        // While buried items are shown, a new flag alone alters no change bits of the symbol.
        WorkspaceChangedMore = 1;
    } else if (buried) {
        // A symbol with both bits set keeps just the changed bit when it is buried; the branch
        // below sets both when it is dug up.
        if ((s.ChangeBits & (changed | fresh)) == (changed | fresh))
            s.ChangeBits &= uint16_t(~fresh);
        else
            s.ChangeBits |= changed;
    } else {
        s.ChangeBits |= changed | fresh;
    }
    WorkspaceChanged = 1;
}

void StoreProperties(const std::string& name, TValue list)
{
    if (!IsList(list))
        return;
    LocalRoot rest;
    // The list alternates property and value. An odd last property is ignored: [a 1 b] stores a
    // alone. The cells are rooted because PutProperty may allocate, and the first error ends the
    // loop.
    for (LocalRoot cell = list; cell != Nil && Cell(cell).First != Nil && ErrorCode == 0;) {
        rest = Cell(cell).Rest;
        if (rest == Nil)
            return;
        PutProperty(name, Cell(cell).First, Cell(rest).First);
        cell = Cell(rest).Rest;
    }
}

// A procedure, variable or property-list section.
void ReadItem(TProjectReader& reader, TProjectTag tag, uint8_t mode)
{
    const uint8_t flags = reader.Byte();
    const bool procedure = tag == TProjectTag::Procedure;
    // For procedures bit 0 is buried, bit 1 secret and bit 2 redefines a primitive, so 5 means
    // buried and redefining. For the other kinds any nonzero byte means buried.
    bool buried = procedure ? (flags & 1) != 0 : flags != 0;
    const bool secret = procedure && (flags & 2) && TakeSecretProcedures;
    const bool redefines = procedure && (flags & 4);
    if (mode & ProjectBury)
        buried = true;
    if (reader.Tolerant)
        reader.Damaged = false;
    std::string name;
    reader.Text(name, false);
    // The object is not attempted after a damaged name, since the reader's position would mean
    // nothing.
    LocalRoot value = reader.Damaged ? Nil : reader.Object();
    if (reader.Damaged)
        return;
    if (name.empty()) {
        reader.Damaged = true;
        return;
    }
    if (procedure) {
        // The permission to redefine primitives is widened for this one definition and then put
        // back, so it does not leak to later procedures.
        const uint8_t saved = PrimitivesRedefinable;
        if (redefines)
            PrimitivesRedefinable = 1;
        DefineProcedure(name, value);
        PrimitivesRedefinable = saved;
    } else if (tag == TProjectTag::Variable) {
        SetVariable(NilToEmptyList(value), name);
    } else {
        StoreProperties(name, value);
    }
    // The error is left standing for ReadSections, which reports it and goes on with the next
    // section.
    if (ErrorCode != 0)
        return;
    const TValue symbol = FindWord(name);
    if (symbol == Nil)
        return;
    if (procedure)
        MarkBuried(symbol, SymbolProcedureBuried, ProcedureChanged, ProcedureNew, buried, secret);
    else if (tag == TProjectTag::Variable)
        MarkBuried(symbol, SymbolVariableBuried, ValueChanged, ValueNew, buried, false);
    else
        MarkBuried(symbol, SymbolPropertiesBuried, PropertiesChanged, PropertiesNew, buried, false);
}

void ReadTurtles(TProjectReader& reader)
{
    const uint16_t count = reader.Word();
    LocalRoot turtle;
    LocalRoot shape;
    for (unsigned n = 0; n < count && !reader.Damaged; ++n) {
        turtle = MakeTurtle();
        // The record waits in a local buffer until the shape has been read, and the turtle is
        // filled in one go afterwards.
        uint8_t record[TurtleRecordSize] = {};
        reader.Block(record, sizeof record);
        const uint8_t code = reader.Byte();
        if (reader.Damaged)
            break;
        shape = code == NothingCode ? Nil : reader.ImageReference(code);
        if (reader.Tolerant)
            reader.Damaged = false;
        TTurtle& t = Turtle(turtle);
        std::memcpy(&t.Name, record, sizeof record);
        // This check comes after the tolerant reset, so an invalid record ends the loop even in a
        // tolerant load.
        if (!TurtleRecordValid(t))
            reader.Damaged = true;
        if (reader.Damaged)
            break;
        t.Shape = shape;
        t.LabelCharset = TrueTypeCharSet;
        if (ProjectTurtleHooks.Insert)
            ProjectTurtleHooks.Insert(turtle);
        // Errors from inserting one turtle are dropped so that the next can be read.
        SetError(0, Nil);
    }
    std::string name;
    // Extensions follow all records and are matched to turtles by name; one whose turtle is not
    // found is read past.
    while (reader.InSection()) {
        reader.Text(name, false);
        const uint16_t length = reader.Word();
        uint8_t fields[TurtleExtensionSize] = {};
        // The stored length may differ from the 29 bytes known here. Of 40 bytes, 29 are taken and
        // 11 skipped; of 10, just those replace the turtle's values and the rest stay.
        const size_t taken = std::min<size_t>(length, sizeof fields);
        reader.Block(fields, taken);
        reader.Skip(length - taken);
        if (reader.Damaged)
            return;
        turtle = ProjectTurtleHooks.Find ? ProjectTurtleHooks.Find(name) : Nil;
        if (turtle == Nil)
            continue;
        // The fields are tried out on a copy, so an invalid extension leaves the live turtle
        // unchanged.
        TTurtle copy = Turtle(turtle);
        std::memcpy(&copy.LabelFlags, fields, taken);
        if (!TurtleExtensionValid(copy)) {
            reader.Damaged = true;
            return;
        }
        // Window mode 2 is valid in a file but is loaded as 1.
        if (copy.WindowMode == 2)
            copy.WindowMode = 1;
        // Without a hook to draw it the box is removed, which is also why RedrawBox can be called
        // below without another test.
        if (copy.BoxKind != 0 && !ProjectTurtleHooks.RedrawBox) {
            copy.BoxKind = copy.BoxColumns = copy.BoxRows = copy.BoxBackground = 0;
            copy.BoxOffset = 0;
        }
        std::memcpy(&Turtle(turtle).LabelFlags, &copy.LabelFlags, TurtleExtensionSize);
        if (copy.BoxKind != 0)
            ProjectTurtleHooks.RedrawBox(turtle);
    }
}

// Strings missing from the section stay empty, because ReadProject has cleared all three before.
void ReadInformation(TProjectReader& reader)
{
    reader.Text(ProjectTitle, false);
    if (reader.InSection())
        reader.Text(ProjectInfo2, false);
    if (ProjectInfo2.size() > ReadShortTextLimit)
        ProjectInfo2.resize(ReadShortTextLimit);
    if (reader.InSection())
        reader.Text(ProjectInfo3, false);
}

// The range test comes first, as an unknown tag could otherwise shift by more bits than the type
// has.
bool Takes(uint16_t mask, uint8_t tag) { return tag <= HighestProjectTag && (mask & (1u << tag)); }

// The load after the header: false when damage remains.
// The buttons by setbuttons and the place by setbuttonssize, errors passed over; show is the
// panel's show flag.
void ReadButtons(TProjectReader& reader, bool& show)
{
    const uint8_t flag = reader.Byte();
    LocalRoot value = reader.Damaged ? Nil : reader.Object();
    if (reader.Damaged)
        return;
    show = flag != 0;
    // Without the Shown hook the section is still parsed, so damage is noticed, but nothing is
    // applied.
    const bool apply = ProjectButtonHooks.Shown != nullptr;
    if (apply) {
        PushValue(NilToEmptyList(value));
        DispatchFilePrimitives(CodeOf(TPrimitiveCode::SetButtons), 1);
        SetError(0, Nil);
    }
    // The place is optional; a section may end after the button list.
    if (!reader.InSection())
        return;
    value = reader.Object();
    if (reader.Damaged || !apply)
        return;
    setbuttonssize(NilToEmptyList(value));
    SetError(0, Nil);
}

// The icon becomes the project's and the main window's; an icon that cannot be read is damage.
void ReadIcon(TProjectReader& reader)
{
    const std::string_view payload = reader.Rest();
    const auto icon = ReadIconSection(payload);
    if (!icon) {
        reader.Damaged = true;
        return;
    }
    // The raw payload is kept, so that IconToWrite can save the same bytes again.
    ProjectIcon = payload;
    if (ProjectIconHooks.Show)
        ProjectIconHooks.Show(&*icon);
}

// The image-table sections from the one at offset on; an image that cannot be read ends the
// table, so that the numbers of those before it stay right.
void ReadImageTable(TProjectReader& reader, uint32_t offset)
{
    // NextSection goes on from Next, so setting it jumps to the table.
    reader.Next = offset;
    uint8_t tag = 0;
    while (!reader.Damaged && reader.NextSection(tag) && tag == uint8_t(TProjectTag::Image))
        ReadImageSection(reader);
}

bool ReadSections(TProjectReader& reader, uint8_t mode, uint16_t mask, uint32_t imageTable)
{
    const bool own = !(mode & ProjectMerge);
    uint8_t tag = 0;
    reader.NextSection(tag);
    // These sections may stand ahead of the rest, in any order. Title and icon are taken just for
    // a project loaded as its own, while a picture is taken in a merge too if the mask has it.
    while (!reader.Damaged && (tag == uint8_t(TProjectTag::Information) || tag == uint8_t(TProjectTag::Picture) ||
                               tag == uint8_t(TProjectTag::Icon))) {
        if (Takes(mask, tag) && own && tag == uint8_t(TProjectTag::Information))
            ReadInformation(reader);
        if (Takes(mask, tag) && own && tag == uint8_t(TProjectTag::Icon))
            ReadIcon(reader);
        if (Takes(mask, tag) && tag == uint8_t(TProjectTag::Picture) && ProjectPageHooks.Read &&
            !ProjectPageHooks.Read(reader.Rest()))
            reader.Damaged = true;
        reader.NextSection(tag);
    }
    // The header at Current has been entered but its section not handled. Going back to it after
    // the image table makes the loop below meet that section again.
    const uint32_t resume = reader.Current;
    if (imageTable != 0 && (mask & ImageUsers) && !reader.Damaged)
        ReadImageTable(reader, imageTable);
    reader.Next = resume;
    bool showButtons = false;
    while (reader.NextSection(tag) && tag != uint8_t(TProjectTag::End)) {
        // Relies on the tag order: Procedure, Variable and PropertyList are neighbours, 5 to 7.
        if (Takes(mask, tag) && tag >= uint8_t(TProjectTag::Procedure) && tag <= uint8_t(TProjectTag::PropertyList))
            ReadItem(reader, TProjectTag(tag), mode);
        else if (Takes(mask, tag) && tag == uint8_t(TProjectTag::Turtles))
            ReadTurtles(reader);
        else if (Takes(mask, tag) && own && tag == uint8_t(TProjectTag::Buttons))
            ReadButtons(reader, showButtons);
        // One bad item is reported and cleared, so the sections after it still load.
        if (ErrorCode != 0) {
            ReportErrorInMainWindow(0, 0, 0);
            SetError(0, Nil);
        }
    }
    InvalidateTurtleCache();
    // The panel is shown last, when the procedures and variables of the project are in place.
    if (showButtons && !reader.Damaged && ProjectButtonHooks.Shown)
        DispatchFilePrimitives(CodeOf(TPrimitiveCode::ShowButtons), 0);
    if (reader.Tolerant)
        reader.Damaged = false;
    return !reader.Damaged;
}

bool ReadProject(std::string_view bytes, uint8_t mode, uint16_t mask)
{
    TProjectReader reader(bytes, (mode & ProjectTolerant) != 0);
    uint8_t tag = 0;
    if (!reader.NextSection(tag) || tag != uint8_t(TProjectTag::Header))
        reader.Damaged = true;
    uint16_t fileMask = reader.Word();
    reader.Word();
    // A tolerant load with an unreadable start assumes that every kind of section may be present.
    if (reader.Damaged && reader.Tolerant) {
        fileMask = EveryTag;
        reader.Damaged = false;
    }
    // A mask of 0 asks for what the file itself declares.
    if (mask == 0)
        mask = fileMask;
    if (!(mode & ProjectMerge))
        LoadedSectionsMask = mask;
    TProjectSettings settings{};
    reader.Block(&settings, sizeof settings);
    if (reader.Damaged && !reader.Tolerant)
        return false;
    const bool settingsValid = !reader.Damaged && ProjectSettingsValid(settings);
    if (!settingsValid && !reader.Tolerant)
        return false;
    if ((mode & ProjectSettings) && settingsValid) {
        const TSettingsResult applied = ApplyProjectSettings(settings);
        // Refused settings stop a tolerant load as well; damaged ones stop just a strict load.
        if (applied == TSettingsResult::Refused || (applied == TSettingsResult::Damaged && !reader.Tolerant))
            return false;
    }
    reader.Damaged = false;
    uint32_t imageTable = reader.Long();
    if (reader.Damaged) {
        if (!reader.Tolerant)
            return false;
        reader.Damaged = false;
        // Offset 0 stands for no image table, so a tolerant load goes on without images.
        imageTable = 0;
    }
    // Done after the header has passed, so a file rejected there leaves the previous title and
    // icon.
    if (!(mode & ProjectMerge)) {
        ProjectTitle.clear();
        ProjectInfo2.clear();
        ProjectInfo3.clear();
        ForgetProjectIcon();
    }
    return ReadSections(reader, mode, mask, imageTable);
}

}  // namespace

TValue EmptyImageOrList() { return ProjectEmptyImage && *ProjectEmptyImage != Nil ? *ProjectEmptyImage : EmptyList; }

void InitProjectReader()
{
    ProjectTitle.clear();
    ProjectInfo2.clear();
    ProjectInfo3.clear();
    LastProjectName.clear();
}

// LastProjectName is kept, so LoadProject with an empty name can still load that project again.
void ForgetLoadedProject()
{
    ProjectFileName.clear();
    ProjectTitle.clear();
    ProjectInfo2.clear();
    ProjectInfo3.clear();
    LoadedSectionsMask = 0;
    ForgetProjectIcon();
}

void NormaliseProjectName(std::string& name)
{
    // Looks at whichever of dot and backslash comes last: a.b\game gets the extension, while
    // game.txt and a bare trailing dot stay as they are.
    const size_t at = name.find_last_of(".\\");
    if (at == std::string::npos || name[at] == '\\')
        name += ".lgp";
}

void LoadProjectBytes(std::string_view bytes, const std::string& name, uint8_t mode, uint16_t mask)
{
    const bool own = !(mode & ProjectMerge);
    if (own)
        LastProjectName = name;
    // Empty input skips the reader and counts as loaded. After a failure, an error already set is
    // kept in favour of the general one.
    if (!bytes.empty() && !ReadProject(bytes, mode, mask)) {
        if (ErrorCode == 0)
            SetError(CannotReadFile, MakeWord(name));
        return;
    }
    if (own)
        ProjectFileName = name;
}

// The two names differ for the clipboard: file is what gets read, name is what errors mention and
// what is remembered.
void LoadProjectFile(const std::string& file, const std::string& name, uint8_t mode, uint16_t mask)
{
    const auto bytes = ReadWholeFile(file);
    if (!bytes) {
        SetError(CannotReadFile, MakeWord(name));
        return;
    }
    LoadProjectBytes(*bytes, name, mode, mask);
}

void LoadProject(std::string name, uint8_t mode, uint16_t mask)
{
    if (name.empty())
        name = LastProjectName;
    NormaliseProjectName(name);
    LoadProjectFile(name, name, mode, mask);
}

}  // namespace kestrando
