/*
 * Tests, erases, reads and writes files that are named in the program's own form. Names pass
 * through OsPath before the disk is touched, and MakeTempFileName goes the other way through
 * NameFromOsPath. Failures come back as false, as nothing or as an error number, according to the
 * function. Each call opens and closes what it needs, so no handle outlives it.
 */
#include "native/file_access.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "native/os_paths.h"

namespace kestrando {

namespace fs = std::filesystem;

namespace {

// These forms are accepted without asking the disk. A bare "C:" needs this, because OsPath drops
// the drive and would leave an empty path.
bool IsDriveOrRoot(std::string_view name)
{
    if (name == "\\.")
        return true;
    if (name.size() < 2)
        return false;
    const std::string_view rest = name.substr(1);
    return rest == ":" || rest == ":\\" || rest == ":\\.";
}

struct TFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool FileExists(std::string_view name)
{
    if (name.empty())
        return false;
    const auto path = OsPath(name);
    if (!path)
        return false;
    std::error_code error;
    // Opening a folder for reading can succeed on Linux, so folders are ruled out first.
    if (fs::is_directory(*path, error))
        return false;
    std::FILE* file = std::fopen(path->c_str(), "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

int EraseFileByName(std::string_view name)
{
    const auto path = OsPath(name);
    if (!path)
        return ENAMETOOLONG;
    std::error_code error;
    // fs::remove would also delete an empty folder, so folders are answered here as not found.
    if (!fs::exists(*path, error) || fs::is_directory(*path, error))
        return ENOENT;
    if (!fs::remove(*path, error))
        return error ? error.value() : ENOENT;
    return 0;
}

bool FolderExists(std::string& name, bool stripPattern)
{
    std::string copy = name;
    // "C:\work\*.txt" is tested as "C:\work". A pattern without "\" leaves an empty copy, which
    // counts as not existing. With stripPattern the name is cut even when the answer is then
    // false.
    if (const auto star = copy.find('*'); star != std::string::npos) {
        const auto slash = copy.rfind('\\', star);
        copy.erase(slash == std::string::npos ? 0 : slash);
        if (stripPattern)
            name = copy;
    }
    bool exists = IsDriveOrRoot(copy);
    if (!exists) {
        const auto path = OsPath(copy);
        std::error_code error;
        exists = path && !copy.empty() && fs::is_directory(*path, error);
    }
    if (!exists)
        return false;
    // Works on the caller's name, not on the copy: "C:\work\.\." becomes "C:\work", and "\." alone
    // becomes empty.
    while (name.size() >= 2 && name.compare(name.size() - 2, 2, "\\.") == 0)
        name.erase(name.size() - 2);
    return true;
}

bool MakeTempFileName(std::string& name, std::string_view prefix)
{
    std::error_code error;
    const fs::path folder = fs::temp_directory_path(error);
    if (error)
        return false;
    std::string pattern = (folder / (std::string(prefix) + "XXXXXX")).string();
    // mkstemp fills in the X characters in place and creates the file, which stays on disk after
    // the close and so keeps the name taken.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return false;
    ::close(fd);
    std::string made = NameFromOsPath(pattern);
    // OsPath refuses a longer name, so the caller could never open the file; it is deleted and
    // name stays unchanged.
    if (made.size() > MaxFileNameLength) {
        ::unlink(pattern.c_str());
        return false;
    }
    name = std::move(made);
    return true;
}

std::optional<std::string> ReadWholeFile(std::string_view name)
{
    const auto path = OsPath(name);
    if (!path)
        return std::nullopt;
    std::error_code error;
    if (fs::is_directory(*path, error))
        return std::nullopt;
    std::unique_ptr<std::FILE, TFileCloser> file(std::fopen(path->c_str(), "rb"));
    if (!file)
        return std::nullopt;
    std::string bytes;
    char buffer[32768];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes.append(buffer, got);
    // fread answers 0 at the end and on an error alike; this check keeps a partly read file from
    // passing as whole.
    if (std::ferror(file.get()))
        return std::nullopt;
    return bytes;
}

bool WriteWholeFile(std::string_view name, std::string_view bytes)
{
    const auto path = OsPath(name);
    if (!path)
        return false;
    std::FILE* file = std::fopen(path->c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing writes out what is still buffered, so its result counts too. fclose stands first so
    // that the file is closed even after a short write.
    return std::fclose(file) == 0 && written;
}

int WriteFileAtomically(std::string_view name, std::string_view bytes)
{
    const auto path = OsPath(name);
    // An empty name or one ending in "\" has no file part from which to build the temporary name.
    if (!path || !path->has_filename())
        return ENAMETOOLONG;
    struct stat old { };
    mode_t mode = 0666;
    if (::stat(path->c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode))
            return EISDIR;
        // rename needs no write permission on the old file, so without this test a read-only file
        // would be replaced.
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            return EACCES;
        mode = old.st_mode & 07777;
    } else {
        // The mask can only be read by setting it, so it is put back at once. With a mask of 022 a
        // new file gets 0666 less 022, which is 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    // The temporary file must be in the target's own folder, as rename does not work across file
    // systems.
    const fs::path folder = path->has_parent_path() ? path->parent_path() : fs::path(".");
    std::string temporary = (folder / ("." + path->filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return errno;
    int failure = 0;
    for (size_t done = 0; failure == 0 && done < bytes.size();) {
        // A write may take only part of the bytes or be interrupted by a signal; the loop goes on
        // from done in both cases.
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno != EINTR)
            failure = errno;
        else if (wrote > 0)
            done += size_t(wrote);
    }
    // mkstemp creates the file with access for its owner only, so the wanted mode is set before
    // the file takes the target's name.
    if (failure == 0 && ::fchmod(fd, mode) != 0)
        failure = errno;
    // The bytes must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete content.
    if (failure == 0 && ::fsync(fd) != 0)
        failure = errno;
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && ::rename(temporary.c_str(), path->c_str()) != 0)
        failure = errno;
    if (failure != 0) {
        ::unlink(temporary.c_str());
        return failure;
    }
    // Syncing the folder makes the rename itself last through a crash. The file is already
    // replaced by then, so a failure here is not reported.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

}  // namespace kestrando
