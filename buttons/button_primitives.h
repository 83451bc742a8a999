#pragma once
// setbuttons, buttons, showbuttons and hidebuttons.

namespace kestrando {

void InstallButtonPrimitives();

}  // namespace kestrando
