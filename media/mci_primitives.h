#pragma once

namespace kestrando {

// Registers mci, openvideo and closevideo as the MCI dispatcher.
void InstallMciPrimitives();

}  // namespace kestrando
