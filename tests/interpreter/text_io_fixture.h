#pragma once
// The whole interpreter working in a temporary program folder.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <unistd.h>

#include "interpreter/folders.h"
#include "interpreter/source_loading.h"
#include "platform/native/file_names.h"
#include "platform/native/os_paths.h"
#include "tests/interpreter/interpreter_fixture.h"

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
        root = fs::temp_directory_path() /
               ("textio-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "projects");
        BaseFolder = NameFromOsPath(root);
        InitFolderPaths();
        LoadFileName.clear();
        ImageFileName.clear();
    }

    void TearDown() override
    {
        InterpreterTest::TearDown();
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
};

} // namespace text_io_test
