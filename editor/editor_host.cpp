/*
 * Keeps the one set of editor hooks, created on first use.
 */
#include "editor/editor_host.h"

namespace kestrando {

TEditorHost& EditorHost()
{
    static TEditorHost host;
    return host;
}

}  // namespace kestrando
