#pragma once

// The primitive chooser, the option "picker" and the choosers of the command line and editors.

namespace kestrando {

void InstallChoosers();

}  // namespace kestrando
