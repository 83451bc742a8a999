/*
 * Runs file dialogs with scripted button presses and checks the help topics they ask for. The
 * FileDialogHelp hook appends topics to the shared AskedTopics, while the presses wait in the
 * answer queue until a dialog takes them. The list is emptied and the queue refilled before each
 * dialog runs, so a case sees just its own topics.
 */
#include "files/file_dialog_help.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "files/file_chooser_datum.h"
#include "files/file_options_dialog.h"
#include "files/folder_dialog.h"
#include "files/logo_file_dialog.h"
#include "files/picture_dialogs.h"
#include "native/os_paths.h"
#include "tests/support/test_application.h"
#include "windows/exec_dialog.h"

namespace kestrando {

namespace {

std::vector<uint16_t> AskedTopics;

// Each dialog gets Help pressed, then Cancel: the topics asked for, and whether Help left the
// dialog open for the Cancel.
TEST(FileDialogHelp, HelpAsksForTheDialogsTopicAndKeepsItOpen)
{
    test_support::EnsureTestApplication();
    setenv("KESTRANDO_DIALOGS", "auto", 1);
    FileDialogHelp = [](uint16_t topic) { AskedTopics.push_back(topic); };
    QTemporaryDir dir;
    const std::string folder = NameFromOsPath(dir.path().toStdString());
    TLogoFileChoice choice;
    std::string name;
    TFileDialogOptions options;
    const auto optionsDialog = [&options](bool save) {
        TFileOptionsDialog dialog(nullptr, options, save);
        ExecDialog(dialog);
    };
    const TChooserButtons chooser{true, true};
    // The lambdas capture by reference and run in this order, so name, choice and options carry
    // over from one case to the next. An empty topic list means that Help must ask for nothing, as
    // in the logo dialog run without a topic argument; the run given 510 asks for 510.
    const std::pair<std::function<void()>, std::vector<uint16_t>> cases[] = {
        {[&] { RunLogoFileDialog(nullptr, false, folder, choice, &options, TLogoFileType::Project, 510); }, {510}},
        {[&] { RunLogoFileDialog(nullptr, true, folder, choice, &options); }, {}},
        {[&] {
             RunFileChooser(nullptr, TFileChooserSetup{folder, {}, {{"(*.*)", "*.*"}}}, name);
         },
         {}},
        {[&] {
             name = folder;
             FolderDialog(nullptr, name);
         },
         {512}},
        {[&] { RunOpenPictureDialog(nullptr, name, folder); }, {581}},
        {[&] { RunOpenPictureDialog(nullptr, name, folder, chooser); }, {718}},
        {[&] { RunSavePictureDialog(nullptr, name, folder); }, {581}},
        {[&] { RunSavePictureDialog(nullptr, name, folder, chooser); }, {718}},
        {[&] { optionsDialog(false); }, {578}},
        {[&] { optionsDialog(true); }, {579}},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        AskedTopics.clear();
        QueueDialogAnswer({TDialogAnswer::Press, FileDialogHelpButton, {}});
        QueueDialogAnswer({TDialogAnswer::Press, 2, {}});
        cases[k].first();
        EXPECT_EQ(AskedTopics, cases[k].second) << "case " << k;
        // Finding no press left shows that the dialog took both. Had Help closed it, the press of
        // 2 would still be queued.
        EXPECT_FALSE(TakeDialogAnswer(TDialogAnswer::Press)) << "case " << k;
    }
    // The hook and the variable would outlast the test, so both are cleared for tests run later in
    // the process.
    FileDialogHelp = nullptr;
    unsetenv("KESTRANDO_DIALOGS");
}

}  // namespace

}  // namespace kestrando
