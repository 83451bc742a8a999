#pragma once

// The entries of the memory window's list: every procedure, variable and property list of
// the workspace, sorted by kind and then by name.

#include "editor/text/item_text.h"

#include <QAbstractListModel>

#include <string>
#include <string_view>
#include <vector>

namespace kestrando {

// Entry kinds: '0' the start-up procedure, then the item kinds.
constexpr char StartupKind = '0';
// Entry states.
constexpr char NoViewState = '1';
constexpr char ViewShownState = '2';
constexpr char EditorOpenState = '3';

struct TItemRecord {
    char Kind = '1';
    std::string Name;
    char State = NoViewState;
    TItemKind ItemKind() const { return Kind == StartupKind ? TItemKind::Procedure : TItemKind(Kind); }
    // kind + name + " " + state, as the list is searched.
    std::string Text() const { return std::string(1, Kind) + Name + " " + State; }
};

// Byte order of kind and then name; with ignoreCase the names folded by the code page.
int CompareEntries(const TItemRecord& a, const TItemRecord& b, bool ignoreCase);

class TItemListModel : public QAbstractListModel {
    Q_OBJECT
public:
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const std::vector<TItemRecord>& Entries() const { return entries_; }
    TItemRecord& Entry(int row) { return entries_[static_cast<std::size_t>(row)]; }
    // The row of the entry of that kind and name, or -1.
    int Find(char kind, std::string_view name) const;
    // Inserts in order; the row.
    int Insert(TItemRecord record);
    void Remove(int row);
    void Clear();
    void SetState(int row, char state);
    // Whether buried entries are shown grey, and which are buried.
    bool (*IsBuried)(const TItemRecord& record) = nullptr;
    bool ShowBuriedGrey = false;

private:
    std::vector<TItemRecord> entries_;
};

}  // namespace kestrando
