/*
 * Checks that WriteFileAtomically either replaces a file completely or leaves it as it was. Each
 * test starts with a folder holding one file with the content "old", then looks at the result
 * code, the content and the number of folder entries. The entry count matters because a temporary
 * file left behind would raise it to 2.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "native/file_access.h"
#include "native/os_paths.h"

namespace kestrando {

namespace {

namespace fs = std::filesystem;

std::string Content(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct AtomicWrite : ::testing::Test {
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = fs::temp_directory_path() / ("atomic-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        target = folder / "big.lgp";
        std::ofstream(target) << "old";
        // Mode 0640 differs from the 0644 that a umask of 022 would give a new file, so lost mode
        // bits show up.
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string Name() const { return NameFromOsPath(target); }
    size_t Entries() const { return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator())); }

    fs::path folder;
    fs::path target;
};

TEST_F(AtomicWrite, ReplacesAndKeepsTheModeBits)
{
    EXPECT_EQ(WriteFileAtomically(Name(), "new bytes"), 0);
    EXPECT_EQ(Content(target), "new bytes");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(AtomicWrite, WithoutWriteBitsNothingChanges)
{
    // On POSIX a rename needs write permission on the folder, not on the file, so these bits alone
    // would not stop a replacement.
    fs::permissions(target, fs::perms::owner_read);
    EXPECT_NE(WriteFileAtomically(Name(), "new"), 0);
    EXPECT_EQ(Content(target), "old");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(AtomicWrite, FileSizeLimitLeavesTheOldFile)
{
    // The size limit is set in a child process, because it would otherwise stay in force for the
    // tests that follow.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default SIGXFSZ ends the process; when ignored, the write past the limit fails with
        // an error that the function can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(WriteFileAtomically(Name(), std::string(5000, 'x')) == 0 ? 0 : 3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(Content(target), "old");
    EXPECT_EQ(Entries(), 1u);
}

}  // namespace

}  // namespace kestrando
