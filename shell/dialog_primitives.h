#pragma once

// readlistdialog and messagebox.

namespace kestrando {

// Makes the text primitives' dispatcher send codes 87 and 297 here.
void InstallDialogPrimitives();

}  // namespace kestrando
