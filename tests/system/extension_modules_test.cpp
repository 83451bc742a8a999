// Loading extension modules and the services they call.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include "interpreter/heap/roots.h"
#include "system/extensions/extension_fanout.h"
#include "system/extensions/extension_modules.h"
#include "system/extensions/extension_services.h"
#include "tests/interpreter/interpreter_fixture.h"

namespace kestrando {

namespace {

namespace fs = std::filesystem;

class ExtensionModulesTest : public interpreter_test::InterpreterTest {
protected:
    // Unloads here as well, because a failed ASSERT leaves a test before its own unloading. The
    // name hooks are global and go back to empty ones before the interpreter is torn down.
    void TearDown() override
    {
        UnloadExtensions();
        PrimitiveNameHooks = TPrimitiveNameHooks{};
        InterpreterTest::TearDown();
    }

    fs::path Folder() const { return folder.path().toStdString(); }

    // Removed with the fixture, after TearDown, so the module files are still there while modules
    // are loaded.
    QTemporaryDir folder;
};

// Of the 21 good files m20 is left out, so the limit of twenty keeps the lowest names and the
// order is reversed afterwards. The link, the folder, the text file and the name that is nothing
// but an extension are not listed. The link would sort before m00, so counting it would push out a
// module.
TEST_F(ExtensionModulesTest, TwentyOfTheRegularModuleFilesLoadInDescendingOrder)
{
    for (int i = 0; i < 21; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "m%02d.lgx", i);
        fs::copy_file(fs::path(KESTRANDO_MODULES) / "example.lgx", Folder() / name);
    }
    fs::create_symlink(Folder() / "m00.lgx", Folder() / "a-link.lgx");
    fs::create_directory(Folder() / "folder.lgx");
    std::ofstream(Folder() / "notes.txt") << "x";
    std::ofstream(Folder() / ".lgx") << "x";

    const std::vector<std::string> names = ExtensionFileNames(Folder());
    ASSERT_EQ(names.size(), 20u);
    EXPECT_EQ(names.front(), "m19.lgx");
    EXPECT_EQ(names.back(), "m00.lgx");

