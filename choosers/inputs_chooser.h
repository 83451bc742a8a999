#pragma once

// The chooser of every primitive without one of its own, and of procedures: one or two lines,
// each written as Logo text by the kind of its input.

#include <cstdint>
#include <string>

#include "windows/logo_dialog.h"

namespace kestrando {

// What the dialog asks, read from the symbol before it runs.
struct TInputLines {
    std::string Caption;     // the symbol's name
    uint16_t HelpTopic = 0;  // its primitive code, 0 for a procedure
    uint8_t InputCount = 0;  // a second line from 2 on
    uint8_t Kind1 = 0, Kind2 = 0;
    std::string Label1, Label2;
};

class TInputsChooser : public TLogoDialog {
    Q_OBJECT
public:
    TInputsChooser(QWidget* parent, std::string& text, const TInputLines& lines);

    void SetupWindow() override;
    bool CanClose() override;
    void Command(int id) override;

private:
    std::string& resultText_;
    TInputLines lines_;
};

// With a code, the primitive's inputs; with code 0, text names the procedure. Answers the button
// (107, 1, 2), 132 when there is nothing to ask, fallback for a procedure that cannot be asked
// (more than two inputs, or gathering). text is emptied.
int RunInputsChooser(QWidget* parent, std::string& text, uint16_t code, int fallback);

}  // namespace kestrando
