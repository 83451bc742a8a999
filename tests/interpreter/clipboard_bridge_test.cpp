/*
 * Checks how file commands treat the name "clipboard" and how the edit command prepares its item.
 * A map-backed clipboard service stands in for the system one, so the tests can plant bytes under
 * a format and see what is left. Clipboard data passes through temporary files: ResolveFileName
 * writes one and returns true, and FileToClipboard reads one back and can delete it.
 */
#include "text_io_fixture.h"

#include "interpreter/io/clipboard_bridge.h"
#include "native/file_access.h"

namespace kestrando {

namespace text_io_test {
namespace {

// Registered formats 0xC001 ("LOGOPROJECT") and 0xC002 ("lgw").
class FakeClipboard final : public TClipboardService {
public:
    std::map<uint16_t, std::string> data;
    uint16_t RegisterFormat(std::string_view name) override { return name == "LOGOPROJECT" ? 0xC001 : 0xC002; }
    // An absent format gives nullopt, which stays distinct from a format holding an empty string.
    std::optional<std::string> GetData(uint16_t format) override
    {
        const auto found = data.find(format);
        return found == data.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    bool SetData(uint16_t format, std::string_view bytes, bool emptyFirst) override
    {
        // Emptying drops the data of other formats too, not just the entry about to be replaced.
        if (emptyFirst)
            data.clear();
        data[format] = std::string(bytes);
        return true;
    }
};

class ClipboardBridgeTest : public TextIOTest {
protected:
    void SetUp() override
    {
        TextIOTest::SetUp();
        // The service goes in before the formats are registered, because registration obtains
        // their numbers from it.
        InstallClipboardService(&clipboard);
        RegisterProjectClipboardFormat();
        RegisterLgwClipboardFormat();
    }
    void TearDown() override
    {
        // The service is a member of this fixture, so its pointer is withdrawn before the object
        // is destroyed.
        InstallClipboardService(nullptr);
        RegisterProjectClipboardFormat();
        RegisterLgwClipboardFormat();
        TextIOTest::TearDown();
    }
    FakeClipboard clipboard;
};

TEST_F(ClipboardBridgeTest, ResolveFileName)
{
    std::string name = "pic";
    EXPECT_FALSE(ResolveFileName(name, ProjectFolder, ".lgp", ProjectTempPrefix, ProjectClipboardFormat));
    EXPECT_EQ(name, ProjectFolder + "\\pic.lgp");

    // The explicit length keeps the bytes after the embedded zero; without it the string would end
    // at "LGP".
    clipboard.data[ProjectClipboardFormat] = std::string("LGP\0data", 8);
    name = "Clipboard";
    EXPECT_TRUE(ResolveFileName(name, ProjectFolder, ".lgp", ProjectTempPrefix, ProjectClipboardFormat));
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(ReadWholeFile(name), std::string("LGP\0data", 8));
    EXPECT_EQ(EraseFileByName(name), 0);

    name = "clipboard";
    // No data exists in this format, yet a temporary file is still made and true returned. The
    // caller therefore has to erase the file even when ErrorCode is set.
    EXPECT_TRUE(ResolveFileName(name, ProjectFolder, ".lgw", ImageTempPrefix, LgwClipboardFormat));
    EXPECT_EQ(ErrorCode, 1050);
    EXPECT_EQ(DatumText(), "CLIPBOARD");
    EXPECT_TRUE(FileExists(name));
    EraseFileByName(name);
}

TEST_F(ClipboardBridgeTest, FileToClipboardDeletesTheFile)
{
    std::string name;
    ASSERT_TRUE(MakeTempFileName(name, ProjectTempPrefix));
    ASSERT_TRUE(WriteWholeFile(name, "project bytes"));
    // An older entry under another format shows that the clipboard is emptied first: one entry
    // remains, not two.
    clipboard.data[1] = "old";
    EXPECT_TRUE(FileToClipboard(name, ProjectClipboardFormat, true));
    EXPECT_EQ(clipboard.data.size(), 1u);
    EXPECT_EQ(clipboard.data[ProjectClipboardFormat], "project bytes");
    EXPECT_FALSE(FileExists(name));
    // The first call deleted the file, so repeating it has nothing to read and returns false.
    EXPECT_FALSE(FileToClipboard(name, ProjectClipboardFormat, true));
}

TEST_F(ClipboardBridgeTest, LoadFromTheClipboardWithoutImageData)
{
    console.clipboard = "make \"c 7";
    EXPECT_EQ(Run("load \"clipboard"), 0);
    EXPECT_EQ(ValueOf("c"), "7");
}

TEST_F(TextIOTest, EditMakesNewItemsBeforeOpeningTheEditor)
{
    // With no editor hook the command ends in 29, but the empty procedure has already been
    // created.
    EXPECT_EQ(Run("edit \"fresh"), 29);
    EXPECT_EQ(Output("po \"fresh"), "to fresh\r\nend\r\n\r\n");
    EXPECT_EQ(Run("edit \":v"), 29);
    EXPECT_EQ(ValueOf("v"), "");

    // Static storage lets the hook use the string without capturing it.
    static std::string opened;
    EditHooks.EditItemByName = [](char kind, TValue name, uint8_t line) {
        opened = kind + getstring(name) + std::to_string(line);
        return true;
    };
    // The first quote marks a Logo word and the second is the kind handed to the hook. Kind, name
    // and line join to "plist7 with its leading quote; a name in a list arrives with a space as
    // kind and 0 as line.
    EXPECT_EQ(Run("(edit \"\"plist 7)"), 0);
    EXPECT_EQ(opened, "\"plist7");
    EXPECT_EQ(Run("edit [fresh]"), 0);
    EXPECT_EQ(opened, " fresh0");
    EXPECT_EQ(Run("edit \"print"), 11);
    EXPECT_EQ(Run("(edit \"x 251)"), 6);
    WriteBytes(Project() / "ed.lgo", "edit \"x\n");
    EXPECT_EQ(Run("load \"ed"), 528);
}

}  // namespace
}  // namespace text_io_test

}  // namespace kestrando
