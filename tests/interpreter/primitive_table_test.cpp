/*
 * Checks how a primitive's code finds the dispatcher function that runs it. SetDispatcher writes a
 * function into the table entries of one dispatcher's code ranges, and DispatchPrimitive calls the
 * function a code leads to. Recording functions take the place of real dispatchers, so a test can
 * tell from the answer and the last code and count what was called. The table is global, so the
 * fixture's teardown unregisters every dispatcher before the next test.
 */
#include "interpreter/vocabulary/primitive_table.h"

#include <gtest/gtest.h>

#include <set>

#include "interpreter/vocabulary/primitive_catalogue.h"

namespace kestrando {

namespace {

// Written by the Recording instance that ran last and not cleared in teardown, so they mean
// something only after a dispatch in the same test.
uint16_t LastCode;
uint8_t LastCount;

// Each Answer makes a separate function with its own address, so comparing a table entry with
// Recording<7> tells whether that one was registered.
template <TValue Answer> TValue Recording(uint16_t code, uint8_t count)
{
    LastCode = code;
    LastCount = count;
    return Answer;
}

constexpr TDispatcherName AllDispatchers[] = {
    TDispatcherName::Workspace, TDispatcherName::File, TDispatcherName::Mci,      TDispatcherName::TextIO,
    TDispatcherName::Turtle,    TDispatcherName::Core, TDispatcherName::Extension};

class PrimitiveTableTest : public testing::Test {
protected:
    void TearDown() override
    {
        // Passing nullptr puts UnassignedPrimitive back, which EveryEntryStartsUnassigned relies
        // on when it does not run first.
        for (TDispatcherName name : AllDispatchers)
            SetDispatcher(name, nullptr);
    }
};

// The codes the evaluator runs itself, and its frame and token codes.
bool EvaluatorCode(uint16_t code)
{
    return code <= 2 || (code >= 255 && code <= 273) || (code >= 286 && code <= 296) || (code >= 298 && code <= 301) ||
           (code >= 309 && code <= 312) || code == 317 || code == 324 || code == 328;
}

TEST_F(PrimitiveTableTest, EveryEntryStartsUnassigned)
{
    for (TPrimitiveDispatcher entry : PrimitiveTable)
        EXPECT_EQ(entry, UnassignedPrimitive);
}

TEST_F(PrimitiveTableTest, RangesCoverEveryCodeOnce)
{
    for (uint16_t code = 0; code < PrimitiveTableSize; ++code) {
        unsigned hits = 0;
        // The comparison adds 0 or 1, so two overlapping ranges give 2 hits and a gap gives 0.
        // Code 328 must have no hit, although DispatcherOfCode assigns it to Extension.
        for (const TDispatchRange& range : DispatchRanges)
            hits += code >= range.First && code <= range.Last;
        EXPECT_EQ(hits, EvaluatorCode(code) ? 0u : 1u) << code;
    }
}

TEST_F(PrimitiveTableTest, DispatcherOfCode)
{
    const std::pair<uint16_t, std::optional<TDispatcherName>> cases[] = {
        {3, TDispatcherName::Workspace},
        {29, TDispatcherName::Workspace},
        {30, TDispatcherName::File},
        {63, TDispatcherName::Mci},
        {68, TDispatcherName::File},
        {90, TDispatcherName::Turtle},
        {91, TDispatcherName::TextIO},
        {118, TDispatcherName::Core},
        {151, TDispatcherName::Turtle},
        {254, TDispatcherName::Turtle},
        {255, std::nullopt},
        {275, TDispatcherName::Core},
        {297, TDispatcherName::TextIO},
        {302, TDispatcherName::Extension},
        {309, std::nullopt},
        {318, TDispatcherName::Core},
        {323, TDispatcherName::File},
        {327, TDispatcherName::Turtle},
        {328, TDispatcherName::Extension},
        {1000, TDispatcherName::Extension},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(DispatcherOfCode(code), expected) << code;
}

TEST_F(PrimitiveTableTest, RegisteringFillsOnlyItsRanges)
{
    SetDispatcher(TDispatcherName::Turtle, Recording<7>);
    for (uint16_t code = 0; code < PrimitiveTableSize; ++code) {
        bool turtle = DispatcherOfCode(code) == TDispatcherName::Turtle && code < FirstExtensionCode;
        EXPECT_EQ(PrimitiveTable[code] == Recording<7>, turtle) << code;
        if (!turtle) {
            EXPECT_EQ(PrimitiveTable[code], UnassignedPrimitive) << code;
        }
    }
    EXPECT_EQ(DispatchPrimitive(151, 1), 7u);
    EXPECT_EQ(LastCode, 151);
    EXPECT_EQ(LastCount, 1);

    SetDispatcher(TDispatcherName::Turtle, nullptr);
    EXPECT_EQ(PrimitiveTable[151], UnassignedPrimitive);
}

TEST_F(PrimitiveTableTest, ExtensionCodesGoToTheExtensionDispatcher)
{
    SetDispatcher(TDispatcherName::Extension, Recording<9>);
    EXPECT_EQ(PrimitiveTable[302], Recording<9>);
    // No range holds 328, so registering leaves its entry unassigned. The call below still reaches
    // the extension dispatcher, so the entry does not decide for this code.
    EXPECT_EQ(PrimitiveTable[328], UnassignedPrimitive);
    EXPECT_EQ(DispatchPrimitive(328, 2), 9u);
    EXPECT_EQ(LastCode, 328);
    EXPECT_EQ(DispatchPrimitive(511, 0), 9u);
    EXPECT_EQ(LastCode, 511);
}

TEST_F(PrimitiveTableTest, EveryNamedPrimitiveReachesItsDispatcher)
{
    for (TDispatcherName name : AllDispatchers)
        SetDispatcher(name, Recording<1>);
    for (const TCatalogueEntry& row : PrimitiveCatalogue) {
        // Catalogue rows with evaluator codes are passed over because no range fills their
        // entries.
        if (!EvaluatorCode(row.Code)) {
            EXPECT_EQ(PrimitiveTable[row.Code], Recording<1>) << row.Code;
        }
    }
}

using PrimitiveTableDeathTest = PrimitiveTableTest;

TEST_F(PrimitiveTableDeathTest, UnassignedCodeIsInternalError25)
{
    // Each call runs in a child process that must exit with 99 and write 25 to its error output.
    // Code 151 fails here only because no turtle dispatcher is registered.
    EXPECT_EXIT(DispatchPrimitive(255, 1), testing::ExitedWithCode(99), "25");
    EXPECT_EXIT(DispatchPrimitive(151, 1), testing::ExitedWithCode(99), "25");
    EXPECT_EXIT(DispatchPrimitive(400, 0), testing::ExitedWithCode(99), "25");
}

}  // namespace

}  // namespace kestrando
