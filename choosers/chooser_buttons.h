#pragma once

// The result buttons every chooser dialog shares.

class QWidget;

namespace kestrando {

// Texts of 107, 1, 2 and 132; 107 enabled by ChooserRunEnabled, 1 by ChooserInsertEnabled;
// with 107 disabled, 1 is the default button.
void SetupChooserButtons(QWidget& dialog);

// The file choosers' 107 and insert button: enabled by the request flags as above; with
// neither flag 107 reads OK and the insert button is hidden.
void SetupFileChooserButtons(QWidget& dialog, int insertId);

}  // namespace kestrando
