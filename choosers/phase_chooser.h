#pragma once

// The phase chooser of setframe: one row of the phases of a turtle's shape.

#include <string>

#include "interpreter/base/heap_value.h"
#include "interpreter/heap/roots.h"
#include "windows/logo_dialog.h"

namespace kestrando {

class TPhaseChooser : public TLogoDialog {
    Q_OBJECT
public:
    // shape: the image whose phases are shown, a collector root while the dialog lives; phase:
    // the one shown now, from 1. The text receives the chosen phase number.
    TPhaseChooser(QWidget* parent, std::string& text, TValue shape, unsigned phase);

    void SetupWindow() override;
    void Command(int id) override;
    bool CanClose() override;

private:
    void EndChooser(int button);

    std::string& text_;
    LocalRoot shape_;
    unsigned phase_;
};

}  // namespace kestrando
