/*
 * Connects the choosers' requests for a file name to the dialogs that answer them.
 * InstallFileChoosers puts ChooseFile and a help function into two hooks; a request then arrives
 * with a primitive code, which selects the dialog, and the dialog's own result is translated into
 * a chooser button.
 */
#include "shell/file_commands_choosers.h"

#include <string>

#include "choosers/chooser_request.h"
#include "files/file_chooser_datum.h"
#include "files/file_dialog_help.h"
#include "files/logo_file_dialog.h"
#include "files/picture_dialogs.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "shell/help_window.h"

namespace kestrando {

namespace {

// The picture dialogs offer the chooser's two buttons; the Logo file dialogs insert with OK.
int ChooseFile(QWidget* parent, uint16_t code, std::string& path, const std::string& folder, TValue datum)
{
    const TChooserButtons buttons{ChooserRunEnabled, ChooserInsertEnabled};
    if (code == CodeOf(TPrimitiveCode::LoadScreen) || code == CodeOf(TPrimitiveCode::SaveScreen)) {
        const int button = code == CodeOf(TPrimitiveCode::LoadScreen)
                               ? RunOpenPictureDialog(parent, path, folder, buttons)
                               : RunSavePictureDialog(parent, path, folder, buttons);
        return button == PictureOk ? ChooserRun : button == PictureInsert ? ChooserInsert : ChooserCancel;
    }
    // The datum has to yield a setup before a dialog can open; otherwise the answer is -1 and path
    // stays as it was.
    if (code == CodeOf(TPrimitiveCode::FileP)) {
        TFileChooserSetup setup;
        if (!FileChooserSetupOf(datum, setup))
            return -1;
        return RunFileChooser(parent, setup, path) ? ChooserInsert : ChooserCancel;
    }
    TLogoFileChoice choice;
    if (!RunLogoFileDialog(parent, false, folder, choice, nullptr, TLogoFileType::Source))
        return ChooserCancel;
    // Reached only after OK, so cancelling this dialog leaves the caller's path untouched.
    path = choice.Path;
    return ChooserInsert;
}

}  // namespace

void InstallFileChoosers()
{
    FileDialogChooser = ChooseFile;
    FileDialogHelp = [](uint16_t topic) { ShowHelpTopicFor(topic); };
}

}  // namespace kestrando
