/*
 * Runs template applications one call at a time: a start function turns the inputs into a state
 * list and the first call, and TemplateStep takes each output and answers the following call, or
 * nil at the end. The state is an ordinary list whose layout depends on the operation, and mode
 * tells TemplateStep which layout it holds. When the steps finish, the state has shrunk to the
 * bare results. List templates become numbered procedures, and the numbers go back to the caller
 * so that EraseTemplateNumbers can remove them. InstallTemplates puts these functions into
 * TemplateHooks, through which the evaluator reaches them.
 */
#include "interpreter/workspace/templates.h"

#include <string>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/host/evaluator_hooks.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_arithmetic.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/sub_items.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/primitive_names.h"
#include "interpreter/vocabulary/truth_words.h"
#include "interpreter/workspace/procedure_definition.h"
#include "interpreter/workspace/workspace.h"

namespace kestrando {

uint32_t TemplateCounter = 0;

namespace {

// Template numbers travel two to a uint32_t, 16 bits each, so each has to fit in 16 bits; 0 stands
// for no template.
constexpr uint32_t HighestTemplateNumber = 65534;
constexpr int32_t MapMode = 0, MapInParentheses = 1, FilterMode = 2, FilterInParentheses = 3;
// GenerateRecord means the last output is a new value to store; GenerateJudge means it is the
// verdict of the test on the newest stored value.
constexpr int32_t GenerateRecord = 4, GenerateJudge = 5;

std::string TemplateName(uint32_t number) { return "internal.proc" + std::to_string(number); }

bool NeedsQuoting(TValue v) { return IsWord(v) && !IsArray(v) && !IsNumber(v); }

// A word that would be taken for a name is passed as a quoted word.
TValue Quoted(TValue v)
{
    if (!NeedsQuoting(v))
        return v;
    return MakeWordKeepingPrefix("\"" + FullWordText(v));
}

TValue OpenParenthesis() { return FindWord("("); }
TValue CloseParenthesis() { return FindWord(")"); }

// The next free template number; TemplateCounter grows unless it is at the
// limit, where the lowest unused number is taken again.
uint32_t NextTemplateNumber()
{
    if (TemplateCounter < HighestTemplateNumber)
        return ++TemplateCounter;
    // A number counts as unused when its name has no symbol or the symbol has no procedure, so
    // templates still defined are passed over.
    for (uint32_t k = 1; k <= HighestTemplateNumber; ++k) {
        const TValue symbol = FindWord(TemplateName(k));
        if (symbol == Nil || Symbol(symbol).Procedure == Nil)
            return k;
    }
    return 0;
}

// Defines the template procedure; its symbol, with its number, or nil.
TValue DefineTemplate(TValue definition, uint32_t& number)
{
    LocalRoot held(definition);
    number = NextTemplateNumber();
    if (number == 0) {
        SetError(NotAProcedure, held);
        return Nil;
    }
    const TValue symbol = DefineProcedure(TemplateName(number), held);
    if (ErrorCode) {
        // The number is taken back only if it is the newest; one found by the search left the
        // counter alone.
        if (number == TemplateCounter)
            --TemplateCounter;
        number = 0;
        return Nil;
    }
    return symbol;
}

// The input names of an implicit template: % for one, %1 %2 ... otherwise.
TValue ImplicitInputNames(unsigned inputs)
{
    LocalRoot names;
    if (inputs == 1)
        return Cons(0, MakeWord("%"), Nil);
    // Built from the last name to the first, so three inputs give %1 %2 %3; no inputs give nil.
    for (unsigned k = inputs; k >= 1; --k) {
        const TValue name = MakeWord("%" + std::to_string(k));
        names = Cons(0, name, names);
    }
    return names;
}

// The symbol a template calls: a word names a primitive or procedure; a list
// is defined as a template procedure (number set).
TValue TemplateSymbol(TValue templateValue, unsigned inputs, uint32_t& number)
{
    // Stays 0 for a word, so a later EraseTemplateNumbers does not remove a procedure the template
    // merely names.
    number = 0;
    LocalRoot templ(templateValue);
    if (IsList(templ)) {
        // A template whose first item is a list, such as [[x] [output :x * 2]], already holds
        // input names and lines and is defined as it is.
        if (HasFirstItem(templ) && IsList(Cell(templ).First))
            return DefineTemplate(templ, number);
        // Another list becomes a single line behind the output primitive: [% * 2] with one input
        // is defined as [[%] [output % * 2]]. An empty template leaves that line with nothing
        // after output.
        LocalRoot line = Cons(0, SymbolOfCode(CodeOf(TPrimitiveCode::Output), SelectSynonym),
                              IsEmptyList(templ) ? Nil : TValue(templ));
        line = Cons(0, line, Nil);
        const TValue names = ImplicitInputNames(inputs);
        LocalRoot definition = Cons(0, NilToEmptyList(names), line);
        return DefineTemplate(definition, number);
    }
    if (CheckNonEmptyWord(templ))
        return Nil;
    const TValue symbol = SymbolOfWord(templ);
    if (symbol == Nil || (Symbol(symbol).Code == 0 && Symbol(symbol).Procedure == Nil)) {
        SetError(NotAProcedure, templ);
        return Nil;
    }
    return symbol;
}

// The call [symbol arguments...], or ["(" symbol arguments... ")"], from the
// arguments in reverse order.
TValue CallOf(TValue symbol, TValue reversedArguments, bool parentheses)
{
    LocalRoot reversed(reversedArguments);
    LocalRoot tail = parentheses ? Cons(0, CloseParenthesis(), Nil) : Nil;
    // Arguments held as 3 2 1 come out as 1 2 3, so with parentheses the call is ( symbol 1 2 3 ).
    tail = ReverseOnto(reversed, tail);
    tail = Cons(0, symbol, tail);
    return parentheses ? Cons(0, OpenParenthesis(), tail) : TValue(tail);
}

// A call of one argument.
TValue CallWith(TValue symbol, TValue argument, bool parentheses)
{
    LocalRoot quoted = Quoted(argument);
    LocalRoot arguments = Cons(0, quoted, Nil);
    return CallOf(symbol, arguments, parentheses);
}

TValue ListNth(TValue list, unsigned n)
{
    for (unsigned k = 0; k < n; ++k)
        list = Cell(list).Rest;
    return list;
}

}  // namespace

TValue MakeTemplateCall(uint32_t& numbers, TValue inputs, TValue templateValue)
{
    LocalRoot values(inputs);
    const unsigned n = ListLength(values);
    bool quoting = false;
    for (TValue cell = values; cell != Nil && Cell(cell).First != Nil; cell = Cell(cell).Rest)
        quoting = quoting || NeedsQuoting(Cell(cell).First);
    uint32_t number = 0;
    LocalRoot symbol = TemplateSymbol(templateValue, n, number);
    numbers = number;
    if (ErrorCode)
        return Nil;
    const bool parentheses = Symbol(symbol).Inputs < n;
    // Nothing has to change, so the call shares the cells of the input list.
    if (!quoting && !parentheses)
        return Cons(0, symbol, IsEmptyList(values) ? Nil : TValue(values));
    LocalRoot reversed;
    for (LocalRoot cell(values); cell != Nil && Cell(cell).First != Nil; cell = Cell(cell).Rest) {
        const TValue argument = Quoted(Cell(cell).First);
        reversed = Cons(0, argument, reversed);
    }
    return CallOf(symbol, reversed, parentheses);
}

TValue StartMap(uint8_t count, uint32_t& numbers, int32_t& mode, TValue& state)
{
    numbers = 0;
    state = Nil;
    const unsigned lists = count > 0 ? count - 1u : 0u;
    LocalRoot data;
    uint32_t length = 0;
    for (unsigned k = 0; k < lists; ++k) {
        LocalRoot v = PopValue();
        // The loop goes on after an error so that the remaining inputs still leave the stack.
        if (ErrorCode)
            continue;
        const TValueClass kind = ValueClass(v);
        if (ErrorCode)
            continue;
        LocalRoot items = kind == ListClass                           ? TValue(v)
                          : (kind == WordClass || kind == ArrayClass) ? ItemsAsList(v)
                                                                      : Nil;
        const uint32_t n = ListLength(items);
        // The last input is popped first and sets the length the others must match; consing each
        // in front restores the input order.
        if (k == 0)
            length = n;
        else if (n != length) {
            SetError(WrongListForm, NilToEmptyList(items));
            continue;
        }
        data = Cons(0, items, data);
    }
    LocalRoot templ = count > 0 ? PopValue() : Nil;
    if (ErrorCode || length == 0)
        return Nil;
    uint32_t number = 0;
    LocalRoot symbol = TemplateSymbol(templ, lists, number);
    if (ErrorCode)
        return Nil;
    numbers = number;
    mode = Symbol(symbol).Inputs < lists ? MapInParentheses : MapMode;
    // The state becomes [symbol results list1 list2 ...], with nil for no results yet.
    data = Cons(0, Nil, data);
    state = Cons(0, symbol, data);
    return MapStep(mode, Nil, state);
}

TValue MapStep(int32_t mode, TValue lastOutput, TValue& state)
{
    LocalRoot symbol = Cell(state).First;
    LocalRoot results = Cell(Cell(state).Rest).First;
    if (lastOutput != Nil)
        results = Cons(0, lastOutput, results);
    LocalRoot lists = ListNth(state, 2);
    // StartMap let only lists of equal length through, so the first one running out ends them all.
    if (IsEmptyList(Cell(lists).First)) {
        state = results;
        return Nil;
    }
    LocalRoot arguments, advanced;
    // Takes the first item of each list as an argument and keeps the rest: [1 2] and [3 4] give a
    // call on 1 and 3 and leave [2] and [4]. Both chains grow backwards; CallOf turns the
    // arguments round, the rests are turned below.
    for (; lists != Nil; lists = Cell(lists).Rest) {
        const TValue argument = Quoted(Cell(Cell(lists).First).First);
        arguments = Cons(0, argument, arguments);
        advanced = Cons(0, Cell(Cell(lists).First).Rest, advanced);
    }
    advanced = ReverseOnto(advanced, Nil);
    advanced = Cons(0, results, advanced);
    state = Cons(0, symbol, advanced);
    return CallOf(symbol, arguments, mode == MapInParentheses);
}

TValue StartFilter(TValue& state, int32_t& mode, uint32_t& numbers, TValue data, TValue templateValue)
{
    numbers = 0;
    state = Nil;
    LocalRoot items(data), templ(templateValue);
    if (IsList(templ) && IsEmptyList(templ)) {
        const TValue never =
            MakeWordKeepingPrefix("\"" + PrimitiveNameOfCode(CodeOf(TPrimitiveCode::False), SelectSynonym));
        templ = Cons(0, never, Nil);
    }
    uint32_t number = 0;
    LocalRoot symbol = TemplateSymbol(templ, 1, number);
    if (ErrorCode)
        return Nil;
    numbers = number;
    mode = Symbol(symbol).Inputs == 0 ? FilterInParentheses : FilterMode;
    // The state is [symbol results current remaining...]. The current item starts as nil and the
    // first step gets false as its answer, so it drops that placeholder and moves on to the first
    // real item.
    LocalRoot chain = Cons(0, Nil, IsEmptyList(items) ? Nil : TValue(items));
    chain = Cons(0, Nil, chain);
    state = Cons(0, symbol, chain);
    const TValue call = FilterStep(mode, TruthWord(false), state);
    // No call and no error means there were no items, so the template is removed at once.
    if (call == Nil && ErrorCode == 0) {
        EraseTemplateNumbers(numbers);
        numbers = 0;
    }
    return call;
}

TValue FilterStep(int32_t mode, TValue lastOutput, TValue& state)
{
    bool keep = false;
    if (!ReadTruthWord(lastOutput, keep))
        return Nil;
    LocalRoot symbol = Cell(state).First;
    LocalRoot results = Cell(Cell(state).Rest).First;
    LocalRoot current = ListNth(state, 2);
    if (keep)
        results = Cons(0, Cell(current).First, results);
    const TValue rest = Cell(current).Rest;
    if (rest == Nil || Cell(rest).First == Nil) {
        state = results;
        return Nil;
    }
    LocalRoot item = Cell(rest).First;
    LocalRoot chain = Cons(0, item, Cell(rest).Rest);
    chain = Cons(0, results, chain);
    state = Cons(0, symbol, chain);
    return CallWith(symbol, item, mode == FilterInParentheses);
}

TValue StartGenerate(uint32_t& numbers, TValue& state, int32_t& mode)
{
    numbers = 0;
    state = Nil;
    LocalRoot start = PopValue();
    LocalRoot step = PopValue();
    LocalRoot limit = PopValue();
    LocalRoot first;
    TNumberBuffer number;
    uint32_t testNumber = 0, stepNumber = 0;
    // The limit decides the kind of run: an empty one counts as 0 and yields nothing, a number is
    // how many values to make, and the rest are test templates that say when to stop.
    if (IsEmpty(limit)) {
        first = LongintToAtom(0);
    } else if (WordToNumber(limit, number)) {
        const int32_t n = NumberToLongint(number);
        if (ErrorCode) {
            ErrorDatum = limit;
            return Nil;
        }
        first = LongintToAtom(n);
    } else {
        first = TemplateSymbol(limit, 1, testNumber);
    }
    if (ErrorCode)
        return Nil;
    // An empty step hands its input back unchanged, so limit 3 and start 5 give 5 5 5.
    if (IsList(step) && IsEmptyList(step))
        step = Cons(0, MakeWordKeepingPrefix(":%"), Nil);
    LocalRoot stepSymbol = TemplateSymbol(step, 1, stepNumber);
    if (ErrorCode) {
        // The test may already be defined as a procedure and would outlive the failed start.
        EraseTemplateNumbers(testNumber << 16);
        return Nil;
    }
    numbers = (testNumber << 16) | stepNumber;
    LocalRoot tail = Cons(0, stepSymbol, Nil);
    state = Cons(0, first, tail);
    const TValue call = GenerateStep(mode, start, state);
    // Nil means that no run will follow, as with a count of 0, or of 1, whose single value is
    // stored without a call.
    if (call == Nil) {
        EraseTemplateNumbers(numbers);
        numbers = 0;
    }
    return call;
}

TValue GenerateStep(int32_t& mode, TValue value, TValue& state)
{
    LocalRoot v = NilToEmptyList(value);
    LocalRoot limit = Cell(state).First;
    LocalRoot step = Cell(Cell(state).Rest).First;
    LocalRoot results = Cell(Cell(state).Rest).Rest;
    const bool counting = IsBinaryAtom(limit);
    bool lastOne = false;
    if (counting) {
        const int32_t n = AtomToNumber(limit).Integer();
        if (n <= 0) {
            state = results;
            return Nil;
        }
        mode = GenerateRecord;
        // With limit 3, start 1 and a doubling step, 1 is stored with 2 to go, 2 is stored with 1
        // to go, then 4 is stored and the run ends; the step is called twice.
        lastOne = n == 1;
        limit = LongintToAtom(n - 1);
    } else {
        mode = GenerateJudge;
    }
    results = Cons(0, v, results);
    if (lastOne) {
        state = results;
        return Nil;
    }
    LocalRoot chain = Cons(0, step, results);
    state = Cons(0, limit, chain);
    // A counted run computes the next value now; a tested run first asks the test about v, which
    // already heads the results.
    return CallWith(counting ? TValue(step) : TValue(limit), v, false);
}

TValue GenerateTestStep(TValue& state, TValue testOutput)
{
    bool truth = false;
    if (!ReadTruthWord(testOutput, truth))
        return Nil;
    const TValue results = Cell(Cell(state).Rest).Rest;
    // The refused value is the newest result, so dropping one cell leaves just the accepted ones.
    if (!truth) {
        state = Cell(results).Rest;
        return Nil;
    }
    return CallWith(Cell(Cell(state).Rest).First, Cell(results).First, false);
}

TValue TemplateStep(int32_t& mode, TValue lastOutput, TValue& state)
{
    switch (mode) {
    case MapMode:
    case MapInParentheses:
        return MapStep(mode, lastOutput, state);
    case FilterMode:
    case FilterInParentheses:
        return FilterStep(mode, lastOutput, state);
    case GenerateRecord:
        return GenerateStep(mode, lastOutput, state);
    default: {
        const TValue call = GenerateTestStep(state, lastOutput);
        mode = GenerateRecord;
        return call;
    }
    }
}

void EraseTemplateNumbers(uint32_t numbers)
{
    // The low half goes first because generate defines its step after its test: with 3 as test, 4
    // as step and the counter at 4, the counter falls to 3 and then 2. A number that is not the
    // newest leaves it alone.
    for (uint32_t number : {numbers & 0xFFFF, numbers >> 16}) {
        if (number == 0)
            continue;
        if (number == TemplateCounter)
            --TemplateCounter;
        EraseProcedureByName(TemplateName(number));
    }
}

void ResetTemplateCounter() { TemplateCounter = 0; }

void InstallTemplates()
{
    TemplateHooks.MakeTemplateCall = MakeTemplateCall;
    TemplateHooks.StartMap = StartMap;
    TemplateHooks.StartFilter = StartFilter;
    TemplateHooks.StartGenerate = StartGenerate;
    TemplateHooks.Step = TemplateStep;
    TemplateHooks.EraseTemplateNumbers = EraseTemplateNumbers;
}

}  // namespace kestrando
