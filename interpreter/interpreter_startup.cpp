/*
 * Brings the interpreter up in one fixed sequence: first the shared state, then the groups of
 * primitives. No step returns a result that is tested here, so a step that depends on another has
 * to stand below it.
 */
#include "interpreter/interpreter_startup.h"

#include "interpreter/arithmetic_primitives.h"
#include "interpreter/code_areas.h"
#include "interpreter/core_dispatch.h"
#include "interpreter/error_report.h"
#include "interpreter/fatal_error_messages.h"
#include "interpreter/file_dispatch.h"
#include "interpreter/folder_primitives.h"
#include "interpreter/list_building.h"
#include "interpreter/logo_options.h"
#include "interpreter/primitive_names.h"
#include "interpreter/procedure_definition.h"
#include "interpreter/procedure_listing.h"
#include "interpreter/property_lists.h"
#include "interpreter/reader.h"
#include "interpreter/source_loading.h"
#include "interpreter/sum_primitives.h"
#include "interpreter/templates.h"
#include "interpreter/text_io.h"
#include "interpreter/word_list_primitives.h"
#include "interpreter/word_tree.h"
#include "interpreter/words.h"

void StartInterpreter()
{
    // Comes first so that the texts are in place before any later step can raise an internal
    // error.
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
    // Runs once the names have been set up by InitPrimitiveNames and before the first group of
    // primitives is installed.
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
    InstallCorePrimitives();
}
