/*
 * Implements the browsing that the program's file dialogs share. The state is the current folder,
 * the wildcard pattern and the last accepted file; a change of folder or pattern is followed by
 * ShowFolder, which rebuilds both lists from them. SetupWindow must run before the lists mean
 * anything, since it sets the first pattern and connects the signals. CanClose decides what the
 * typed name means: a pattern or a folder is shown and the dialog stays open, while an existing
 * file is stored for ChosenPath. Names are kept as code page strings with backslashes, and the
 * root folder is the empty string in the folder list's data.
 */
#include "files/open_file_dialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>

#include "files/file_dialog_help.h"
#include "native/file_access.h"
#include "native/folder_listing.h"
#include "platform/code_page.h"
#include "windows/beep.h"
#include "windows/ui_menu.h"

namespace kestrando {

namespace {

constexpr size_t NameLimit = 255;

// A name without a backslash comes back whole; one that ends in a backslash gives an empty string.
std::string LastComponent(std::string_view name)
{
    const size_t slash = name.find_last_of('\\');
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

bool HasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

// The names that match any of the patterns separated by ";", sorted.
std::vector<std::string> Names(const std::string& folder, std::string_view patterns, bool folders)
{
    std::vector<std::string> names;
    // For "*.bmp;*.lgp" the passes cover 0 to 5 and 6 to 11, then at is 12 and the loop ends. The
    // min turns a missing ";" into the end of the text, and "<=" gives an empty pattern list one
    // pass too.
    for (size_t at = 0; at <= patterns.size();) {
        const size_t end = std::min(patterns.find(';', at), patterns.size());
        for (const TFolderEntry& entry :
             ListFolder(folder + '\\' + std::string(patterns.substr(at, end - at)), folders))
            names.push_back(entry.Name);
        at = end + 1;
    }
    std::sort(names.begin(), names.end());
    // A name that matches two patterns is listed twice. unique drops only neighbours, so the sort
    // has to come first.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}  // namespace

TOpenFileDialog::TOpenFileDialog(QWidget* parent, const TDialogTemplate& dialogTemplate, std::string folder,
                                 std::vector<TFileFilter> filters, std::string defaultExtension)
    : TLogoDialog(parent, dialogTemplate), folder_(std::move(folder)), filters_(std::move(filters)),
      defaultExtension_(std::move(defaultExtension))
{
    // "\work\" becomes "\work", because names are later joined as folder, backslash, name.
    while (folder_.size() > 1 && folder_.back() == '\\')
        folder_.pop_back();
}

void TOpenFileDialog::SetupWindow()
{
    auto* types = qobject_cast<QComboBox*>(DialogControl(*this, FileTypeList));
    for (const TFileFilter& filter : filters_)
        types->addItem(CodePageToQString(filter.Description));
    pattern_ = filters_.empty() ? "*" : filters_.front().Pattern;
    // Connected after the list is filled: adding the first item already changes the index and
    // would list the folder too early. The first pattern is therefore set by hand above.
    connect(types, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && size_t(index) < filters_.size()) {
            pattern_ = filters_[size_t(index)].Pattern;
            ShowFolder();
        }
    });
    // Checked for null because a template may leave the drive list out, as the folder dialog's
    // does.
    if (QWidget* drives = DialogControl(*this, DriveList))
        drives->hide();
    auto* files = qobject_cast<QListWidget*>(DialogControl(*this, FileList));
    connect(files, &QListWidget::currentTextChanged, this, [this](const QString& name) {
        // An empty name means that no item is current; what stands in the edit is then kept.
        if (!name.isEmpty())
            qobject_cast<QLineEdit*>(DialogControl(*this, FileNameEdit))->setText(name);
    });
    // Command is virtual, so a derived dialog handles the double-click as it does its own OK.
    connect(files, &QListWidget::itemDoubleClicked, this, [this] { Command(IDOK); });
    auto* folders = qobject_cast<QListWidget*>(DialogControl(*this, FolderList));
    connect(folders, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OpenFolder(item->data(Qt::UserRole).toByteArray().toStdString()); });
    ShowFolder();
}

void TOpenFileDialog::Command(int id)
{
    if (id == FileDialogHelpButton && helpTopic_ != 0)
        AskFileDialogHelp(helpTopic_);
    else
        TLogoDialog::Command(id);
}

void TOpenFileDialog::OpenFolder(const std::string& folder)
{
    folder_ = folder;
    ShowFolder();
}

// The folder list holds the ancestors, the folder itself, then its sub-folders; each item's
// data is the folder's full name.
void TOpenFileDialog::ShowFolder()
{
    SetWindowText(DialogControl(*this, FolderText), CodePageToQString(folder_));
    auto* folders = qobject_cast<QListWidget*>(DialogControl(*this, FolderList));
    folders->clear();
    auto add = [folders](const std::string& label, const std::string& full) {
        auto* item = new QListWidgetItem(CodePageToQString(label), folders);
        item->setData(Qt::UserRole, QByteArray(full.data(), qsizetype(full.size())));
    };
    // The root is stored as an empty name, so that adding a backslash and a name gives "\name".
    add("\\", "");
    // The search starts at 1 to skip the leading backslash. For "\a\b\c" the loop adds "\a" and
    // "\a\b", labelled "a" and "b"; the folder itself follows below.
    for (size_t at = folder_.find('\\', 1); at != std::string::npos; at = folder_.find('\\', at + 1))
        add(LastComponent(folder_.substr(0, at)), folder_.substr(0, at));
    if (!folder_.empty())
        add(LastComponent(folder_), folder_);
    for (const std::string& name : Names(folder_, "*", true))
        add(name, folder_ + '\\' + name);
    auto* files = qobject_cast<QListWidget*>(DialogControl(*this, FileList));
    files->clear();
    for (const std::string& name : Names(folder_, pattern_, false))
        files->addItem(CodePageToQString(name));
}

// A typed name as a full name: absolute from "\", else in the folder, ".." climbing.
std::string TOpenFileDialog::Resolved(std::string_view typed) const
{
    // In folder "\a\b" the typed "..\c" first cuts full to "\a" and then gives "\a\c". A ".." at
    // the root stays at the root, and empty parts and "." are skipped, so doubled or trailing
    // backslashes vanish.
    std::string full = typed.starts_with('\\') ? std::string() : folder_;
    size_t at = typed.starts_with('\\') ? 1 : 0;
    while (at <= typed.size()) {
        const size_t end = std::min(typed.find('\\', at), typed.size());
        const std::string_view part = typed.substr(at, end - at);
        if (part == "..") {
            const size_t up = full.find_last_of('\\');
            full.resize(up == std::string::npos ? 0 : up);
        } else if (!part.empty() && part != ".")
            full += '\\' + std::string(part);
        at = end + 1;
    }
    return full;
}

std::string TOpenFileDialog::TypedPath() const
{
    const std::string typed = TypedText();
    // An empty edit gives an empty string, where Resolved would return the current folder.
    return typed.empty() ? std::string() : Resolved(typed);
}

std::string TOpenFileDialog::TypedText() const
{
    // The limit is applied after the conversion, so it counts characters of the code page string.
    std::string typed =
        QStringToCodePage(qobject_cast<QLineEdit*>(DialogControl(*this, FileNameEdit))->text().trimmed())
            .substr(0, NameLimit);
    std::replace(typed.begin(), typed.end(), '/', '\\');
    return typed;
}

int TOpenFileDialog::SelectedType() const
{
    return qobject_cast<QComboBox*>(DialogControl(*this, FileTypeList))->currentIndex();
}

// Only the first pattern of a filter counts: "*.bmp;*.dib" gives "bmp". "*" has no point and "*.*"
// has a wildcard after it, so both fall back to the default, as does a list without a selection.
std::string TOpenFileDialog::SelectedExtension() const
{
    const int type = SelectedType();
    if (type < 0 || size_t(type) >= filters_.size())
        return defaultExtension_;
    const std::string& patterns = filters_[size_t(type)].Pattern;
    const std::string pattern = patterns.substr(0, patterns.find(';'));
    const size_t dot = pattern.rfind('.');
    if (dot == std::string::npos || pattern.find_first_of("*?", dot) != std::string::npos)
        return defaultExtension_;
    return pattern.substr(dot + 1);
}

bool TOpenFileDialog::CanClose()
{
    const std::string typed = TypedText();
    if (typed.empty())
        return false;
    if (HasWildcard(typed)) {
        pattern_ = LastComponent(typed);
        ShowFolder();
        return false;
    }
    std::string full = Resolved(typed);
    // Folders are tested before an extension is added, so that typing "house" opens a folder of
    // that name and does not look for a file "house.lgp".
    if (std::string folder = full; FolderExists(folder, false)) {
        OpenFolder(full);
        return false;
    }
    // The name is tried as typed first; only if no such file exists and its last part has no point
    // does "\work\house" become "\work\house.lgp".
    if (const std::string extension = SelectedExtension();
        LastComponent(full).find('.') == std::string::npos && !extension.empty() && !FileExists(full))
        full += '.' + extension;
    // On a refusal chosen_ keeps its earlier value, so ChosenPath is meaningful only after a true
    // result.
    if (!FileExists(full)) {
        MessageBeep();
        return false;
    }
    chosen_ = full;
    return true;
}

}  // namespace kestrando
