#pragma once

// setgs and getgs: the page size and its layout flags; loadscreen and
// savescreen: the page as bitmap files.

namespace kestrando {

void InstallPagePrimitives();

}  // namespace kestrando
