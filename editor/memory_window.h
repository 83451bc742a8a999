#pragma once

// The memory window: the sorted list of every procedure, variable and property list of the
// workspace, from which items are edited, erased and buried. The workspace keeps it up to
// date through the update protocol of TMemoryWindowService. It also keeps the one item
// editor.

#include "editor/item_editor.h"
#include "editor/item_list.h"
#include "editor/item_view.h"
#include "interpreter/workspace/workspace.h"
#include "windows/logo_windows.h"

#include <QPoint>
#include <QPointer>

#include <map>
#include <memory>
#include <string>
#include <string_view>

class QListView;
class QMenu;
class QMenuBar;

namespace kestrando {

class TMemoryWindow : public TLogoAppWindow, public TMemoryWindowService {
    Q_OBJECT
public:
    TMemoryWindow();
    ~TMemoryWindow() override;

    // TMemoryWindowService.
    void BeginUpdate() override;
    void UpdateList() override;
    void AddItem(uint8_t list, TValue symbol) override;
    void ForgetCachedEntry(uint8_t, TValue) override { }
    void RefreshItemView(uint8_t list, TValue symbol) override;
    void EndUpdate() override;
    void RepaintList() override;

    // Opens the editor of the item (prefix '"' a property list, ':' a variable, else a
    // procedure) at the line; true when no error is pending afterwards.
    bool EditItemByName(std::string_view name, char prefix, int line, bool activate);
    // Sets the variable to the value and edits it, waiting until the editor is closed; true
    // when the variable then holds another value.
    bool EditValueAsVariable(std::string_view name, TValue value);
    // Empties the list and closes the editor without asking.
    void ClearAll();
    bool Command(int id);

    bool NoItemEditorOpen() const { return openEditor_.isNull(); }
    TItemEditor* OpenEditor() const { return openEditor_; }
    // The item editor's end: called from its destructor.
    void EditorClosed(TItemEditor* editor, bool definitionsChanged);
    // The entry becomes the only selection.
    void SelectEntry(TItemKind kind, std::string_view name);
    // An error of the picture link or its read-back: left pending while edit waits in a
    // procedure (the procedure reports it), else reported here.
    void ReportEditorError();
    const TItemListModel& Model() const { return model_; }
    QListView* List() const { return list_; }

    // Line at which the next editor opens.
    int EditorLine = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int SelectedRow() const;
    std::vector<int> SelectedRows() const;
    void SelectRow(int row);
    // Opens the editor of an entry; false with the refusal pending.
    bool EditEntry(int row, int line);
    bool EditPicture(int row, const TItemRecord& entry, TValue image);
    void EditSelected();
    void EraseSelected();
    void BurySelected(bool bury);
    void RunInstruction(const std::string& line);
    void UpdateMenu();
    // Views of the selected entries: shown (904), hidden (905), all hidden (912).
    void ShowViews(bool show, bool all);
    TItemView* ViewOf(TItemKind kind, const std::string& name) const;
    void RefreshView(TItemKind kind, const std::string& name);
    void CloseView(TItemKind kind, const std::string& name);
    void FollowSelection();
    void ViewPressed(TItemView& view, bool ctrl);
    void DoubleClick();
    void NewProcedure();
    void NewVariable();
    void NewPropertyList();
    bool TypedCharacter(const QString& text);
    // Shift and the right button on the list: the entry there is dragged when it is a
    // variable that can be; else a beep.
    void DragEntryAt(QPoint point);

    TItemListModel model_;
    QListView* list_ = nullptr;
    TItemContainer* container_ = nullptr;
    // The shown views by kind and name; an entry with a view is in state '2' (or '3').
    std::map<std::pair<char, std::string>, QPointer<TItemView>> views_;
    bool viewsAtTop_ = false;
    QMenuBar* menuBar_ = nullptr;
    std::unique_ptr<QMenu> menu_;
    QPointer<TItemEditor> openEditor_;
    // The update protocol: set by additions and removals between BeginUpdate and EndUpdate.
    bool itemsChanged_ = false;
    std::string rememberedText_;
    int rememberedDistance_ = 0;
    bool rememberedSelection_ = false;
};

extern TMemoryWindow* MemoryWindowPtr;

// Commands 2000-2009 of the memory window, for the extension modules, which install it; the
// window is the receiver of the command.
extern bool (*MemoryWindowExtensionCommand)(uint16_t command, QWidget* receiver);

// Makes the memory window (hidden) and connects it to the workspace, edit and the error
// report. Called once at start.
void InstallItemEditing();

}  // namespace kestrando
