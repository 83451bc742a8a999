#pragma once

namespace kestrando {

// The clipboard's registered formats over the system clipboard: each name becomes a MIME type
// of the program's own.
void InstallSystemClipboard();

}  // namespace kestrando
