/*
 * Checks the translation between backslash names in the code page and UTF-8 paths of the system.
 * Tests that depend on existing files build them in a temporary folder and turn its path into a
 * name with NameFromOsPath first.
 */
#include "native/os_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdlib.h>

namespace kestrando {

namespace fs = std::filesystem;

namespace {

// Owns a fresh folder and deletes it with its content at the end of the test.
class TTempFolder {
public:
    TTempFolder()
    {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char name[] = "/tmp/kestrando-paths-XXXXXX";
        path_ = mkdtemp(name);
    }
    ~TTempFolder() { fs::remove_all(path_); }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

}  // namespace

TEST(OsPath, SeparatorsDriveAndRoot)
{
    EXPECT_EQ(OsPath("C:\\tmp\\x.lgo"), fs::path("/tmp/x.lgo"));
    EXPECT_EQ(OsPath("\\tmp"), fs::path("/tmp"));
    EXPECT_EQ(NameFromOutside("/home/ann/b.lgp"), "\\home\\ann\\b.lgp");
}

TEST(OsPath, ResolvesCaseComponentByComponent)
{
    TTempFolder dir;
    const fs::path root = dir.Path();
    fs::create_directories(root / "Project" / "Games");
    std::ofstream(root / "Project" / "Games" / "Tree.LGO") << "x";
    const std::string base = NameFromOsPath(root);
    EXPECT_EQ(OsPath(base + "\\project\\GAMES\\tree.lgo"), root / "Project" / "Games" / "Tree.LGO");
    // A missing file keeps its written name under the resolved folder.
    EXPECT_EQ(OsPath(base + "\\PROJECT\\new.lgo"), root / "Project" / "new.lgo");
}

TEST(OsPath, AmbiguousMatchKeepsTheWrittenName)
{
    TTempFolder dir;
    const fs::path root = dir.Path();
    std::ofstream(root / "a.lgo") << "1";
    std::ofstream(root / "A.lgo") << "2";
    // Both files match when case is ignored and neither matches exactly, so choosing one would be
    // arbitrary; the written name is kept.
    EXPECT_EQ(OsPath(NameFromOsPath(root) + "\\A.LGO"), root / "A.LGO");
}

TEST(OsPath, CodePageNamesBecomeUtf8) { EXPECT_EQ(OsPath("\\tmp\\gr\xfc\xdf"), fs::path("/tmp/gr\xc3\xbc\xc3\x9f")); }

TEST(OsPath, TooLongIsRefusedNotCut)
{
    // 300 characters exceed the 255 bytes that common file systems allow for one name, 200 do not.
    // The result is empty instead of a shortened path that could name another file.
    EXPECT_FALSE(OsPath("\\" + std::string(300, 'a')));
    EXPECT_TRUE(OsPath("\\" + std::string(200, 'a')));
}

}  // namespace kestrando
