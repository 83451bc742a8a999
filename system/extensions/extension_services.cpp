/*
 * Serves the calls that extension modules make back into the interpreter. Most services take a
 * record whose Operation field selects the work; the inputs are read from the record and the
 * results written back into it. Each service runs inside AtServiceBoundary, which stops a
 * CatchFrame from unwinding through the module and notes it in RecoveryJumpHeld. The small
 * converters at the top translate between the interface's plain types and the interpreter's own,
 * and two further services enter and test primitive names.
 */
#include "system/extensions/extension_services.h"

#include <QCoreApplication>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "editor/memory_window.h"
#include "graphics/turtle_list.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/base/fatal_error_messages.h"
#include "interpreter/base/fatal_errors.h"
#include "interpreter/errors/error_context.h"
#include "interpreter/errors/error_templates.h"
#include "interpreter/evaluator/error_report.h"
#include "interpreter/evaluator/evaluator.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/regions.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/io/text_io.h"
#include "interpreter/values/number_arithmetic.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/word_tree.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/primitive_names.h"
#include "interpreter/vocabulary/primitive_table.h"
#include "interpreter/vocabulary/truth_words.h"
#include "interpreter/workspace/workspace.h"
#include "system/extensions/extension_hooks.h"
#include "texts/error_texts.h"
#include "windows/logo_windows.h"

