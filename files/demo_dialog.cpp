/*
 * Shows the projects and sub-folders of a folder as icons and lets the user walk down and up again
 * before choosing a project. Fill reads the folder at folder_ + subPath_ into entries_ and builds
 * the list widget in the same order, so a row number is also an index into entries_. Command
 * treats OK and a double click alike: a project sets Chosen and ends the dialog, while a folder or
 * the way up changes subPath_ and calls Fill again.
 */
#include "files/demo_dialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QPixmap>
#include <QStyle>

#include <algorithm>
#include <array>
#include <vector>

#include "files/project/project_preview.h"
#include "native/ascii_case.h"
#include "native/code_page_case.h"
#include "native/folder_listing.h"
#include "platform/bitmap_files.h"
#include "platform/code_page.h"
#include "windows/exec_dialog.h"
#include "windows/logo_dialog.h"

namespace kestrando {

namespace {

constexpr size_t MaxEntries = 100;
constexpr int ColumnWidth = 64;
constexpr int IconBand = 48;
constexpr uint32_t White = 0xFFFFFF;

constexpr std::array<TControlTemplate, 3> DemoControls = {{
    {DemoList, ControlKind::ListBox, 0, 6, 6, 260, 110},
    {IDOK, ControlKind::DefaultButton, 1, 60, 122, 56, 14},
    {IDCANCEL, ControlKind::Button, 2, 150, 122, 56, 14},
}};
constexpr TDialogTemplate DemoTemplate = {70, 30, 30, 272, 142, DemoControls};

enum class TEntryKind { Project, Folder, Up };

struct TDemoEntry {
    std::string Caption;
    // For a project the shown name without extension, for a folder the name as found on disk;
    // Command appends it to subPath_.
    std::string Name;
    TEntryKind Kind;
    QPixmap Icon;  // a project's own; null for the default
};

// Letters after the first lowered.
std::string ShownName(std::string_view name)
{
    // The first character stays as it is: "MYDEMO" becomes "Mydemo".
    return name.empty() ? std::string() : name.front() + LowerAToZ(name.substr(1));
}

bool CaptionBefore(const TDemoEntry& a, const TDemoEntry& b)
{
    // Captions that differ only in case count as equal, so the stable sort leaves them in listing
    // order. The casts keep characters above 127 from turning negative where char is signed.
    return std::lexicographical_compare(a.Caption.begin(), a.Caption.end(), b.Caption.begin(), b.Caption.end(),
                                        [](char x, char y) { return UpCaseChar(uint8_t(x)) < UpCaseChar(uint8_t(y)); });
}

class TNewDemoDialog : public TLogoDialog {
public:
    TNewDemoDialog(QWidget* parent, std::string folder) : TLogoDialog(parent, DemoTemplate), folder_(std::move(folder))
    {
    }

    void SetupWindow() override
    {
        auto* list = List();
        const QFontMetrics metrics(list->font());
        list->setViewMode(QListView::IconMode);
        list->setFlow(QListView::TopToBottom);
        list->setWrapping(true);
        list->setResizeMode(QListView::Adjust);
        list->setMovement(QListView::Static);
        list->setIconSize(QSize(32, 32));
        // A cell is one line of text plus 48 pixels high, which leaves room for the 32-pixel icon.
        list->setGridSize(QSize(ColumnWidth, metrics.height() + metrics.leading() + IconBand));
        connect(list, &QListWidget::itemDoubleClicked, this, [this] { Command(IDOK); });
        Fill();
    }

