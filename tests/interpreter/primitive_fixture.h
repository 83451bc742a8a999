#pragma once
// A whole interpreter for the primitive tests: heap, words, names, reader,
// evaluator and the real word, list, arithmetic, property-list, option and
// template primitives, with a test-only print, show and type.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "interpreter/arithmetic_primitives.h"
#include "interpreter/core_dispatch.h"
#include "interpreter/error_context.h"
#include "interpreter/error_state.h"
#include "interpreter/evaluator.h"
#include "interpreter/evaluator_hooks.h"
#include "interpreter/heap_objects.h"
#include "interpreter/heap_regions.h"
#include "interpreter/heap_roots.h"
#include "interpreter/list_building.h"
#include "interpreter/logo_options.h"
#include "interpreter/number_format.h"
#include "interpreter/output_channels.h"
#include "interpreter/primitive_names.h"
#include "interpreter/primitive_table.h"
#include "interpreter/printer.h"
#include "interpreter/procedure_definition.h"
#include "interpreter/property_lists.h"
#include "interpreter/reader.h"
#include "interpreter/reader_input.h"
#include "interpreter/sum_primitives.h"
#include "interpreter/templates.h"
#include "interpreter/value_stack.h"
#include "interpreter/word_list_primitives.h"
#include "interpreter/word_tree.h"
#include "interpreter/words.h"
#include "interpreter/workspace.h"
#include "reader_test_support.h"
#include "shell/texts/ui_strings.h"

namespace primitive_test {

inline std::string Printed;

// print (69), show (70) and type (71): the inputs in print form on one line.
inline TValue TestTextPrimitives(uint16_t code, uint8_t count)
{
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

class PrimitiveTest : public ::testing::Test {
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
        InitLogoOptions();
        ResetTemplateCounter();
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
        SetDispatcher(TDispatcherName::Workspace, DispatchWorkspacePrimitives);
        PrimitiveTable[30] = DispatchDefinitionPrimitives;
        PrimitiveTable[31] = DispatchDefinitionPrimitives;
        SetDispatcher(TDispatcherName::TextIO, TestTextPrimitives);
        InstallArithmeticPrimitives();
        InstallSumPrimitives();
        InstallWordListPrimitives();
        InstallMembershipPrimitives();
        InstallPropertyListPrimitives();
        InstallOptionPrimitives();
        InstallTemplates();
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
        PropertyListPrimitives = nullptr;
        OptionPrimitives = nullptr;
        TemplateHooks = TTemplateHooks{};
        OptionHooks = TOptionHooks{};
        DecimalSeparator = '.';
        IgnoreCase = 1;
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

    // The show form of an expression, without the new line.
    std::string Show(std::string_view expression)
    {
        std::string text = Output("show " + std::string(expression));
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }

    std::string DatumText()
    {
        BeginPrintCapture();
        PrintValue(ErrorDatum, true);
        return EndPrintCapture();
    }

    reader_test::ScriptedConsole console;
};

}  // namespace primitive_test
