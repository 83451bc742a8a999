#pragma once

// The base of the choosers of up to four numbers, each picked from a list of drawn samples or
// typed into the paired edit (the list's id minus 2).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "windows/logo_dialog.h"

class QListWidget;
class QPainter;

namespace kestrando {

class TValidatingEdit;

class TChooserDialog : public TLogoDialog {
    Q_OBJECT
public:
    // helpTopic 0 stands for the code.
    TChooserDialog(QWidget* parent, std::string& text, uint16_t code, const TDialogTemplate& dialogTemplate,
                   uint16_t helpTopic);

    bool CanClose() override;
    void Command(int id) override;

    // Draws one sample of the list listId; value is the item's data.
    virtual void PaintItem(QPainter& painter, const QRect& rect, int listId, int value, bool selected) = 0;

protected:
    // The result buttons and the caption (UI text).
    void SetupChooser(uint16_t caption);
    // One value from first to last, item data itemValue(v).
    TValidatingEdit* AddValueField(int listId, int editId, const std::string& initialText, int first, int last,
                                   int columns, int selectedIndex, std::function<int(int)> itemValue,
                                   std::function<bool(std::string_view)> validator);
    void EndChooser(int id);
    void SyncListToEdit(size_t field);
    // An edit of a field reported a change (after the list follows it).
    virtual void EditChanged(int /*editId*/) { }

    std::string& ResultText;
    uint16_t Code;
    uint16_t HelpTopic;

private:
    struct TValueField {
        int ListId;
        int EditId;
        int FirstValue;
        int LastValue;
    };
    std::vector<TValueField> fields_;
};

}  // namespace kestrando
