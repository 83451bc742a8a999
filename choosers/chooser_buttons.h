#pragma once

// The result buttons every chooser dialog shares.

class QWidget;

namespace kestrando {

// Texts of 107, 1, 2 and 132; 107 enabled by ChooserRunEnabled, 1 by ChooserInsertEnabled;
// with 107 disabled, 1 is the default button.
void SetupChooserButtons(QWidget& dialog);

}  // namespace kestrando
