/*
 * Keeps the entries behind a Qt list view and turns them into text, icon and colour when the view
 * asks. Insertion places an entry by CompareEntries, while lookup goes by exact bytes, so two
 * spellings stay two entries even where the order ignores case. Adding, removing and clearing run
 * between the model's begin and end calls, which keep the rows of attached views and selections in
 * step.
 */
#include "editor/item_list.h"

#include "editor/item_icons.h"

#include "interpreter/values/words.h"
#include "native/code_page_case.h"
#include "platform/code_page.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

namespace kestrando {

int CompareEntries(const TItemRecord& a, const TItemRecord& b, bool ignoreCase)
{
    if (a.Kind != b.Kind)
        return a.Kind < b.Kind ? -1 : 1;
    const std::size_t length = std::min(a.Name.size(), b.Name.size());
    // Bytes compare unsigned, so those above 127 come after ASCII. If one name begins the other,
    // the shorter is first: "ab" before "abc".
    for (std::size_t i = 0; i < length; ++i) {
        auto x = static_cast<uint8_t>(a.Name[i]);
        auto y = static_cast<uint8_t>(b.Name[i]);
        if (ignoreCase) {
            x = LowCaseChar(x);
            y = LowCaseChar(y);
        }
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.Name.size() == b.Name.size() ? 0 : a.Name.size() < b.Name.size() ? -1 : 1;
}

int TItemListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant TItemListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TItemRecord& entry = entries_[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole)
        return CodePageToQString(entry.Name);
    if (role == Qt::DecorationRole)
        return ItemIcon(entry.Kind, entry.State);
    if (role == Qt::ForegroundRole && ShowBuriedGrey && IsBuried && IsBuried(entry))
        return QBrush(QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text));
    return {};
}

int TItemListModel::Find(char kind, std::string_view name) const
{
    // A linear search, so it does not depend on the case rule by which the entries were placed.
    const auto at = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const TItemRecord& e) { return e.Kind == kind && e.Name == name; });
    return at == entries_.end() ? -1 : static_cast<int>(at - entries_.begin());
}

int TItemListModel::Insert(TItemRecord record)
{
    const bool ignoreCase = IgnoreCase != 0;
    // Goes behind entries that compare equal: with case ignored, "foo" lands after "Foo".
    // Duplicates are not refused, so callers use Find first.
    const auto at = std::upper_bound(
        entries_.begin(), entries_.end(), record,
        [ignoreCase](const TItemRecord& a, const TItemRecord& b) { return CompareEntries(a, b, ignoreCase) < 0; });
    // Taken before the insertion, which invalidates the iterator.
    const int row = static_cast<int>(at - entries_.begin());
    beginInsertRows({}, row, row);
    entries_.insert(at, std::move(record));
    endInsertRows();
    return row;
}

void TItemListModel::Remove(int row)
{
    beginRemoveRows({}, row, row);
    entries_.erase(entries_.begin() + row);
    endRemoveRows();
}

void TItemListModel::Clear()
{
    beginResetModel();
    entries_.clear();
    endResetModel();
}

void TItemListModel::SetState(int row, char state)
{
    Entry(row).State = state;
    emit dataChanged(index(row), index(row));
}

}  // namespace kestrando
