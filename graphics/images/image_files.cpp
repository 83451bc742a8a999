/*
 * Moves image phases between files, the clipboard, workspace images and the tables used for
 * previews. Reading goes through a TLgwReader that takes the phase count first and then the
 * entries in order, so earlier entries must be read or skipped before later ones. Writing collects
 * the whole file in memory and puts it on disk only in TImageFileWriter::Finish. ImageFileName is
 * the shared current name: the readers replace it with the expanded path, and the writer takes its
 * target from it.
 */
#include "graphics/images/image_files.h"

#include <optional>

#include "graphics/images/phase_bitmaps.h"
#include "graphics/mouse_cursors.h"
#include "graphics/turtle_shape.h"
#include "interpreter/base/error_state.h"
#include "interpreter/errors/error_context.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/regions.h"
#include "interpreter/io/clipboard_bridge.h"
#include "interpreter/io/folders.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/workspace/workspace.h"
#include "native/file_access.h"
#include "native/file_names.h"
#include "platform/bitmap_files.h"
#include "platform/bitmap_operations.h"
#include "platform/graphics_objects.h"
#include "texts/clipboard_name.h"
#include "texts/ui_strings.h"

namespace kestrando {

std::string LgwComment;

namespace {

// The value of the variable that a word names; nil when none.
TValue VariableValue(TValue name)
{
    const TValue symbol = IsWord(name) ? SymbolOfWord(name) : Nil;
    if (symbol == Nil)
        return Nil;
    return Symbol(symbol).Value;
}

constexpr std::string_view ImageExtension = ".lgw";

// An image file open for reading; a temporary copy of the clipboard's data
// is erased when it closes, on every path.
struct TOpenImageFile {
    std::string Name;
    bool Temporary = false;
    TFilePointer File;

