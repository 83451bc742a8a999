/*
 * Runs Logo source text through the reader and evaluator, and writes the workspace back as such
 * text. LoadSourceFile opens a source, publishes it in SourceFile and the loading flags, lets
 * RunSourceLines work until the end or an error, and then clears that state. WriteSourceFile goes
 * the other way: it points the editor output channel at a file sink, calls the listing routines
 * and puts the channel back. Both use a temporary file for the clipboard and report failure
 * through ErrorCode.
 */
#include "interpreter/io/source_loading.h"

#include <memory>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/base/frame_codes.h"
#include "interpreter/errors/error_context.h"
#include "interpreter/evaluator/evaluator.h"
#include "interpreter/heap/catch_frame.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/io/clipboard_bridge.h"
#include "interpreter/io/folders.h"
#include "interpreter/io/text_files.h"
#include "interpreter/output/output_channels.h"
#include "interpreter/reader/reader.h"
#include "interpreter/reader/reader_input.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/word_tree.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/file_dispatch.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/workspace/procedure_definition.h"
#include "interpreter/workspace/procedure_listing.h"
#include "interpreter/workspace/property_lists.h"
#include "interpreter/workspace/workspace.h"
#include "native/file_access.h"

namespace kestrando {

std::string LoadFileName;
std::string ImageFileName;
bool WorkspaceModified = false;
TSourceLoadHooks SourceLoadHooks;

namespace {

// Without a runState hook the state counts as 1, which neither echoes definitions nor drops errors
// in LoadSourceFile.
int RunState() { return ReaderHost().runState ? ReaderHost().runState() : 1; }

// A load typed at the prompt echoes its definitions; one inside a procedure
// does not.
bool LoadTypedAtPrompt()
{
    // The walk follows Next from OpStack, and the first procedure or bottom frame met decides.
    // With neither on the chain the answer is false.
    for (TValue frame = OpStack; frame != Nil; frame = Frame(frame).Next) {
        const uint16_t code = Frame(frame).Code;
        if (code == ProcedureFrame)
            return false;
        if (code == BottomFrame)
            return true;
    }
    return false;
}

// The first word of a line names the keyword TO or END: its code, else 0.
uint16_t KeywordOfLine(TValue line)
{
    // Lines that are empty, or begin with a list, an array or a word without a symbol, give 0 and
    // are run as ordinary instructions.
    if (line == Nil || IsEmptyList(line))
        return 0;
    const TValue first = Cell(line).First;
    if (!IsWord(first) || IsArray(first))
        return 0;
    const TValue symbol = SymbolOfWord(first);
    if (symbol == Nil)
        return 0;
    const uint16_t code = Symbol(symbol).Code;
    return code == CodeOf(TPrimitiveCode::To) || code == CodeOf(TPrimitiveCode::End) ? code : 0;
}

// Reads and handles one line per turn. The test stands at the end, so one line is read even from
// an empty source, and a definition still open keeps the loop going after the source has ended.
void RunSourceLines()
{
    do {
        // Armed anew for each line. A CatchFrame thrown while the line is read or run lands in the
        // handler below, which recovers and ends the load.
        CatchFrameArming arming;
        try {
            LocalRoot line = ReadAndParseLine();
            if (ErrorCode != 0)
                break;
            switch (KeywordOfLine(line)) {
            case CodeOf(TPrimitiveCode::To):
                // Rest leaves out the word TO. Clearing line afterwards keeps the RunList call
                // below from running the title line as an instruction.
                DefineFromSource(Cell(line).Rest, 0);
                line = Nil;
                break;
            case CodeOf(TPrimitiveCode::End):
                // An END that belongs to a definition does not come this way; one found here has
                // no TO before it and stops the load.
                ErrorCode = EndOutsideDefinition;
                SetErrorMessage(getstring(Cell(line).First));
                break;
            default:
                break;
            }
            if (ErrorCode != 0)
                break;
            if (line != Nil && !IsEmptyList(line))
                RunList(line, NewEvaluation);
        } catch (const CatchFrame&) {
            arming.Recover();
            break;
        }
    } while (((LoadingSource && !SourceAtEnd) || DefiningFromSource) && ErrorCode == 0);
}

// c:\logo\x.lgo gives c:\logo. A name without a backslash, or with its only one at the start,
// gives an empty string.
std::string FolderOfName(const std::string& name)
{
    const auto slash = name.rfind('\\');
    return slash == std::string::npos || slash == 0 ? std::string() : name.substr(0, slash);
}

// A buried item is left out unless ShowBuried is set.
bool Visible(const TSymbol& s, uint8_t buriedFlag) { return !(s.Flags & buriedFlag) || ShowBuried != 0; }

// The pairs of a property list last first, so that the pprop instructions
// written from it build the list again in its order.
TValue ReversedPairs(TValue list)
{
    // Both lists are held in roots because Cons allocates while they are in use.
    LocalRoot source(list);
    LocalRoot reversed;
    for (; source != Nil && Cell(source).First != Nil && Cell(source).Rest != Nil;
         source = Cell(Cell(source).Rest).Rest) {
        const TValue value = Cell(Cell(source).Rest).First;
        // The value goes on before the key, so the key ends up in front: a 1 b 2 becomes b 2 a 1.
        // A key without a value ends the loop and is left out.
        reversed = Cons(0, value, reversed);
        const TValue key = Cell(source).First;
        reversed = Cons(0, key, reversed);
    }
    return reversed;
}

void WritePropertyList(TValue name)
{
    const TValue symbol = SymbolOfWord(name);
    // Without a symbol or properties there is nothing to reverse, so the name goes to the printer
    // as it is.
    if (symbol == Nil || Symbol(symbol).PropertyList == Nil) {
        PrintPropertiesByName(name);
        return;
    }
    LocalRoot pairs = ReversedPairs(Symbol(symbol).PropertyList);
    PrintPropertiesOfWord(Symbol(symbol).Name, pairs);
}

// Three walks over the word tree put all procedures first, then variables, then property lists.
// Secret procedures are skipped even when ShowBuried is set.
void WriteWorkspace()
{
    WordTreeWalk(WordTreeRoot, [](TValue symbol) {
        const TSymbol& s = Symbol(symbol);
        if (s.Procedure != Nil && !(s.Flags & SymbolSecret) && Visible(s, SymbolProcedureBuried))
            PrintProcedureText(symbol);
    });
    WordTreeWalk(WordTreeRoot, [](TValue symbol) {
        const TSymbol& s = Symbol(symbol);
        if (s.Value != Nil && Visible(s, SymbolVariableBuried))
            PrintVariable(symbol);
    });
    WordTreeWalk(WordTreeRoot, [](TValue symbol) {
        const TSymbol& s = Symbol(symbol);
        if (s.PropertyList != Nil && Visible(s, SymbolPropertiesBuried))
            WritePropertyList(symbol);
    });
}

void WriteItem(TValue item)
{
    // Anything that is not a plain word with text is passed over without an error.
    if (!IsWord(item) || IsArray(item) || !HasWordText(item))
        return;
    const uint8_t first = FirstChar(item);
    if (first != ':' && first != '"') {
        PrintProcedureText(item);
        return;
    }
    // The first character picks the kind and is then cut off: :size writes the variable size,
    // "size the property list of size, and size alone the procedure.
    LocalRoot name = WordButFirst(item);
    if (first == ':')
        PrintVariable(name);
    else
        WritePropertyList(name);
}

// The items named by count inputs on the value stack, in input order.
void WriteNamedItems(uint8_t count)
{
    // PeekValue counts from the top, where the last input lies, so counting down gives input
    // order. The values stay on the stack; SaveOrAppend removes them.
    for (int n = count - 1; n >= 0 && ErrorCode == 0; --n) {
        LocalRoot input = PeekValue(static_cast<unsigned>(n));
        if (IsList(input)) {
            for (LocalRoot cell(input); cell != Nil && Cell(cell).First != Nil && ErrorCode == 0;
                 cell = Cell(cell).Rest)
                WriteItem(Cell(cell).First);
        } else {
            WriteItem(input);
        }
    }
}

// A namedCount of 0 writes the whole workspace; otherwise the top namedCount values of the stack
// name the items. Returns true only when writing and closing succeeded without an error.
bool WriteSourceFile(std::string_view given, bool append, uint8_t namedCount)
{
    std::string name(given);
    const bool clipboard = ResolveFileName(name, ProjectFolder, ".lgo", ImageTempPrefix, 0);
    if (ErrorCode != 0)
        return false;
    // CreateClipboard makes a temporary file of its own, so the one named by ResolveFileName is
    // not needed.
    if (clipboard)
        EraseFileByName(name);
    std::unique_ptr<TTextFileSink> sink =
        clipboard ? TTextFileSink::CreateClipboard() : TTextFileSink::Create(name, append);
    if (!sink) {
        SetError(CannotWriteFile, MakeWord(given));
        return false;
    }
    // The listing routines print to the current channel, so these settings are saved, redirected
    // to the sink and restored before it is closed.
    TTextSink* const editorFile = EditorTextFile;
    const uint8_t channel = OutputChannel;
    const uint16_t width = PrintWidth;
    EditorTextFile = sink.get();
    OutputChannel = DestinationEditor;
    PrintWidth = 0;
    ListingMode = FullListing;
    if (namedCount == 0)
        WriteWorkspace();
    else
        WriteNamedItems(namedCount);
    EditorTextFile = editorFile;
    OutputChannel = channel;
    PrintWidth = width;
    // Close can fail even after good writes, since buffered text may reach the disk only then. An
    // error raised while listing is kept and not replaced.
    if (!sink->Close()) {
        if (ErrorCode == 0) {
            SetError(CannotWriteFile, MakeWord(given));
        }
        return false;
    }
    return ErrorCode == 0;
}

TValue load(uint16_t, uint8_t)
{
    LocalRoot name = PopValue();
    if (!CheckNonEmptyWord(name))
        LoadSourceFile(getstring(name));
    return Nil;
}

TValue SaveOrAppend(uint16_t code, uint8_t count)
{
    // A uint8_t cannot exceed 255, so only a count of 0 fails, and then no input is left on the
    // stack.
    if (CheckInputCount(count, 1, 255))
        return Nil;
    // The file name is the first input and lies deepest. With three inputs it is at depth 2 and
    // the items at 1 and 0; with one, no items remain and the whole workspace is saved.
    LocalRoot name = PeekValue(count - 1u);
    if (!CheckNonEmptyWord(name))
        WriteSourceFile(getstring(name), code == CodeOf(TPrimitiveCode::Append), static_cast<uint8_t>(count - 1));
    for (unsigned n = 0; n < count; ++n)
        PopValue();
    return Nil;
}

}  // namespace

void LoadSourceFile(std::string_view given)
{
    // The loading state is global and holds one source, so a load instruction inside a loaded file
    // is refused before anything changes.
    if (LoadingSource) {
        ErrorCode = LoadWhileLoading;
        return;
    }
    std::string name(given);
    const bool clipboard = ResolveFileName(name, ProjectFolder, ".lgo", ImageTempPrefix, LgwClipboardFormat);
    // An unreadable file is not reported yet: the error is cleared, and the attempt to open it
    // below decides and names the file.
    if (ErrorCode == CannotReadFile) {
        SetError(0, Nil);
    }
    if (ErrorCode != 0)
        return;
    std::unique_ptr<TTextFileSource> source =
        clipboard ? TTextFileSource::OpenClipboard() : TTextFileSource::Open(name);
    if (!source) {
        // The temporary file belongs to this function, so it must also go on this early return.
        // The error then shows the pseudo name and not the temporary one.
        if (clipboard)
            EraseFileByName(name);
        SetError(CannotReadFile, MakeWord(clipboard ? ClipboardPseudoName() : name));
        return;
    }

    // Saved for the clipboard case only; after a file these globals keep naming the file loaded
    // last.
    const std::string savedLoadPath = LoadPath;
    const std::string savedLoadFileName = LoadFileName;
    const std::string savedImageFileName = ImageFileName;
    // Set before the first line runs, so that loadpath in the loaded text already gives the folder
    // of this file.
    LoadPath = FolderOfName(name);
    // SourceFile borrows the pointer that source owns, so it has to be cleared before this
    // function returns.
    SourceFile = source.get();
    LoadingSource = true;
    SourceAtEnd = false;
    DefiningFromSource = false;
    LoadFileName = name;
    ImageFileName = name;
    // For the clipboard the temporary name is kept unchanged as the image file, which stays in
    // place until the lines have run.
    if (!clipboard && !ImageFileName.empty())
        ImageFileName.back() = 'w';
    WorkspaceModified = true;
    if (!clipboard && RunState() != 0 && SourceLoadHooks.UpdateCaption)
        SourceLoadHooks.UpdateCaption();
    EchoDefinitions = RunState() == 2 && LoadTypedAtPrompt() ? 1 : 0;

    RunSourceLines();

    source->Close();
    SourceFile = nullptr;
    DefiningFromSource = false;
    LoadingSource = false;
    SourceAtEnd = false;
    EchoDefinitions = 0;
    // In run state 0 an error of the loaded lines ends the load but is not passed on to the
    // caller.
    if (RunState() == 0) {
        SetError(0, Nil);
    }
    RefreshMemoryWindow();
    // The temporary file goes away, so the globals must not keep its name and return to the load
    // before.
    if (clipboard) {
        EraseFileByName(name);
        LoadPath = savedLoadPath;
        LoadFileName = savedLoadFileName;
        ImageFileName = savedImageFileName;
    }
}

bool SaveSourceFile(std::string_view name, bool append) { return WriteSourceFile(name, append, 0); }

void InstallSourceFilePrimitives()
{
    static constexpr TFileRow Rows[] = {
        {TPrimitiveCode::Load, load},
        {TPrimitiveCode::Save, SaveOrAppend},
        {TPrimitiveCode::Append, SaveOrAppend},
    };
    SetFileHandlers(Rows);
}

}  // namespace kestrando
