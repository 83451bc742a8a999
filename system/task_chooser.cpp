/*
 * Lists the files that match a pattern by their titles and opens the chosen one in a task window.
 * The dialog fills its list in SetupWindow, keeping the file names in a vector parallel to the
 * rows. CanClose turns the selected row back into a file name and writes it over the caller's
 * pattern string. ChooseAndOpenTask then reads that string, raising a window already open for the
 * file or making a new one.
 */
#include "system/task_chooser.h"

#include <QListWidget>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

#include "choosers/chooser_request.h"
#include "interpreter/io/folders.h"
#include "interpreter/system/task_file.h"
#include "native/os_paths.h"
#include "platform/code_page.h"
#include "system/task_window.h"
#include "windows/beep.h"
#include "windows/exec_dialog.h"
#include "windows/ui_menu.h"

namespace kestrando {

namespace {

constexpr int TaskList = 102;
constexpr int HelpButton = 132;
constexpr uint16_t TaskChooserCaption = 89;
constexpr uint16_t TaskChooserHelpTopic = 513;
constexpr size_t ItemWidth = 100;

constexpr std::array<TControlTemplate, 4> TaskChooserControls = {{
    {TaskList, ControlKind::ListBox, 0, 6, 6, 200, 100},
    {IDOK, ControlKind::DefaultButton, 1, 212, 6, 50, 14},
    {IDCANCEL, ControlKind::Button, 2, 212, 24, 50, 14},
    {HelpButton, ControlKind::Button, 5, 212, 42, 50, 14},
}};
constexpr TDialogTemplate TaskChooserTemplate = {TaskChooserCaption, 20, 20, 268, 112, TaskChooserControls};

struct TPattern {
    std::string Folder;  // with its last "\"
    std::string Name;    // the file part, "*" for any base name
};

// "C:\T\*.txt" splits into "C:\T\" and "*.txt"; without a backslash the folder is empty.
TPattern SplitPattern(const std::string& pattern)
{
    const size_t slash = pattern.find_last_of('\\');
    return slash == std::string::npos ? TPattern{"", pattern}
                                      : TPattern{pattern.substr(0, slash + 1), pattern.substr(slash + 1)};
}

// "*" stands for any base name; the rest compares without case.
bool Matches(const std::string& name, const std::string& pattern)
{
    const size_t star = pattern.find('*');
    const auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return s;
    };
    if (star == std::string::npos)
        return lower(name) == lower(pattern);
    // Only the first star is a wildcard. The length test below keeps head and tail from sharing
    // characters: "ab*ba" must not match "aba", where 2 + 2 exceeds 3.
    const std::string head = lower(pattern.substr(0, star));
    const std::string tail = lower(pattern.substr(star + 1));
    const std::string n = lower(name);
    return n.size() >= head.size() + tail.size() && n.starts_with(head) && n.ends_with(tail);
}

// The title a task file shows in the list: its header's title, else its name, padded; question
// marks when it cannot be read.
std::string ItemText(const std::string& folder, const std::string& name)
{
    const auto path = OsPath(folder + name);
    std::ifstream file(path ? *path : std::filesystem::path(), std::ios::binary);
    if (!path || !file)
        return std::string(ItemWidth, '?');
    // The title comes from the first line, so the first 256 bytes are enough. A shorter file ends
    // the read early, and gcount gives the part that was filled.
    std::string bytes(256, '\0');
    file.read(bytes.data(), std::streamsize(bytes.size()));
    bytes.resize(size_t(file.gcount()));
    const std::vector<std::string> lines = TaskFileLines(bytes);
    std::string title = lines.empty() ? std::string() : ParseTaskHeader(lines[0]).Title;
    if (title.empty())
        title = name;
    // Pads to 100 characters but never cuts a longer title.
    title.resize(std::max(title.size(), ItemWidth), ' ');
    return title;
}

}  // namespace

// The pattern is kept by reference, so the caller's string must outlive the dialog.
TTaskChooserDialog::TTaskChooserDialog(QWidget* parent, std::string& pattern)
    : TLogoDialog(parent, TaskChooserTemplate), pattern_(pattern)
{
    if (auto* list = List())
        connect(list, &QListWidget::itemDoubleClicked, this, [this] { Command(IDOK); });
}

QListWidget* TTaskChooserDialog::List() const { return qobject_cast<QListWidget*>(DialogControl(*this, TaskList)); }

void TTaskChooserDialog::SetupWindow()
{
    const TPattern pattern = SplitPattern(pattern_);
    files_.clear();
    std::error_code error;
    if (const auto folder = OsPath(pattern.Folder.empty() ? "." : pattern.Folder)) {
        // With an error code, a folder that cannot be opened gives an empty list instead of an
        // exception.
        for (const auto& entry : std::filesystem::directory_iterator(*folder, error)) {
            const std::string name = NameFromOsPath(entry.path().filename());
            std::error_code statusError;
            if (entry.is_regular_file(statusError) && Matches(name, pattern.Name))
                files_.push_back(name);
        }
    }
    // Sorting comes before the rows are added, since row n must stand for files_[n]. The order is
    // by file name, not by the title shown.
    std::sort(files_.begin(), files_.end());
    QListWidget* list = List();
    for (const std::string& name : files_)
        list->addItem(CodePageToQString(ItemText(pattern.Folder, name)));
}

// Help is handled here and leaves the dialog open; other commands go to the base class.
void TTaskChooserDialog::Command(int id)
{
    if (id == HelpButton) {
        if (ChooserHelp)
            ChooserHelp(TaskChooserHelpTopic);
        return;
    }
    TLogoDialog::Command(id);
}

// Refuses with a beep when no row is selected, as currentRow is then -1. On success the pattern is
// replaced by the full name, whose folder part is unchanged, so a repeated call still works.
bool TTaskChooserDialog::CanClose()
{
    const int row = List() ? List()->currentRow() : -1;
    if (row < 0 || size_t(row) >= files_.size()) {
        MessageBeep();
        return false;
    }
    pattern_ = SplitPattern(pattern_).Folder + files_[size_t(row)];
    return true;
}

void ChooseAndOpenTask(QWidget* parent)
{
    // Holds the search pattern going in and the chosen file name coming out.
    std::string pattern = ProblemFolder + "\\*.txt";
    TTaskChooserDialog dialog(parent, pattern);
    if (ExecDialog(dialog) != IDOK)
        return;
    // A file already open is brought to the front rather than shown in a second window.
    if (TTaskWindow* open = FindTaskWindow(pattern)) {
        open->raise();
        return;
    }
    if (TTaskWindow* window = TTaskWindow::Init(MainAppWindow(), pattern))
        window->show();
}

}  // namespace kestrando