    const uint16_t protectCount = ProtectCount;
    LoadExtensionsFrom(Folder());
    EXPECT_EQ(Extensions.size(), 20u);
    EXPECT_EQ(Extensions.front().Name, "m19.lgx");
    EXPECT_EQ(Extensions.front().FirstCode, 330);
    EXPECT_EQ(Extensions.front().LastCode, 334);
    // Each module keeps one variable registered with the collector.
    EXPECT_EQ(ProtectCount, protectCount + 20);
    UnloadExtensions();
    // Takes the modules' twenty entries off the protect stack, so the next test finds the count as
    // it was.
    Unprotect(20);
}

TEST_F(ExtensionModulesTest, MenuCommandsAndChoosersGoToTheModules)
{
    fs::copy_file(fs::path(KESTRANDO_MODULES) / "example.lgx", Folder() / "example.lgx");
    const uint16_t protectCount = ProtectCount;
    LoadExtensionsFrom(Folder());
    ASSERT_EQ(Extensions.size(), 1u);

    LogoCommandMessage message{nullptr, 0x111, 2003, 0, 0};
    // Emptied so that Printed returns only what the menu command writes.
    console.written.clear();
    EXPECT_TRUE(ExtensionsReactMessage(message));
    EXPECT_EQ(ErrorCode, 0) << DatumText();
    EXPECT_EQ(Printed(), "hello from the menu\n");
    // No loaded module claims this command, so the message is reported as not handled.
    message.Command = 2004;
    EXPECT_FALSE(ExtensionsReactMessage(message));

    LogoString text{};
    const uint8_t flags[5] = {};
    bool answered = false;
    EXPECT_EQ(ExtensionsChooser(nullptr, 330, text, flags, 0, answered), 1);
    EXPECT_TRUE(answered);
    // The text carries its length in the first byte and its characters after that.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), "21");
    EXPECT_EQ(ExtensionsChooser(nullptr, 331, text, flags, 0, answered), 0);
    // Still true from the call before, so this shows that the flag is also written when no module
    // answers.
    EXPECT_FALSE(answered);
    UnloadExtensions();
    Unprotect(ProtectCount - protectCount);
}

// Reads and writes both stop at four bytes, the size of the buffer inside the record. Asking for
// 10 returns 1 to 4, and writing 9 leaves the last two bytes of the target at zero.
TEST_F(ExtensionModulesTest, RunServiceReadsAtMostFourBytes)
{
    const uint8_t bytes[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    LogoRunRecord r{};
    r.Operation = LogoReadMemory;
    r.Address = const_cast<uint8_t*>(bytes);
    r.Count = 10;
    RunService(&r);
    EXPECT_EQ(std::vector<uint8_t>(r.ResultBytes, r.ResultBytes + 4), (std::vector<uint8_t>{1, 2, 3, 4}));
    r.Count = 2;
    RunService(&r);
    // The earlier read left 3 and 4 in the last two places; a shorter read clears them.
    EXPECT_EQ(std::vector<uint8_t>(r.ResultBytes, r.ResultBytes + 4), (std::vector<uint8_t>{1, 2, 0, 0}));

    uint8_t target[6] = {};
    r.Operation = LogoWriteMemory;
    r.Address = target;
    r.Bytes[0] = 7;
    r.Bytes[1] = 8;
    r.Bytes[2] = 9;
    r.Bytes[3] = 10;
    r.Count = 9;
    RunService(&r);
    EXPECT_EQ(std::vector<uint8_t>(target, target + 6), (std::vector<uint8_t>{7, 8, 9, 10, 0, 0}));

    r.Operation = LogoInterfaceVersion;
    RunService(&r);
    EXPECT_EQ(r.Result16, 4);
}

// Unprotect names no variable: it takes the given number of entries off the top. Of a, b, c and d,
// dropping 3 leaves a alone at the old top. The stack holds addresses of these locals, so all four
// must be gone before the test returns.
TEST_F(ExtensionModulesTest, HeapServiceDropsTheMostRecentProtectedVariables)
{
    LogoValue a = 0, b = 0, c = 0, d = 0;
    const uint16_t before = ProtectCount;
    LogoHeapRecord r{};
    r.Operation = LogoProtect;
    for (LogoValue* v : {&a, &b, &c, &d}) {
        r.Variable = v;
        HeapService(&r);
    }
    EXPECT_EQ(ProtectCount, before + 4);
    r.Operation = LogoUnprotect;
    r.Number = 3;
    HeapService(&r);
    EXPECT_EQ(ProtectCount, before + 1);
    EXPECT_EQ(ProtectStack[before], &a);
    r.Number = 1;
    HeapService(&r);
    EXPECT_EQ(ProtectCount, before);
}

// The impossible request makes the service fail with error 9. The jump out is held back so that it
// does not cut through the module's own frames; CallModule throws it once the module has returned.
// The flag returned proves that the statements after the service call still ran.
TEST_F(ExtensionModulesTest, AJumpInsideAServiceWaitsForTheModuleToReturn)
{
    LogoHeapRecord r{};
    r.Operation = LogoMakeAtom;
    r.Byte = 1;
    r.Number = 0xFFFF;
    bool returned = false;
    CatchFrameArming arming;
    EXPECT_THROW(CallModule([&] {
                     HeapService(&r);
                     returned = true;
                     return 0;
                 }),
                 CatchFrame);
    arming.Recover();
    EXPECT_TRUE(returned);
    EXPECT_FALSE(RecoveryJumpHeld);
    EXPECT_EQ(ErrorCode, 9);
    // The error was provoked on purpose and ErrorCode is global, so it is cleared here.
    ErrorCode = 0;
}

}  // namespace

}  // namespace kestrando
