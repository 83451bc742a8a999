#pragma once

// gs, ts, ss, showspeedbar and hidespeedbar.

namespace kestrando {

void InstallLayoutPrimitives();

}  // namespace kestrando
