/*
 * Brings the interpreter up in one fixed sequence: the basic state is initialised, extensions get
 * their turn, and then the groups of primitives are installed. StartInterpreter passes nothing
 * between the steps, so whatever they share lives in the modules themselves and the order of the
 * calls is all that ties them together.
 */
#include "interpreter/startup/interpreter_startup.h"

#include "interpreter/base/fatal_error_messages.h"
#include "interpreter/evaluator/error_report.h"
#include "interpreter/io/folder_primitives.h"
#include "interpreter/io/source_loading.h"
#include "interpreter/io/text_io.h"
#include "interpreter/primitives/arithmetic_primitives.h"
#include "interpreter/primitives/sum_primitives.h"
#include "interpreter/primitives/word_list_primitives.h"
#include "interpreter/reader/reader.h"
#include "interpreter/system/system_primitives.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/word_tree.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/core_dispatch.h"
#include "interpreter/vocabulary/file_dispatch.h"
#include "interpreter/vocabulary/primitive_names.h"
#include "interpreter/workspace/code_areas.h"
#include "interpreter/workspace/logo_options.h"
#include "interpreter/workspace/procedure_definition.h"
#include "interpreter/workspace/procedure_listing.h"
#include "interpreter/workspace/property_lists.h"
#include "interpreter/workspace/templates.h"

namespace kestrando {

// Must be set before StartInterpreter is called, which reads it once; while it is null the step is
// skipped.
void (*LoadExtensionsHook)() = nullptr;

void StartInterpreter()
{
    // Comes first, so the internal error text is in place before any other step runs.
    InstallInternalErrorText();
    InitWords();
    InitEmptyList();
    InitWordTree();
    InitPrimitiveNames();
    InitErrorState();
    InitReader();
    InitLogoOptions();
    InitCodeAreas();
    InitTextIO();
    // The hook runs after all the Init calls but before RemoveSecondLanguageNames and the Install
    // calls, so an extension cannot count on the built-in primitives being installed yet.
    if (LoadExtensionsHook)
        LoadExtensionsHook();
    RemoveSecondLanguageNames();

    InstallWorkspacePrimitives();
    InstallFilePrimitives();
    InstallFolderPrimitives();
    InstallListingPrimitives();
    InstallSourceFilePrimitives();
    InstallTextIOPrimitives();
    InstallArithmeticPrimitives();
    InstallSumPrimitives();
    InstallWordListPrimitives();
    InstallMembershipPrimitives();
    InstallPropertyListPrimitives();
    InstallOptionPrimitives();
    InstallTemplates();
    InstallSystemPrimitives();
    InstallCorePrimitives();
}

}  // namespace kestrando