    void Command(int id) override
    {
        if (id != IDOK) {
            TLogoDialog::Command(id);
            return;
        }
        const int row = List()->currentRow();
        // Without a current item the row is -1; OK then does nothing and the dialog stays open.
        if (row < 0 || size_t(row) >= entries_.size())
            return;
        const TDemoEntry entry = entries_[size_t(row)];
        if (entry.Kind == TEntryKind::Project) {
            // The path is relative to folder_, for example "Games\" + "Maze" gives "Games\Maze".
            Chosen = subPath_ + entry.Name;
            done(IDOK);
            return;
        }
        if (entry.Kind == TEntryKind::Folder) {
            subPath_ += entry.Name + "\\";
        } else if (!subPath_.empty()) {
            // From "A\B\" the final "\" goes first, then what follows the "\" before it, leaving
            // "A\". From "A\" no other "\" remains, so the erase starts at 0 and the path is empty
            // again, which is the starting folder.
            subPath_.pop_back();
            subPath_.erase(subPath_.rfind('\\') == std::string::npos ? 0 : subPath_.rfind('\\') + 1);
        }
        Fill();
    }

    std::string Chosen;

private:
    QListWidget* List() const { return qobject_cast<QListWidget*>(DialogControl(*this, DemoList)); }

    void Fill()
    {
        const std::string search = folder_ + subPath_;
        std::vector<TDemoEntry> projects;
        for (const TFolderEntry& found : ListFolder(search + "*.lgp", false)) {
            const std::string name = found.Name.substr(0, found.Name.rfind('.'));
            TDemoEntry entry{"", ShownName(name), TEntryKind::Project, {}};
            if (const auto icon = ReadProjectPreview(search + name, entry.Caption, White, 1))
                entry.Icon = QPixmap::fromImage(ImageOfDib(*icon));
            // A project whose preview supplies no caption is listed and sorted by its name.
            if (entry.Caption.empty())
                entry.Caption = entry.Name;
            projects.push_back(std::move(entry));
        }
        std::vector<TDemoEntry> folders;
        for (const TFolderEntry& found : ListFolder(search + "*.*", true))
            folders.push_back({ShownName(found.Name), found.Name, TEntryKind::Folder, {}});
        // The two kinds are sorted apart, so projects come before folders whatever their captions
        // are.
        std::stable_sort(projects.begin(), projects.end(), CaptionBefore);
        std::stable_sort(folders.begin(), folders.end(), CaptionBefore);
        entries_ = std::move(projects);
        entries_.insert(entries_.end(), folders.begin(), folders.end());
        // The cut comes after the sort and takes from the end, so folders go first: 98 projects
        // and 5 folders leave 98 projects and 2 folders.
        if (entries_.size() > MaxEntries)
            entries_.resize(MaxEntries);
        // Added after the cut, so the way up is there even in a full list, which then has 101
        // entries.
        if (!subPath_.empty())
            entries_.push_back({"..", "..", TEntryKind::Up, {}});

        auto* list = List();
        list->clear();
        const QStyle* style = QApplication::style();
        // Projects without an icon of their own take the parent window's icon, or the style's file
        // icon when there is no parent or it has none.
        const QIcon projectIcon = parentWidget() && !parentWidget()->windowIcon().isNull()
                                      ? parentWidget()->windowIcon()
                                      : style->standardIcon(QStyle::SP_FileIcon);
        for (const TDemoEntry& entry : entries_) {
            const QIcon icon = !entry.Icon.isNull()                ? QIcon(entry.Icon)
                               : entry.Kind == TEntryKind::Project ? projectIcon
                               : entry.Kind == TEntryKind::Folder  ? style->standardIcon(QStyle::SP_DirIcon)
                                                                   : style->standardIcon(QStyle::SP_FileDialogToParent);
            // The item adds itself to the list, which owns it and deletes it at the next clear().
            new QListWidgetItem(icon, CodePageToQString(entry.Caption), list);
        }
        // With the first row current, OK works at once after each refill.
        if (list->count() > 0)
            list->setCurrentRow(0);
    }

    std::string folder_;
    std::string subPath_;  // the folders opened below the demonstration folder, each with "\"
    std::vector<TDemoEntry> entries_;
};

}  // namespace

bool RunNewDemoDialog(QWidget* parent, std::string& folder)
{
    TNewDemoDialog dialog(parent, folder);
    if (ExecDialog(dialog) != IDOK)
        return false;
    // After Cancel the caller's string is left unchanged.
    folder = dialog.Chosen;
    return true;
}

}  // namespace kestrando
