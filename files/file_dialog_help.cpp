/*
 * Passes a help request on to a handler, if one is set.
 */
#include "files/file_dialog_help.h"

namespace kestrando {

void (*FileDialogHelp)(uint16_t topic) = nullptr;

void AskFileDialogHelp(uint16_t topic)
{
    if (FileDialogHelp)
        FileDialogHelp(topic);
}

}  // namespace kestrando
