/*
 * Defines the hooks the evaluator calls through; all of them are null until something installs
 * them.
 */
#include "interpreter/host/evaluator_hooks.h"

namespace kestrando {

TTellLevelHooks TellLevelHooks;
TTemplateHooks TemplateHooks;
TItemEditorHooks ItemEditorHooks;
std::optional<uint16_t> (*ExtensionsFindLine)(const TErrorLineQuery& query) = nullptr;
void (*UpdateVariableBox)(TValue symbol) = nullptr;

}  // namespace kestrando