    ~TOpenImageFile()
    {
        // The file is closed first, so that the erase does not meet a file still held open here.
        File.reset();
        if (Temporary)
            EraseFileByName(Name);
    }
};

// Opens ImageFileName; false with the error set.
bool OpenImageFile(TOpenImageFile& open, uint16_t clipboardFormat)
{
    open.Name = ImageFileName;
    // This is tested before ResolveFileName, which may replace the pseudo name by the name of a
    // temporary file. Only that replacement marks the file as temporary and lets the destructor
    // erase it.
    const bool clipboard = IsClipboardName(open.Name);
    ResolveFileName(open.Name, ImageFolder, ImageExtension, ImageTempPrefix, clipboardFormat);
    open.Temporary = clipboard && !IsClipboardName(open.Name);
    if (ErrorCode != 0)
        return false;
    // The resolved path is kept for ordinary files; for the clipboard ImageFileName keeps the
    // pseudo name instead of a path that is soon erased.
    if (!clipboard)
        ImageFileName = open.Name;
    open.File = OpenFileForReading(open.Name);
    if (!open.File) {
        ReportFileError(ImageReadError);
        return false;
    }
    return true;
}

// One phase entry at the reader's position; the reader is left at the next
// entry. False (nothing kept) when it cannot be read.
bool ReadPhaseEntry(TByteReader& in, TLgwReader& reader, TPhaseData& phase)
{
    TLgwEntry entry;
    if (!reader.ReadEntry(entry) || !ReadPhaseBitmaps(in, phase, entry.MaskSize))
        return false;
    phase.HotX = entry.HotX;
    phase.HotY = entry.HotY;
    // Ending beyond the entry means the bitmaps ran over its bounds. Stopping short is allowed,
    // and the seek skips the rest. On failure both bitmaps are deleted here, because the caller
    // receives nothing to release.
    if (in.Position() > entry.End() || !in.Seek(entry.End())) {
        DeleteObject(phase.Colour);
        DeleteObject(phase.Mask);
        return false;
    }
    return true;
}

// The entry's bitmaps replaced by its cursor planes: the XOR plane as colour bitmap, the AND
// plane as mask; unchanged when they cannot be made.
bool ToCursorPlanes(TPhasePreview& entry)
{
    const std::optional<TCursorPlaneBitmaps> planes =
        CursorPlaneBitmaps({entry.HotX, entry.HotY, entry.Colour, entry.Mask});
    if (!planes)
        return false;
    // The old handles are overwritten but not deleted. A caller that owns them must save them
    // first.
    entry = {planes->Xor, planes->And, CursorSize, CursorSize, planes->HotX, planes->HotY};
    return true;
}

}  // namespace

TValue ReadImagePhases(unsigned first, unsigned count)
{
    if (count == 0)
        return EmptyImage;
    TOpenImageFile open;
    if (!OpenImageFile(open, LgwClipboardFormat))
        return Nil;
    TFileReader in(open.File.get());
    TLgwReader reader(in);
    uint16_t phases = 0;
    if (!reader.ReadCount(phases)) {
        ReportFileError(ImageReadError);
        return Nil;
    }
    // A file without phases gives the empty image whatever first is, while in any other file a
    // first at or beyond the end is an error.
    if (phases == 0)
        first = 0;
    else if (first >= phases) {
        ReportFileError(PhaseBeyondCount);
        return Nil;
    }
    // A count that is too large is cut to what remains: 10 phases after the first 3 of 5 gives 2.
    // first cannot exceed phases here, so the subtraction does not wrap.
    count = std::min(count, unsigned(phases) - first);
    if (count == 0)
        return EmptyImage;
    if (!reader.SkipEntries(first)) {
        ReportFileError(ImageReadError);
        return Nil;
    }
    TImageBuilder builder;
    for (unsigned k = 0; k < count; ++k) {
        TPhaseData phase;
        if (!ReadPhaseEntry(in, reader, phase)) {
            ReportFileError(ImageReadError);
            return Nil;
        }
        builder.Add(phase);
    }
    return builder.Finish();
}

// Out must be declared before Writer, because members are initialised in that order and Writer is
// built on Out.
struct TImageFileWriter::TState {
    TMemoryWriter Out;
    TLgwWriter Writer{Out};
};

TImageFileWriter::TImageFileWriter() : FState(new TState) { }

TImageFileWriter::~TImageFileWriter() { delete FState; }

bool TImageFileWriter::WriteImagePhases(TValue image)
{
    const unsigned n = PhaseCount(image);
    if (n == 0)
        return true;
    // The beginning of the file is written once, before the first phase; later images are appended
    // to the same memory.
    if (FPhases == 0 && !FState->Writer.Begin())
        return !FailWith(ImageWriteError);
    for (unsigned k = 1; k <= n; ++k) {
        const TPhaseData phase = PhaseData(PhaseOf(image, k));
        int width = 0, height = 0;
        GetBitmapSize(phase.Colour, width, height);
        // Unusable sizes are refused before an entry is begun for them.
        if (width > MaxPhaseSide || height > MaxPhaseSide || width == 0) {
            ReportFileError(ImageWriteError);
            return false;
        }
        if (!FState->Writer.BeginEntry(phase.HotX, phase.HotY, width, height)) {
            ReportFileError(ImageWriteError);
            return false;
        }
        // The returned size goes into the entry when it is ended; 0 means that the bitmaps could
        // not be written.
        const uint64_t colour = WritePhaseBitmaps(FState->Out, phase);
        if (colour == 0 || !FState->Writer.EndEntry(uint32_t(colour))) {
            ReportFileError(ImageWriteError);
            return false;
        }
    }
    FPhases += n;
    // The total so far is written after each image, so the count matches the entries at every
    // successful return. It has 16 bits, which limits one file to 65535 phases over all calls.
    if (FPhases > 0xFFFF || !FState->Writer.WriteCount(uint16_t(FPhases))) {
        ReportFileError(ImageWriteError);
        return false;
    }
    return true;
}

bool TImageFileWriter::Finish(std::string_view comment)
{
    if (FPhases == 0)
        return true;
    // The comment is appended to the same memory as the phases, so no more images may be written
    // after this call.
    if (!comment.empty())
        FState->Writer.WriteComment(comment);
    const std::vector<uint8_t>& bytes = FState->Out.Bytes();
    if (!ReplaceFileWith(ImageFileName, [&](TByteWriter& file) { return WriteHugeBlock(file, bytes); })) {
        ReportFileError(ImageWriteError);
        return false;
    }
    return true;
}

void CopyImageToClipboard(TValue image)
{
    constexpr uint16_t NoTemporaryFileName = 517;
    constexpr size_t MessageLength = 8;
    TImageFileNameKeeper keeper;
    std::string name;
    if (!MakeTempFileName(name, ImageTempPrefix)) {
        ErrorCode = NoTemporaryFileName;
        ErrorDatum = Nil;
        // The text falls back to message 0 when message 143 is empty, and at most its first 8
        // characters are used.
        std::string_view text = MessageString(143);
        if (text.empty())
            text = MessageString(0);
        SetErrorMessage(text.substr(0, MessageLength));
        return;
    }
    // The writer takes its target from ImageFileName, so the temporary name must be there before
    // Finish runs.
    ImageFileName = name;
    TImageFileWriter writer;
    // The clipboard is touched only after every step succeeded. The phase count is tested as well,
    // since Finish also succeeds for an image without phases but makes no file. The temporary file
    // is erased in either case.
    if (writer.WriteImagePhases(image) && writer.Finish(LgwComment) && writer.Phases() != 0)
        FileToClipboard(name, LgwClipboardFormat, true);
    EraseFileByName(name);
}

bool ReadPhaseTable(std::string_view name, TPhaseTable& table, bool asCursors)
{
    table.Count = 0;
    ImageFileName = name;
    ExpandFileName(ImageFileName, ImageFolder, ImageExtension);
    const TFilePointer file = OpenFileForReading(ImageFileName);
    if (!file)
        return false;
    TFileReader in(file.get());
    TLgwReader reader(in);
    uint16_t phases = 0;
    if (!reader.ReadCount(phases) || phases == 0)
        return false;
    // Phases beyond MaxImagePhases are left unread because the table has no room for them. Count
    // grows only after an entry was read completely, so even after a failure the first Count
    // entries hold bitmaps that the caller has to release.
    for (unsigned k = 0; k < std::min<unsigned>(phases, MaxImagePhases); ++k) {
        TPhaseData phase;
        if (!ReadPhaseEntry(in, reader, phase))
            return false;
        table.Entries[table.Count++] = {phase.Colour, phase.Mask, phase.Width, phase.Height, phase.HotX, phase.HotY};
    }
    if (asCursors)
        for (unsigned k = 0; k < table.Count; ++k) {
            TPhasePreview& entry = table.Entries[k];
            // ToCursorPlanes overwrites the handles, so the originals are remembered and deleted
            // once the planes exist. If it fails, this entry and the later ones still hold their
            // original bitmaps.
            const TPhasePreview read = entry;
            if (!ToCursorPlanes(entry))
                return false;
            DeleteObject(read.Colour);
            DeleteObject(read.Mask);
        }
    return true;
}

bool ReadPhaseTableOfName(TValue name, TPhaseTable& table, bool asCursors)
{
    table.Count = 0;
    const TValue image = VariableValue(name);
    if (!IsArray(image))
        return false;
    for (unsigned k = 1; k <= PhaseCount(image); ++k) {
        const TPhaseData phase = PhaseData(PhaseOf(image, k));
        TPhasePreview entry{phase.Colour, phase.Mask, phase.Width, phase.Height, phase.HotX, phase.HotY};
        // Unlike in ReadPhaseTable, the replaced bitmaps are not deleted, as they still belong to
        // the variable's image.
        if (asCursors && !ToCursorPlanes(entry))
            return false;
        table.Entries[table.Count++] = entry;
    }
    return true;
}

bool ReadImagePreview(std::string_view name, TImagePreview& preview, bool phase1)
{
    // Cleared first, so that a failed read does not leave the comment of an earlier file.
    LgwComment.clear();
    preview = {};
    ImageFileName = name;
    ExpandFileName(ImageFileName, ImageFolder, ImageExtension);
    const TFilePointer file = OpenFileForReading(ImageFileName);
    if (!file)
        return false;
    TFileReader in(file.get());
    TLgwReader reader(in);
    uint16_t phases = 0;
    if (!reader.ReadCount(phases) || phases == 0)
        return false;
    // The comment follows the last entry, so every entry not read must be skipped to reach it: of
    // 5 phases, 4 are skipped when phase 1 was read and 5 otherwise.
    unsigned skip = phases;
    if (phase1) {
        TPhaseData phase;
        if (!ReadPhaseEntry(in, reader, phase))
            return false;
        preview.Colour = phase.Colour;
        preview.Mask = phase.Mask;
        preview.Width = phase.Width;
        preview.Height = phase.Height;
        --skip;
    }
    preview.Phases = phases;
    if (!reader.SkipEntries(skip))
        return false;
    LgwComment = reader.ReadComment();
    return true;
}

bool ReadImagePreviewOfName(TValue name, TImagePreview& preview)
{
    preview = {};
    const TValue image = VariableValue(name);
    if (!IsArray(image))
        return false;
    preview.Phases = PhaseCount(image);
    // An image without phases is still a success, with zero handles and sizes.
    if (preview.Phases != 0) {
        const TPhaseData phase = PhaseData(PhaseOf(image, 1));
        preview.Colour = phase.Colour;
        preview.Mask = phase.Mask;
        preview.Width = phase.Width;
        preview.Height = phase.Height;
    }
    return true;
}

}  // namespace kestrando
