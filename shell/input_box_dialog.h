#pragma once

// The dialog of readlistdialog and messagebox: a message, an optional edit line and OK, laid
// out by the dialog itself so that it can be larger, smaller, captionless or only an edit line.

#include <QColor>

#include <cstdint>
#include <string>

#include "windows/logo_dialog.h"

class QLineEdit;

namespace kestrando {

// A position or size left as in the resource.
inline constexpr int16_t AsInResource = -32768;

struct TInputBoxLayout {
    int16_t X = AsInResource;
    int16_t Y = AsInResource;
    int16_t Width = AsInResource;
    int16_t Height = AsInResource;  // 0: compact, only the edit line
    uint8_t FrameStyle = 0;         // 0 dialog frame, 1 thin border, 2 none
    QColor DialogColour{192, 192, 192};
    QColor TextColour;
    QColor EditColour;
    QColor EditTextColour;
};

class TInputBoxDialog : public TLogoDialog {
    Q_OBJECT
public:
    // Resource "INPUT" with an edit buffer, "BOX" without (editBuffer nil). The buffer keeps its
    // text unless OK accepts the edit line's text.
    TInputBoxDialog(QWidget* parent, std::string_view caption, std::string_view message, std::string* editBuffer,
                    const TInputBoxLayout& layout);

    void SetupWindow() override;
    bool CanClose() override;

    QLineEdit* Edit() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string caption_;
    std::string message_;
    std::string* editBuffer_;
    TInputBoxLayout layout_;
};

}  // namespace kestrando
