/*
 * Gives the primitives their names in two languages and finds names and keywords again by code.
 * The catalogue is packed into strings of code and name, which AddPrimitiveNames unpacks to mark
 * symbols in the word tree. The constant words leave no code on their symbol; their texts are kept
 * in KeywordNames and compared as text, with a cache of their symbols as a shortcut.
 * InitPrimitiveNames must run first, since it builds the strings that SetPrimitiveLanguage later
 * loads when it switches languages.
 */
#include "interpreter/vocabulary/primitive_names.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "native/code_page_tables.h"

#include <utility>

#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/values/change_bits.h"
#include "interpreter/values/word_tree.h"
#include "interpreter/values/words.h"

namespace kestrando {

TPrimitiveNameTable PrimitiveNameTable;
uint8_t NameLanguage = 0;
// The outer index is 0 for English and 1 for the second language. The inner one is the code minus
// that of False, except SpareKeywordSlot, which holds an earlier second-language name of codearea.
std::array<std::array<std::string, 5>, 2> KeywordNames;
std::string KeywordTo;
std::string KeywordEnd;
TValue ToplevelWord = Nil;
uint16_t LastAddedCode = 0;
TPrimitiveNameHooks PrimitiveNameHooks;

namespace {

constexpr std::string_view BannerUtf8 = "Kestrando für Windows    Version @\r\nWillkommen bei Kestrando!\r\n";
static_assert(IsCodePageUtf8(BannerUtf8));

// The catalogue's names and the banner are checked at compile time.
std::string ToCodePage(std::string_view utf8) { return Utf8ToCodePage(utf8); }

bool IsKeywordCode(uint16_t code)
{
    return code >= CodeOf(TPrimitiveCode::False) && code <= CodeOf(TPrimitiveCode::CodeArea);
}

std::string KeywordText(std::string_view name) { return std::string(name.substr(0, KeywordTextLimit)); }

// Unpacks what BuildNameStrings packs: a code, the name, then a blank. A zero byte announces a
// code from 256 on, so the bytes 0 and 18 give 274. The code bytes are removed before the blank is
// searched for, so a code byte of 32 is not mistaken for a separator. The names passed to visit
// are views into the strings.
template <typename Visit> void ForEachEntry(std::span<const std::string> strings, Visit visit)
{
    for (const std::string& line : strings) {
        std::string_view rest = line;
        while (!rest.empty()) {
            uint16_t code = static_cast<uint8_t>(rest[0]);
            rest.remove_prefix(1);
            if (code == 0) {
                if (rest.empty())
                    break;
                code = 256 + static_cast<uint8_t>(rest[0]);
                rest.remove_prefix(1);
            }
            std::size_t blank = rest.find(' ');
            visit(code, rest.substr(0, blank));
            rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
        }
    }
}

void Tell(void (*hook)())
{
    if (hook)
        hook();
}

// The symbol of a name in the tree, or nil.
TValue FindName(std::string_view name) { return name.empty() ? Nil : WordTreeFindString(WordTreeRoot, name); }

struct TLanguageMarks {
    bool SecondLanguage;
    bool Synonym;
};

TLanguageMarks MarksOf(uint8_t flags) { return {(flags & SymbolSecondLanguage) != 0, (flags & SymbolSynonym) != 0}; }

// The symbol that carries the code and fits the selector best.
TValue BestSymbolOfCode(uint16_t code, uint8_t selector)
{
    // A match in both language and synonym mark wins at once. Otherwise language outranks the
    // synonym mark: if a second-language synonym is wanted, a second-language main name beats an
    // English synonym, which in turn beats an English main name.
    const TLanguageMarks wanted{(selector & SelectSecondLanguage) != 0, (selector & SelectSynonym) != 0};
    TValue best = Nil;
    TLanguageMarks bestMarks{};
    bool exact = false;
    WordTreeWalk(WordTreeRoot, [&](TValue symbol) {
        // The walk is not stopped after an exact match; the remaining symbols are merely skipped.
        if (exact || Symbol(symbol).Code != code)
            return;
        TLanguageMarks marks = MarksOf(Symbol(symbol).Flags);
        bool language = marks.SecondLanguage == wanted.SecondLanguage;
        bool synonym = marks.Synonym == wanted.Synonym;
        bool bestLanguage = bestMarks.SecondLanguage == wanted.SecondLanguage;
        bool bestSynonym = bestMarks.Synonym == wanted.Synonym;
        if (language && synonym) {
            best = symbol;
            exact = true;
        } else if (best == Nil || (language && !bestLanguage) ||
                   (synonym && !bestSynonym && (language || !bestLanguage))) {
            best = symbol;
            bestMarks = marks;
        }
    });
    return best;
}

// The keyword symbols found last, by slot and by whether the second language's name was asked
// for. They hold while the tree, the case rule, the language and the keyword texts stay as they
// were: symbols never move.
struct TKeywordSymbols {
    struct TEntry {
        bool Known = false;
        TValue Symbol = Nil;
    };
    bool Valid = false;
    uint32_t TreeChanges = 0;
    uint8_t CaseRule = 0;
    uint8_t Language = 0;
    std::array<std::array<TEntry, 2>, 5> Entries{};
    // Whether the name of the false keyword's symbol reads as true: -1 until asked.
    int8_t FalseNameReadsTrue = -1;
};
TKeywordSymbols KeywordSymbols;

TValue KeywordSymbol(std::size_t slot, bool second)
{
    TKeywordSymbols& cache = KeywordSymbols;
    // A change in one of these values drops the whole cache. Changed keyword texts are not noticed
    // here, so code that alters KeywordNames must clear Valid itself.
    if (!cache.Valid || cache.TreeChanges != WordTreeChanges || cache.CaseRule != IgnoreCase ||
        cache.Language != NameLanguage)
        cache = {true, WordTreeChanges, IgnoreCase, NameLanguage, {}, -1};
    TKeywordSymbols::TEntry& entry = cache.Entries[slot][second ? 1 : 0];
    if (!entry.Known) {
        entry.Symbol = second ? FindName(KeywordNames[1][slot]) : Nil;
        if (entry.Symbol == Nil)
            entry.Symbol = FindName(KeywordNames[0][slot]);
        // A nil result is remembered too, so a missing name is not searched for again until the
        // cache is dropped.
        entry.Known = true;
    }
    return entry.Symbol;
}

// Takes the user procedure from a symbol whose name now belongs to a primitive, and keeps the
// change bits in step.
void DropUserProcedure(TValue symbol)
{
    TSymbol& s = Symbol(symbol);
    if (s.Procedure == Nil)
        return;
    bool buried = (s.Flags & SymbolProcedureBuried) != 0;
    s.Procedure = Nil;
    s.Flags &= static_cast<uint8_t>(~(SymbolSecret | SymbolProcedureBuried));
    // A buried procedure goes without a trace in the change bits while ShowBuried is 0.
    if (buried && ShowBuried == 0)
        return;
    // With both bits set, the removal cancels them and leaves WorkspaceChanged alone. In other
    // cases it counts as a change itself.
    if ((s.ChangeBits & (ProcedureNew | ProcedureChanged)) == (ProcedureNew | ProcedureChanged)) {
        s.ChangeBits &= static_cast<uint16_t>(~(ProcedureNew | ProcedureChanged));
    } else {
        s.ChangeBits |= ProcedureChanged;
        WorkspaceChanged = 1;
    }
}

}  // namespace

// Packs the names of one language in the form ForEachEntry reads. Code 274 is written as the bytes
// 0 and 18, since one byte cannot hold it and 0 serves as the escape.
std::vector<std::string> BuildNameStrings(uint8_t language)
{
    std::vector<std::string> strings;
    std::string line;
    for (const TCatalogueEntry& row : PrimitiveCatalogue) {
        for (std::string_view name : CatalogueNames(row, language)) {
            std::string entry;
            if (row.Code < 256) {
                entry.push_back(static_cast<char>(row.Code));
            } else {
                entry.push_back('\0');
                entry.push_back(static_cast<char>(row.Code - 256));
            }
            entry += ToCodePage(name);
            entry.push_back(' ');
            // Starts a new string before the limit would be passed, so an entry is never split
            // between two strings.
            if (line.size() + entry.size() > NameStringLimit)
                strings.push_back(std::exchange(line, {}));
            line += entry;
        }
    }
    if (!line.empty())
        strings.push_back(line);
    return strings;
}

void InitPrimitiveNames()
{
    PrimitiveNameTable.Banner = ToCodePage(BannerUtf8);
    PrimitiveNameTable.English = BuildNameStrings(EnglishLanguage);
    PrimitiveNameTable.German = BuildNameStrings(SecondLanguage);
    ToplevelWord = Nil;
    Protect(ToplevelWord);
    for (auto& language : KeywordNames)
        language.fill({});
    // The texts were just emptied, so symbols cached for them no longer count.
    KeywordSymbols.Valid = false;
    // These texts stand until AddPrimitiveName meets the codes To and End.
    KeywordTo = "#to#";
    KeywordEnd = "#end#";
    NameLanguage = 0;
    LastAddedCode = 0;
}

// Enters one name for a code; an empty name or a code without attributes is ignored. The order of
// calls matters, because a name that follows another of the same code becomes its synonym.
void AddPrimitiveName(uint16_t code, std::string_view name, uint8_t language,
                      std::span<const TPrimitiveInfo> attributes)
{
    const TPrimitiveInfo* info = FindPrimitiveInfo(attributes, code);
    if (name.empty() || !info)
        return;
    // The name added last wins, so adding the English names again brings the English text back.
    if (code == CodeOf(TPrimitiveCode::To))
        KeywordTo = name;
    if (code == CodeOf(TPrimitiveCode::End))
        KeywordEnd = name;
    // Symbols never move.
    TValue symbol = Nil;
    WordTreeInsert(WordTreeRoot, name, symbol);
    // A constant word gets no code, flags or input count on its symbol, and a user procedure of
    // that name stays.
    if (info->Kind == ConstantWordKind) {
        if (IsKeywordCode(code)) {
            auto& texts = KeywordNames[language == EnglishLanguage ? 0 : 1];
            std::string& slot = texts[code - CodeOf(TPrimitiveCode::False)];
            // A further second-language name for codearea would overwrite the first, so the first
            // moves to the spare slot.
            if (language != EnglishLanguage && code == CodeOf(TPrimitiveCode::CodeArea) && !slot.empty())
                texts[SpareKeywordSlot] = slot;
            slot = KeywordText(name);
            KeywordSymbols.Valid = false;
            if (code == CodeOf(TPrimitiveCode::TopLevel))
                ToplevelWord = Symbol(symbol).Name;
        }
        return;
    }
    TSymbol& s = Symbol(symbol);
    // Of two names added in a row for code 136, the first sets LastAddedCode to 136 and the second
    // is marked as a synonym.
    if (code == LastAddedCode)
        s.Flags |= SymbolSynonym;
    else
        LastAddedCode = code;
    if (language != EnglishLanguage)
        s.Flags |= SymbolSecondLanguage;
    s.Code = code;
    s.Inputs = info->Inputs;
    if (info->Kind == VariableInputsKind)
        s.Flags |= SymbolVariableInputs;
    else
        s.Flags &= static_cast<uint8_t>(~SymbolVariableInputs);
    DropUserProcedure(symbol);
}

void AddPrimitiveNames(std::span<const std::string> strings, uint8_t language,
                       std::span<const TPrimitiveInfo> attributes)
{
    // Without the reset, the first name of this run would become a synonym if its code equalled
    // the last one of the run before.
    LastAddedCode = 0;
    ForEachEntry(strings,
                 [&](uint16_t code, std::string_view name) { AddPrimitiveName(code, name, language, attributes); });
    Tell(PrimitiveNameHooks.NamesAdded);
}

void RemoveSecondLanguageNames()
{
    ToplevelWord = Nil;
    // The symbols stay in the tree and lose only code and marks. Both marks must be cleared here
    // because AddPrimitiveName sets them but does not clear them. The codes of extension names go
    // as well, hence the hook after the English names.
    WordTreeWalk(WordTreeRoot, [](TValue symbol) {
        TSymbol& s = Symbol(symbol);
        s.Code = 0;
        s.Flags &= static_cast<uint8_t>(~(SymbolSecondLanguage | SymbolSynonym));
    });
    AddPrimitiveNames(PrimitiveNameTable.English, EnglishLanguage);
    Tell(PrimitiveNameHooks.ExtensionsAddNames);
}

// Tells whether the names can be added without costing the user a procedure. Names are only looked
// up, not inserted, and constant words are skipped because adding them drops no procedure.
bool SecondLanguageNamesFree(std::span<const std::string> strings, std::span<const TPrimitiveInfo> attributes)
{
    bool free = true;
    ForEachEntry(strings, [&](uint16_t code, std::string_view name) {
        if (!free)
            return;
        const TPrimitiveInfo* info = FindPrimitiveInfo(attributes, code);
        if (!info || info->Kind == ConstantWordKind)
            return;
        TValue symbol = FindName(name);
        if (symbol != Nil && Symbol(symbol).Procedure != Nil)
            free = false;
    });
    return free;
}

bool LoadSecondLanguageNames()
{
    // A clash among the built-in names already decides the answer, and the extensions are then not
    // asked. A missing test hook counts as no clash.
    bool free = SecondLanguageNamesFree(PrimitiveNameTable.German) &&
                (!PrimitiveNameHooks.ExtensionsTestSecondLanguage || PrimitiveNameHooks.ExtensionsTestSecondLanguage());
    // Confirmation is asked for only after a clash, and without that hook the answer is no. Once
    // confirmed, AddPrimitiveName drops the clashing procedures.
    if (!free && !(PrimitiveNameHooks.ConfirmSecondLanguage && PrimitiveNameHooks.ConfirmSecondLanguage()))
        return false;
    AddPrimitiveNames(PrimitiveNameTable.German, SecondLanguage);
    Tell(PrimitiveNameHooks.ExtensionsAddSecondLanguageNames);
    return true;
}

void SetPrimitiveLanguage(uint8_t language)
{
    // A value other than EnglishLanguage counts as the second language.
    language = language == EnglishLanguage ? EnglishLanguage : SecondLanguage;
    Tell(PrimitiveNameHooks.BeginBusy);
    if (language == SecondLanguage && NameLanguage == EnglishLanguage) {
        if (!LoadSecondLanguageNames()) {
            // A refusal keeps NameLanguage as it was, but the busy state begun above must still be
            // ended.
            Tell(PrimitiveNameHooks.EndBusy);
            return;
        }
    } else if (language == EnglishLanguage && NameLanguage == SecondLanguage) {
        RemoveSecondLanguageNames();
    }
    // Must run before NameLanguage is assigned, since the second argument tells whether the
    // language changes. The hook is also called when it stays the same.
    if (PrimitiveNameHooks.LanguageShown)
        PrimitiveNameHooks.LanguageShown(language, language != NameLanguage);
    NameLanguage = language;
    Tell(PrimitiveNameHooks.EndBusy);
}

std::string PrimitiveNameOfCode(uint16_t code, uint8_t selector)
{
    if (IsKeywordCode(code)) {
        // The German texts stay in their slots when the German names are removed.
        bool second = (selector & SelectSecondLanguage) && NameLanguage == SecondLanguage;
        const std::string& asked = KeywordNames[second ? 1 : 0][code - CodeOf(TPrimitiveCode::False)];
        // A keyword without a second-language text falls back to the English one.
        return asked.empty() ? KeywordNames[0][code - CodeOf(TPrimitiveCode::False)] : asked;
    }
    TValue symbol = BestSymbolOfCode(code, selector);
    return symbol == Nil ? std::string() : getstring(Symbol(symbol).Name);
}

TValue SymbolOfCode(uint16_t code, uint8_t selector)
{
    if (!IsKeywordCode(code))
        return BestSymbolOfCode(code, selector);
    const std::size_t slot = code - CodeOf(TPrimitiveCode::False);
    bool second = NameLanguage == SecondLanguage;
    // Only this selector reaches the spare name of codearea, which exists in the second language
    // alone; in English the answer is nil.
    if (code == CodeOf(TPrimitiveCode::CodeArea) && selector == (SelectSecondLanguage | SelectSynonym))
        return second ? FindName(KeywordNames[1][SpareKeywordSlot]) : Nil;
    return KeywordSymbol(slot, (selector & SelectSecondLanguage) && second && !KeywordNames[1][slot].empty());
}

namespace {

// The keyword symbol that IsKeyword reads first for slot.
TValue OwnKeywordSymbol(std::size_t slot)
{
    const bool second = NameLanguage == SecondLanguage;
    return KeywordSymbol(slot, second && !KeywordNames[1][slot].empty());
}

// Compares identity, not text: the value must be the symbol itself or the very atom that is its
// name.
bool IsOwnKeywordName(TValue value, TValue own) { return own != Nil && (value == own || value == Symbol(own).Name); }

bool MatchesKeywordText(TValue value, uint16_t code);

}  // namespace

// Answers 1 for true, 0 for false and -1 for a value not recognised by identity. A separate atom
// with the same text can also give -1, so that answer does not rule out a keyword.
int TruthOfKeywordName(TValue value)
{
    const std::size_t trueSlot = CodeOf(TPrimitiveCode::True) - CodeOf(TPrimitiveCode::False);
    if (IsOwnKeywordName(value, OwnKeywordSymbol(trueSlot)))
        return 1;
    const TValue own = OwnKeywordSymbol(CodeOf(TPrimitiveCode::False) - CodeOf(TPrimitiveCode::False));
    if (!IsOwnKeywordName(value, own))
        return -1;
    // The name of false may also match a text of true, and true then wins. The lookup of own has
    // just renewed the cache if needed, so the stored answer fits the current texts.
    if (KeywordSymbols.FalseNameReadsTrue < 0)
        KeywordSymbols.FalseNameReadsTrue = MatchesKeywordText(Symbol(own).Name, CodeOf(TPrimitiveCode::True)) ? 1 : 0;
    return KeywordSymbols.FalseNameReadsTrue == 1 ? 1 : 0;
}

bool IsKeyword(TValue value, uint16_t code)
{
    // The identity test saves the text comparison in the common case; a failed test decides
    // nothing yet.
    if (IsKeywordCode(code) && value != Nil &&
        IsOwnKeywordName(value, OwnKeywordSymbol(code - CodeOf(TPrimitiveCode::False))))
        return true;
    return MatchesKeywordText(value, code);
}

namespace {

bool MatchesKeywordText(TValue value, uint16_t code)
{
    if (value == Nil)
        return false;
    TTag tag = TagOf(value);
    if (tag != TTag::Atom && tag != TTag::PrefixedWord && tag != TTag::Symbol)
        return false;
    // Other primitives carry their code on the symbol, so a word is looked up in the tree and the
    // codes are compared.
    if (!IsKeywordCode(code)) {
        TValue symbol = tag == TTag::Symbol ? value : WordTreeFind(WordTreeRoot, value);
        return symbol != Nil && Symbol(symbol).Code == code;
    }
    const std::size_t slot = code - CodeOf(TPrimitiveCode::False);
    bool second = NameLanguage == SecondLanguage;
    std::string copy;
    std::string_view text;
    // A text atom is read in place. Numbers, prefixed words and symbols need their text built
    // first, and copy must outlive the view of it.
    if (tag == TTag::Atom && Atom(value).Kind == TextKind) {
        text = TextAtomView(value);
    } else {
        copy = getstring(value);
        text = copy;
    }
    // Keyword texts were cut to this limit when stored, so the word must be cut as well or a
    // longer name could never match.
    text = text.substr(0, KeywordTextLimit);
    // An unfilled slot is empty and would otherwise match the empty word.
    auto matches = [&](const std::string& keyword) { return !keyword.empty() && CompareStrings(text, keyword) == 0; };
    // With the second language on, its keyword is tried first, but the English one below still
    // counts.
    if (second && matches(KeywordNames[1][slot]))
        return true;
    if (matches(KeywordNames[0][slot]))
        return true;
    return code == CodeOf(TPrimitiveCode::CodeArea) && second && matches(KeywordNames[1][SpareKeywordSlot]);
}

}  // namespace

const std::string& GetBannerText() { return PrimitiveNameTable.Banner; }

char GetNameTableLetter() { return PrimitiveNameTable.Letter; }

}  // namespace kestrando
