/*
 * Translates between backslashed code-page file names and the host's paths. OsPath takes the
 * converted path as it stands when it exists; otherwise it walks the components from the root, and
 * UniqueMatch looks for an entry that differs only in case. NameFromOutside and NameFromOsPath go
 * the opposite way.
 */
#include "platform/os_paths.h"

#include "platform/code_page.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

bool HasDrive(std::string_view name)
{
    return name.size() >= 2 && name[1] == ':' &&
           ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

// The entry of folder whose name matches component without case, when exactly one does.
std::optional<std::string> UniqueMatch(const fs::path& folder, const QString& component)
{
    std::error_code error;
    fs::directory_iterator entries(folder.empty() ? fs::path(".") : folder, error);
    if (error) return std::nullopt;
    std::optional<std::string> match;
    for (const auto& entry : entries) {
        const std::string file = entry.path().filename().string();
        if (QString::fromStdString(file).compare(component, Qt::CaseInsensitive) != 0) continue;
        // Two entries that differ only in case leave the choice open, so neither is taken.
        if (match) return std::nullopt;
        match = file;
    }
    return match;
}

} // namespace

std::optional<fs::path> OsPath(std::string_view name)
{
    if (name.size() > MaxFileNameLength) return std::nullopt;
    // The drive letter is dropped: C:\A\B.TXT turns into /A/B.TXT, and C:B.TXT into a relative
    // path.
    if (HasDrive(name)) name.remove_prefix(2);
    QString text = CodePageToQString(name);
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const fs::path written = text.toStdString();
    std::error_code error;
    if (fs::exists(written, error)) return written;

    fs::path resolved = written.root_path();
    for (const auto& part : written.relative_path()) {
        const fs::path next = resolved / part;
        if (part == "." || part == ".." || fs::exists(next, error)) {
            resolved = next;
            continue;
        }
        const auto match = UniqueMatch(resolved, QString::fromStdString(part.string()));
        // A part without a match stays as written, so a file yet to be created still gets a path
        // inside its resolved folder.
        resolved /= match ? fs::path(*match) : part;
    }
    return resolved;
}

std::string NameFromOutside(const QString& name)
{
    QString text = name;
    text.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return QStringToCodePage(text);
}

std::string NameFromOsPath(const fs::path& path)
{
    return NameFromOutside(QString::fromStdString(path.string()));
}
