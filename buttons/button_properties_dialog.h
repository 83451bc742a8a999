#pragma once
// The properties dialog of one panel button: text or hidden, caption, instruction and place.

#include <array>
#include <cstdint>

#include "buttons/panel_button_record.h"
#include "windows/question_dialogs.h"

class QLineEdit;

namespace kestrando {

class TButtonPropertiesDialog : public TQuestionDialog {
    Q_OBJECT
public:
    TButtonPropertiesDialog(QWidget* parent, TPanelButtonRecord& record, int buttonNumber);

    void SetupWindow() override;
    void Command(int id) override;
    bool CanClose() override;

protected:
    // Paints the previews 121 and 122 from the record's picture.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowMode(int radio);
    void PictureFromFile();
    void EditPicture();
    void MakeFaces();
    void DrawButtonPreviews();
    void CaptionChanged();
    // The place fields; false (beep, focus on the field) when one is not a number.
    bool ReadPlace(std::array<int16_t, 4>& place);
    QLineEdit* Field(int id) const;

    TPanelButtonRecord& record_;
    bool pictureMode_;
    bool hidden_;
    std::array<int16_t, 4> opening_;
    int fullHeight_ = 0;
};

// Runs the dialog over record; true on OK.
bool RunButtonPropertiesDialog(QWidget* parent, TPanelButtonRecord& record, int buttonNumber);

}  // namespace kestrando
