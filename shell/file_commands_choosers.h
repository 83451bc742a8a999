#pragma once
// The file dialogs of the choosers of editfile, file?, savescreen and loadscreen.

namespace kestrando {

void InstallFileChoosers();

}  // namespace kestrando
