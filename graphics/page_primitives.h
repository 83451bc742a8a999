#pragma once

// setgs and getgs: the page size and its layout flags.

namespace kestrando {

void InstallPagePrimitives();

}  // namespace kestrando
