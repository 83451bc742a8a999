/*
 * Pairs a list of drawn samples with an edit for each value of a chooser and keeps the two in
 * step. A derived dialog calls AddValueField once per value; picking a row writes its number into
 * the edit, and a change in the edit moves the list's selection and then calls EditChanged.
 * Accepting joins the edits' texts, in the order the fields were added, into the caller's string.
 * The list is thus a way to fill the edit, and the edit alone decides the result.
 */
#include "choosers/chooser_dialog.h"

#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

#include "choosers/chooser_buttons.h"
#include "choosers/chooser_request.h"
#include "choosers/validating_edit.h"
#include "platform/code_page.h"
#include "windows/fonts.h"
#include "windows/ui_menu.h"

namespace kestrando {

namespace {

// Counted in bytes after conversion to the code page and applied to each field separately.
constexpr size_t FieldTextLimit = 30;

// Hands the painting of list items back to the dialog, so a derived chooser draws its samples in
// PaintItem. The list id tells it which of several lists is being drawn.
class TSampleDelegate : public QStyledItemDelegate {
public:
    TSampleDelegate(TChooserDialog& dialog, int listId) : QStyledItemDelegate(&dialog), dialog_(dialog), listId_(listId)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Save and restore keep the clip and whatever PaintItem changes on the painter from
        // reaching the next item.
        painter->save();
        painter->setClipRect(option.rect);
        dialog_.PaintItem(*painter, option.rect, listId_, index.data(Qt::UserRole).toInt(),
                          option.state & QStyle::State_Selected);
        painter->restore();
    }

private:
    TChooserDialog& dialog_;
    int listId_;
};

}  // namespace

// The text is held by reference, so the caller's string must outlive the dialog; CanClose writes
// to it.
TChooserDialog::TChooserDialog(QWidget* parent, std::string& text, uint16_t code, const TDialogTemplate& dialogTemplate,
                               uint16_t helpTopic)
    : TLogoDialog(parent, dialogTemplate), ResultText(text), Code(code), HelpTopic(helpTopic != 0 ? helpTopic : code)
{
}

void TChooserDialog::SetupChooser(uint16_t caption)
{
    SetupChooserButtons(*this);
    SetWindowTextById(this, caption);
}

TValidatingEdit* TChooserDialog::AddValueField(int listId, int editId, const std::string& initialText, int first,
                                               int last, int columns, int selectedIndex,
                                               std::function<int(int)> itemValue,
                                               std::function<bool(std::string_view)> validator)
{
    // The index is captured below instead of a reference, because a later push_back may move the
    // elements of fields_.
    const size_t field = fields_.size();
    fields_.push_back({listId, editId, first, last});
    TValidatingEdit* edit = ReplaceWithValidatingEdit(*this, editId, std::move(validator));
    auto* list = qobject_cast<QListWidget*>(DialogControl(*this, listId));
    list->setFont(FixedFontFace());
    list->setItemDelegate(new TSampleDelegate(*this, listId));
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int count = last - first + 1;
    // Rounds up so a partly filled last column still fits: 16 values in 3 columns give 5 + 1 = 6
    // rows. Items flow downwards and wrap, so the grid cell is the client area divided by columns
    // and rows.
    const int rows = count / columns + (count % columns != 0 ? 1 : 0);
    const QSize client = list->contentsRect().size();
    list->setGridSize(QSize(client.width() / columns, client.height() / rows));
    for (int v = first; v <= last; ++v) {
        auto* item = new QListWidgetItem(list);
        item->setData(Qt::UserRole, itemValue(v));
        item->setSizeHint(list->gridSize());
    }
    // The first selection and the first text are set before the signals are connected. The
    // starting text therefore stays as given, even if it differs from the selected sample, and
    // EditChanged is not called during setup. An index out of range, such as -1, leaves the row
    // unset.
    if (selectedIndex >= 0 && selectedIndex < count)
        list->setCurrentRow(selectedIndex);
    edit->setText(CodePageToQString(initialText));
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { EndChooser(ChooserRun); });
    connect(list, &QListWidget::currentRowChanged, this, [list, edit](int row) {
        if (QListWidgetItem* item = list->item(row))
            edit->setText(QString::number(item->data(Qt::UserRole).toInt()));
    });
    connect(edit, &QLineEdit::textChanged, this, [this, field, editId] {
        SyncListToEdit(field);
        EditChanged(editId);
    });
    return edit;
}

void TChooserDialog::SyncListToEdit(size_t field)
{
    const TValueField& f = fields_[field];
    auto* list = qobject_cast<QListWidget*>(DialogControl(*this, f.ListId));
    const QString text = qobject_cast<QLineEdit*>(DialogControl(*this, f.EditId))->text();
    // Compares text, not numbers, so "07" does not match an item with the value 7. When two items
    // hold the same number the first row wins.
    for (int row = 0; row <= f.LastValue - f.FirstValue && row < list->count(); ++row) {
        if (QString::number(list->item(row)->data(Qt::UserRole).toInt()) == text) {
            if (list->currentRow() != row || !list->item(row)->isSelected()) {
                // Without the blocker the row change would write the item's number back into the
                // edit while its own change is still being handled.
                const QSignalBlocker quiet(list);
                list->setCurrentRow(row);
            }
            return;
        }
    }
    // No item matches what was typed, so nothing stays selected; the typed text is still a valid
    // result for CanClose.
    const QSignalBlocker quiet(list);
    list->clearSelection();
    list->setCurrentRow(-1);
}

// Builds the result in a local string and assigns it at the end, so a refused close leaves the
// caller's text alone. One empty field refuses the close; fields "10" and "20" give "10 20".
bool TChooserDialog::CanClose()
{
    std::string result;
    for (const TValueField& f : fields_) {
        const std::string text = QStringToCodePage(qobject_cast<QLineEdit*>(DialogControl(*this, f.EditId))->text())
                                     .substr(0, FieldTextLimit);
        if (text.empty())
            return false;
        if (!result.empty())
            result += ' ';
        result += text;
    }
    ResultText = result;
    return true;
}

void TChooserDialog::EndChooser(int id)
{
    if (CanClose())
        done(id);
}

void TChooserDialog::Command(int id)
{
    // Running goes through EndChooser so that the result is collected first. The ChooserNothing
    // button serves as help here and does nothing when no help handler is installed.
    if (id == ChooserRun)
        EndChooser(ChooserRun);
    else if (id == ChooserNothing && ChooserHelp)
        ChooserHelp(HelpTopic);
    else if (id != ChooserNothing)
        TLogoDialog::Command(id);
}

}  // namespace kestrando
