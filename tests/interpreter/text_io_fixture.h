#pragma once
// The whole interpreter working in a temporary program folder.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include <unistd.h>

#include "interpreter/io/folders.h"
#include "interpreter/io/source_loading.h"
#include "native/file_names.h"
#include "native/os_paths.h"
#include "tests/interpreter/interpreter_fixture.h"

namespace kestrando {

namespace text_io_test {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

class TextIOTest : public interpreter_test::InterpreterTest {
protected:
    void SetUp() override
    {
        InterpreterTest::SetUp();
        root = fs::temp_directory_path() / ("textio-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "projects");
        // Temporary files of this test go to a folder of its own, so tests running at the same
        // time cannot see them.
        fs::create_directories(root / "tmp");
        const char* tmp = std::getenv("TMPDIR");
        savedTmpDir = tmp ? std::optional<std::string>(tmp) : std::nullopt;
        setenv("TMPDIR", (root / "tmp").c_str(), 1);
        BaseFolder = NameFromOsPath(root);
        InitFolderPaths();
        LoadFileName.clear();
        ImageFileName.clear();
    }

    void TearDown() override
    {
        InterpreterTest::TearDown();
        if (savedTmpDir)
            setenv("TMPDIR", savedTmpDir->c_str(), 1);
        else
            unsetenv("TMPDIR");
        fs::remove_all(root);
    }

    // Runs the line and answers what it wrote to the text window, line ends as written.
    std::string Output(std::string_view line)
    {
        console.written.clear();
        EXPECT_EQ(Run(line), 0) << line;
        return console.written;
    }

    fs::path Project() const { return root / "projects"; }

    fs::path root;
    std::optional<std::string> savedTmpDir;
};

}  // namespace text_io_test

}  // namespace kestrando
