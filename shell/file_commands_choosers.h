#pragma once
// The file dialogs of the choosers of editfile, file?, savescreen and loadscreen, and the help
// the file dialogs ask for.

namespace kestrando {

void InstallFileChoosers();

}  // namespace kestrando