namespace kestrando {

// Set when a service has caught a CatchFrame. The module then carries on as after a normal return,
// so the flag is the sole trace of the jump until the module's export is done.
bool RecoveryJumpHeld = false;
TExtensionHooks ExtensionHooks;

namespace {

constexpr int InterfaceVersion = KESTRANDO_EXTENSION_VERSION;
// Longest text, in bytes, that LogoSetErrorText keeps.
constexpr size_t ExtensionErrorTextLimit = 80;

// Runs a service; a recovery jump is held until the module's export returns.
template <typename Work> void AtServiceBoundary(Work work)
{
    try {
        // Only CatchFrame is caught; other exceptions still pass out of the service.
        work();
    } catch (const CatchFrame&) {
        RecoveryJumpHeld = true;
    }
}

std::string FromCounted(const unsigned char* text)
{
    // The first byte is the length, so the text may hold zero bytes and needs no terminator.
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

void ToCounted(std::string_view text, LogoString& counted)
{
    // One length byte limits the text to 255 bytes; a longer one loses its tail without notice.
    const size_t n = std::min<size_t>(text.size(), 255);
    counted[0] = static_cast<unsigned char>(n);
    std::memcpy(counted + 1, text.data(), n);
}

TNumberBuffer ToNumber(const LogoNumber& n)
{
    TNumberBuffer number;
    number.Kind = n.Kind;
    // The value is copied as raw bytes. Here and in FromNumber the size is that of the
    // destination, so the two Value arrays must stay equally long.
    std::memcpy(number.Value, n.Value, sizeof number.Value);
    return number;
}

LogoNumber FromNumber(const TNumberBuffer& number)
{
    LogoNumber n{};
    n.Kind = number.Kind;
    std::memcpy(n.Value, number.Value, sizeof n.Value);
    return n;
}

std::vector<std::string> NameLines(const LogoNameLine* lines, uint16_t lineCount)
{
    std::vector<std::string> strings;
    // Only the low byte of lineCount is used, so 258 (0x0102) reads 2 lines. A null array gives no
    // lines at all, and each name is cut to NameStringLimit.
    for (unsigned i = 0; lines && i < (lineCount & 0xFFu); ++i)
        strings.push_back(FromCounted(lines[i]).substr(0, NameStringLimit));
    return strings;
}

std::vector<TPrimitiveInfo> Attributes(const LogoPrimitiveInfo* attributes, uint16_t count)
{
    // The attributes are copied as one block, so the interface's struct and the interpreter's must
    // keep the same layout. This check catches a change of size, but not a swap of fields.
    static_assert(sizeof(LogoPrimitiveInfo) == sizeof(TPrimitiveInfo));
    // A null pointer gives an empty list whatever the count says.
    std::vector<TPrimitiveInfo> infos(attributes ? count : 0);
    if (!infos.empty())
        std::memcpy(infos.data(), attributes, infos.size() * sizeof(TPrimitiveInfo));
    return infos;
}

}  // namespace

LogoValue CallPrimitiveService(uint16_t code, uint8_t inputs)
{
    // Stays Nil when the primitive ends in a jump, so the module still gets a defined value back.
    TValue result = Nil;
    AtServiceBoundary([&] { result = DispatchPrimitive(code, inputs); });
    return result;
}

// Looks up and changes words, symbols and variables for a module. The result goes into the field
// that suits the operation: a value, a boolean or a counted text. An operation that gives no
// result, or an unknown one, leaves the result fields as the module set them.
void SymbolService(LogoSymbolRecord* r)
{
    AtServiceBoundary([r] {
        switch (r->Operation) {
        case LogoSymbolOfWord:
            r->ResultValue = SymbolOfWord(r->Value);
            break;
        case LogoInternSymbolOfWord:
            r->ResultValue = InternSymbolOfWord(r->Value);
            break;
        case LogoFindWord:
            r->ResultValue = FindWord(FromCounted(r->Name));
            break;
        case LogoFindWordC:
            // A null name gives Nil instead of being passed on to the lookup.
            r->ResultValue = r->ZeroName ? FindWordC(r->ZeroName) : Nil;
            break;
        case LogoInternWord:
            r->ResultValue = InternWord(FromCounted(r->Name));
            break;
        case LogoSetVariable:
            r->ResultValue = SetVariable(r->Value, FromCounted(r->Name));
            break;
        case LogoEraseAll:
            EraseAll(true);
            break;
        case LogoIsWorkspaceEmpty:
            r->ResultBoolean = IsWorkspaceEmpty();
            break;
        case LogoSymbolOfCode:
            r->ResultValue = SymbolOfCode(r->Code, r->Language);
            break;
        case LogoIsKeyword:
            r->ResultBoolean = IsKeyword(r->Value, r->Code);
            break;
        case LogoPrimitiveNameOfCode:
            // The name is copied into the record, so the module holds no pointer into the name
            // tables.
            ToCounted(PrimitiveNameOfCode(r->Code, r->Language), r->ResultText);
            break;
        case LogoRefreshMemoryWindow:
            RefreshMemoryWindow();
            break;
        default:
            break;
        }
    });
}

// Gives a module the heap: roots, the value stack, evaluation frames and the making of objects. A
// module that keeps a value across a call that may clean the heap has to register its variable
// with LogoProtect, and undo that later with LogoUnprotect.
void HeapService(LogoHeapRecord* r)
{
    AtServiceBoundary([r] {
        switch (r->Operation) {
        case LogoInternalError:
            // No break follows: if this call came back, control would run on into the protect
            // case. The same holds for FatalStartupError below, which stands before the push case.
            InternalError(r->Number);
        case LogoProtect:
            // The variable itself is registered, not its present value, so it must stay in place
            // until it is unprotected.
            if (r->Variable)
                Protect(*r->Variable);
            break;
        case LogoUnprotect:
            // Cannot take off more roots than there are: a request for 5 with 3 registered removes
            // 3. Roots of the interpreter count too, so a module must ask for exactly as many as
            // it added.
            Unprotect(std::min<unsigned>(r->Number, ProtectCount));
            break;
        case LogoFatalError:
            FatalStartupError();
        case LogoPushValue:
            PushValue(r->Value);
            break;
        case LogoPopValue:
            r->Result = PopValue();
            break;
        case LogoPeekValue:
            r->Result = PeekValue(r->Number);
            break;
        case LogoPushFrame:
            PushFrame(r->Number, r->Byte, r->Wanted, r->Taken, r->Value);
            break;
        case LogoPopFrame:
            PopFrame();
            break;
        case LogoPushFullFrame:
            // Unlike LogoPushFrame, this one takes the saved evaluator state from the record as
            // well, so the module has to fill those fields first.
            PushFullFrame(r->Number, r->Byte, r->Wanted, r->Taken, r->Value, r->Second, r->Third, r->SavedStack,
                          r->Counter, r->Index, r->SavedPreviousClass, r->SavedCode, r->SavedClass, r->SavedInputs,
                          r->SavedItem);
            break;
        case LogoBigClean:
            BigClean();
            break;
        case LogoMakeSavedBinding:
            r->Result = MakeSavedBinding(r->Byte, r->Value, r->Second, r->Third);
            break;
        case LogoCons:
            r->Result = Cons(r->Byte, r->Value, r->Second);
            break;
        case LogoMakeAtom:
            r->Result = MakeAtom(r->Byte, r->Number);
            break;
        case LogoMakePrefixedWord:
            r->Result = MakePrefixedWord(r->Byte, r->Number, r->Value);
            break;
        case LogoMakeTurtle:
            r->Result = MakeTurtle();
            break;
        case LogoMakeImageHolder:
            r->Result = MakeImageHolder(r->Bitmaps[0], r->Bitmaps[1]);
            break;
        case LogoMakeSymbol:
            r->Result = MakeSymbol();
            break;
        default:
            break;
        }
    });
}

// Offers comparison, cutting and conversion of words and numbers. Words come in as values in A and
// B, counted strings in TextA and TextB, and raw buffers with a separate length.
void WordService(LogoWordRecord* r)
{
    AtServiceBoundary([r] {
        // Brings a comparison down to its sign, so that modules can rely on -1, 0 and 1: a result
        // of -7 becomes -1 and 12 becomes 1.
        const auto compared = [r](int c) { r->ResultComparison = static_cast<int16_t>(c < 0 ? -1 : c > 0 ? 1 : 0); };
        switch (r->Operation) {
        case LogoFoldCase:
            r->ResultFolded = FoldCase(r->Character);
            break;
        case LogoCompareWordsExact:
            compared(CompareWordsExact(r->A, r->B));
            break;
        case LogoCompareWords:
            compared(CompareWords(r->A, r->B));
            break;
        case LogoCompareWordTexts:
            compared(CompareWordTexts(r->A, r->B));
            break;
        case LogoCompareStringToWord:
            compared(CompareStringToWord(FromCounted(r->TextA), r->B));
            break;
        case LogoCompareWordToString:
            compared(CompareWordToString(r->A, FromCounted(r->TextB)));
            break;
        case LogoCompareStrings:
            compared(CompareStrings(FromCounted(r->TextA), FromCounted(r->TextB)));
            break;
        case LogoCompareBuffers:
            // Number is the length of BufferA and Argument2 that of BufferB. A null buffer counts
            // as empty whatever its length field says.
            compared(CompareBuffers(std::string_view(r->BufferA ? r->BufferA : "", r->BufferA ? r->Number : 0),
                                    std::string_view(r->BufferB ? r->BufferB : "", r->BufferB ? r->Argument2 : 0)));
            break;
        case LogoSubWord:
            r->ResultValue = SubWord(r->A, r->Number, r->Argument2, r->Argument3 != 0);
            break;
        case LogoFirstChar:
            r->ResultCharacter = FirstChar(r->A);
            break;
        case LogoWordButFirst:
            r->ResultValue = WordButFirst(r->A);
            break;
        case LogoWordHead:
            r->ResultValue = WordHead(r->A, r->Argument2);
            break;
        case LogoWordLength:
            r->ResultLength = WordLength(r->A);
            break;
        case LogoGetString:
            ToCounted(getstring(r->A), r->ResultText);
            break;
        case LogoMakeWord:
            // The length of BufferA comes from Argument2 here, not from Number as in
            // LogoCompareBuffers.
            r->ResultValue = MakeWord(std::string_view(r->BufferA ? r->BufferA : "", r->BufferA ? r->Argument2 : 0));
            break;
        case LogoWordToNumber: {
            TNumberBuffer number;
            r->ResultBoolean = WordToNumber(r->A, number);
            // Filled in whether or not the word was a number, so a module has to look at
            // ResultBoolean first.
            r->ResultNumber = FromNumber(number);
            break;
        }
        case LogoNumberToAtom:
            r->ResultValue = NumberToAtom(ToNumber(r->NumberArgument));
            break;
        case LogoBooleanWord:
            r->ResultValue = TruthWord(r->Character != 0);
            break;
        case LogoWordToBoolean: {
            bool truth = false;
            // True only for a word that reads as a truth value and is true. The false word and a
            // word that is no truth value both give false, so this cannot serve as a test for
            // truth words.
            r->ResultBoolean = ReadTruthWord(r->A, truth) && truth;
            break;
        }
        case LogoIsBinaryAtom:
            r->ResultBoolean = IsBinaryAtom(r->A);
            break;
        case LogoNumberToLongint:
            r->ResultInteger = NumberToLongint(ToNumber(r->NumberArgument));
            break;
        case LogoFormatNumber:
            ToCounted(FormatNumber(r->A, r->Character != 0), r->ResultText);
            break;
        default:
            break;
        }
    });
}

// Reaches the evaluator, the windows, the error state and the message loop. Several operations
// hand out addresses of the interpreter's live variables, so what a module writes there takes
// effect at once.
void RunService(LogoRunRecord* r)
{
    AtServiceBoundary([r] {
        switch (r->Operation) {
        case LogoOpStack:
            r->ResultFrame = OpStack;
            break;
        case LogoDataSegment:
            r->Result16 = 0;
            break;
        case LogoMainWindowObject:
        case LogoMainWindowHandle:
            r->ResultWindow = MainAppWindow();
            break;
        case LogoMemoryWindowHandle:
            // Converted to QWidget first, as the handle loses its type and LogoDisableWindows
            // casts a window handle back to exactly that type.
            r->ResultWindow = static_cast<QWidget*>(MemoryWindowPtr);
            break;
        case LogoGetErrorCode:
            r->Result16 = ErrorCode;
            break;
        case LogoSetError:
            // Code and datum are set together, so that a new error does not go out with the datum
            // of an older one.
            ErrorCode = r->Code;
            ErrorDatum = r->Value;
            break;
        case LogoReadMemory: {
            // At most 4 bytes are moved in one call. With a Count of 2, two bytes are read and the
            // rest of ResultBytes is zero; a null address gives zeros throughout.
            const size_t n = std::min<size_t>(r->Count, 4);
            std::memset(r->ResultBytes, 0, sizeof r->ResultBytes);
            if (r->Address)
                std::memcpy(r->ResultBytes, r->Address, n);
            break;
        }
        case LogoWriteMemory:
            if (r->Address)
                std::memcpy(r->Address, r->Bytes, std::min<size_t>(r->Count, 4));
            break;
        case LogoDisableWindows: {
            // The list is made on the heap and belongs to the module until it comes back through
            // LogoEnableWindows. Without that call the windows stay disabled and the list is never
            // freed.
            auto* list = new DisabledWindowList(DisableAppWindows(static_cast<QWidget*>(r->Window)));
            r->ResultWindowList = list;
            break;
        }
        case LogoEnableWindows:
            // Null is ignored. The list is deleted after use, so the module must pass each one
            // back once and then forget the pointer.
            if (auto* list = static_cast<DisabledWindowList*>(r->WindowList)) {
                EnableAppWindows(*list);
                delete list;
            }
            break;
        case LogoInterfaceVersion:
            r->Result16 = InterfaceVersion;
            break;
        case LogoPumpMessages:
            // Without an installed pump, as when the shell has not set the hooks, Qt's own event
            // processing does the work.
            if (ExtensionHooks.PumpMessages)
                ExtensionHooks.PumpMessages();
            else
                QCoreApplication::processEvents();
            break;
        case LogoApplicationObject:
            r->ResultPointer = ExtensionHooks.Application;
            break;
        case LogoGetFailedPrimitive:
            // The answer goes into Code, the field that LogoSetFailedPrimitive reads, so a module
            // can save and restore the value with one record.
            r->Code = FailedPrimitive;
            break;
        case LogoSetFailedPrimitive:
            FailedPrimitive = r->Code;
            break;
        case LogoRunList: {
            // Each nested evaluation holds its caller's stacks as roots, of which there are few.
            if (ValueStackRootCount >= StackRootLimit || OpStackRootCount >= StackRootLimit) {
                // At the limit the list is not run at all. The module finds the failure in
                // ErrorCode, the same place where an error of a list that did run would be.
                ErrorCode = OutOfMemoryError;
                ErrorDatum = Nil;
                break;
            }
            // The record is not known to the heap, so the list is held in a root of its own while
            // it runs.
            LocalRoot list = r->Value;
            // A Mode of 0 asks for a fresh evaluation; another value is passed on unchanged.
            RunList(list, r->Mode == 0 ? NewEvaluation : r->Mode);
            break;
        }
        case LogoTurtleListAddress:
            r->ResultPointer = &TurtleList;
            break;
        case LogoFirstToldTurtleAddress:
            r->ResultPointer = &FirstToldTurtle;
            break;
        case LogoTurtleTemplateAddress:
            r->ResultPointer = &TurtleTemplate;
            break;
        case LogoWordTreeRootAddress:
            r->ResultPointer = &WordTreeRoot;
            break;
        case LogoErrorCodeAddress:
            // Through this address a module can test for errors without a service call for each
            // test.
            r->ResultPointer = &ErrorCode;
            break;
        case LogoVersionText:
            r->ResultPointer = GetVersionText();
            break;
        case LogoNameTableLetter:
            r->Result16 = static_cast<uint16_t>(GetNameTableLetter());
            break;
        case LogoReportError:
            ReportErrorToTarget(r->Mode, r->Window, r->Code, r->Kind, r->HelpTopic);
            break;
        case LogoLookupErrorMessage: {
            TErrorText texts;
            LookupErrorMessage(texts, r->Code);
            r->ErrorTemplate = texts.Template;
            r->ErrorDetail = texts.Detail;
            break;
        }
        case LogoGetErrorTitle:
            r->ErrorTemplate = GetErrorTitle(r->Kind);
            break;
        case LogoSetErrorText:
            // A null text clears the stored one, and a longer text is cut to the limit. The copy
            // lets the module reuse its buffer straight away.
            ExtensionErrorText = std::string(r->Text ? r->Text : "").substr(0, ExtensionErrorTextLimit);
            break;
        default:
            break;
        }
    });
}

void AddNamesService(const LogoNameLine* lines, uint16_t lineCount, uint8_t language,
                     const LogoPrimitiveInfo* attributes, uint16_t attributeCount)
{
    AtServiceBoundary([&] {
        const std::vector<TPrimitiveInfo> infos = Attributes(attributes, attributeCount);
        // Language 0 enters the names as English; another number means the second language.
        AddPrimitiveNames(NameLines(lines, lineCount), language == 0 ? EnglishLanguage : SecondLanguage, infos);
    });
}

uint8_t TestNamesService(const LogoNameLine* lines, uint16_t lineCount, const LogoPrimitiveInfo* attributes,
                         uint16_t attributeCount)
{
    bool free = true;
    AtServiceBoundary([&] {
        const std::vector<TPrimitiveInfo> infos = Attributes(attributes, attributeCount);
        // Only tests the names and enters none, which lets TestSecondLanguage ask the modules
        // before AddSecondLanguageNames is used.
        free = SecondLanguageNamesFree(NameLines(lines, lineCount), infos);
    });
    return free ? 1 : 0;
}

}  // namespace kestrando
