#pragma once
// A whole interpreter for the evaluator tests: heap, words, names, reader and
// the evaluator's own primitives, with test-only print, sum, difference and
// equal? handlers and the arithmetic primitives.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "interpreter/arithmetic_primitives.h"
#include "interpreter/core_dispatch.h"
#include "interpreter/error_context.h"
#include "interpreter/error_state.h"
#include "interpreter/evaluator.h"
#include "interpreter/heap_objects.h"
#include "interpreter/heap_regions.h"
#include "interpreter/heap_roots.h"
#include "interpreter/list_building.h"
#include "interpreter/number_arithmetic.h"
#include "interpreter/number_atoms.h"
#include "interpreter/number_format.h"
#include "interpreter/output_channels.h"
#include "interpreter/primitive_names.h"
#include "interpreter/primitive_table.h"
#include "interpreter/printer.h"
#include "interpreter/procedure_definition.h"
#include "interpreter/reader.h"
#include "interpreter/reader_input.h"
#include "interpreter/typed_inputs.h"
#include "interpreter/value_predicates.h"
#include "interpreter/value_stack.h"
#include "interpreter/word_tree.h"
#include "interpreter/words.h"
#include "interpreter/workspace.h"
#include "reader_test_support.h"
#include "shell/texts/ui_strings.h"

namespace evaluator_test {

inline std::string Printed;
inline size_t PrintFrameDepth = 0;

inline size_t FrameDepth()
{
    size_t n = 0;
    for (TValue f = OpStack; f != Nil; f = Frame(f).Next)
        ++n;
    return n;
}

// print, show and type of the test: the inputs in print form, one line.
inline TValue TestTextPrimitives(uint16_t code, uint8_t count)
{
    PrintFrameDepth = FrameDepth();
    std::string line;
    for (unsigned n = count; n-- > 0;) {
        BeginPrintCapture();
        PrintValue(PeekValue(n), code == 70);
        line += EndPrintCapture();
        if (n != 0)
            line += ' ';
    }
    for (unsigned n = 0; n < count; ++n)
        PopValue();
    Printed += line;
    if (code != 71)
        Printed += '\n';
    return Nil;
}

inline TValue TestSum(uint16_t code, uint8_t count)
{
    TNumberBuffer total = IntegerNumber(0);
    if (code == 125 || code == 275) {
        TNumberBuffer a, b;
        if (!PopTwoNumbers(a, b))
            return Nil;
        SubtractNumbers(a, b);
        return NumberToAtom(a);
    }
    for (unsigned n = 0; n < count; ++n) {
        TNumberBuffer x;
        if (!PopNumber(x))
            return Nil;
        AddNumbers(total, x);
    }
    return NumberToAtom(total);
}

inline TValue TestEqual(uint16_t, uint8_t)
{
    LocalRoot b = PopValue();
    LocalRoot a = PopValue();
    return MakeWord(EqualValues(a, b) ? "true" : "false");
}

// first, empty?, item and count of lists and one-character words, for the tests.
inline TValue TestListPrimitives(uint16_t code, uint8_t)
{
    LocalRoot v = PopValue();
    if (code == 103) {
        LocalRoot index = PopValue();
        TNumberBuffer n;
        WordToNumber(index, n);
        TValue cell = v;
        for (int32_t k = 1; k < n.Integer() && cell != Nil; ++k)
            cell = Cell(cell).Rest;
        if (cell == Nil) {
            ErrorCode = 3842;
            ErrorDatum = v;
            return Nil;
        }
        return Cell(cell).First;
    }
    if (code == 101)
        return MakeWord(IsEmpty(v) ? "true" : "false");
    if (code == 116)
        return LongintToAtom(static_cast<int32_t>(ItemCount(v)));
    if (IsEmpty(v)) {
        ErrorCode = 770;
        ErrorDatum = v;
        return Nil;
    }
    return IsList(v) ? Cell(v).First : SubWord(v, 0, 1, false);
}

class EvaluatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitHeap());
        ErrorCode = 0;
        ErrorDatum = Nil;
        Protect(ErrorDatum);
        InitUiTexts();
        InitWords();
        InitEmptyList();
        InitWordTree();
        InitPrimitiveNames();
        RemoveSecondLanguageNames();
        InitErrorContext();
        InitReader();
        InstallConsoleService(&console);
        OutputChannel = 0;
        PrintBudget = 0;
        DecimalSeparator = '.';
        RealDecimals = 2;
        LoadingSource = false;
        DefiningFromSource = false;
        EchoDefinitions = 0;
        PrimitivesFirstDepth = 0;
        Printed.clear();
        InstallWorkspacePrimitives();
        SetDispatcher(TDispatcherName::TextIO, TestTextPrimitives);
        InstallArithmeticPrimitives();
        SetCoreHandler(136, TestSum);
        SetCoreHandler(125, TestSum);
        SetCoreHandler(115, TestEqual);
        for (uint16_t code : {92, 101, 103, 116})
            SetCoreHandler(code, TestListPrimitives);
        InstallCorePrimitives();
    }
    void TearDown() override
    {
        InstallConsoleService(nullptr);
        for (uint16_t code = 0; code < PrimitiveTableSize; ++code)
            SetCoreHandler(code, nullptr);
        SetDispatcher(TDispatcherName::Core, nullptr);
        SetDispatcher(TDispatcherName::TextIO, nullptr);
        SetDispatcher(TDispatcherName::Workspace, nullptr);
        PrimitiveTable[30] = UnassignedPrimitive;
        PrimitiveTable[31] = UnassignedPrimitive;
        LoadingSource = false;
        ErrorCode = 0;
    }

    // Runs one typed line as the top level does; answers the error left.
    uint16_t Run(std::string_view line)
    {
        ErrorCode = 0;
        ErrorDatum = Nil;
        FailedPrimitive = 0;
        LocalRoot list = ParseBuffer(line);
        EXPECT_EQ(ErrorCode, 0) << "parsing " << line;
        RunList(list);
        const uint16_t error = ErrorCode;
        EXPECT_EQ(OpStack, Nil) << line;
        EXPECT_EQ(ValueStack, Nil) << line;
        EXPECT_EQ(CallDepth, 0) << line;
        ErrorCode = 0;
        return error;
    }

    // Runs the line and answers what it printed; the line must not fail.
    std::string Output(std::string_view line)
    {
        Printed.clear();
        EXPECT_EQ(Run(line), 0) << line;
        return Printed;
    }

    std::string DatumText()
    {
        BeginPrintCapture();
        PrintValue(ErrorDatum, true);
        return EndPrintCapture();
    }

    reader_test::ScriptedConsole console;
};

}  // namespace evaluator_test
