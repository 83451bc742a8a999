/*
 * Brings the whole program up in a fixed order and then hands control to the top-level loop for
 * good. Settings are worked out first, from the program path and the command line, because the
 * folders, the single-instance test and the window modes depend on them. The windows come next,
 * then the heap and interpreter, then the primitives and hooks that connect the parts, and last
 * the initialization file. A project is just named here; the loop loads it later. The parts reach
 * each other through global callbacks, which must be set before the code that calls them runs.
 */
#include "shell/startup.h"

#include <csignal>

#include "buttons/button_panel.h"
#include "buttons/button_primitives.h"
#include "choosers/chooser_primitives.h"
#include "choosers/chooser_request.h"
#include "choosers/wave_chooser.h"
#include "console/console_host.h"
#include "console/console_window.h"
#include "editor/item_editor.h"
#include "editor/memory_window.h"
#include "files/directory_primitives.h"
#include "files/project/library_primitives.h"
#include "files/project/project_reader.h"
#include "files/project_pictures.h"
#include "graphics/boxes/box_turtles.h"
#include "graphics/graph_window.h"
#include "graphics/images/image_primitives.h"
#include "graphics/turtle_dispatch.h"
#include "graphics/turtle_graphics.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_shape.h"
#include "graphics/world_extents.h"
#include "interpreter/base/error_state.h"
#include "interpreter/base/exit_procedures.h"
#include "interpreter/base/fatal_error_messages.h"
#include "interpreter/base/frame_codes.h"
#include "interpreter/errors/error_context.h"
#include "interpreter/evaluator/evaluator.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/regions.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/io/clipboard_bridge.h"
#include "interpreter/io/folders.h"
#include "interpreter/io/source_loading.h"
#include "interpreter/io/text_io.h"
#include "interpreter/reader/reader_input.h"
#include "interpreter/startup/interpreter_startup.h"
#include "interpreter/values/number_format.h"
#include "interpreter/workspace/logo_options.h"
#include "interpreter/workspace/workspace.h"
#include "media/mci_primitives.h"
#include "media/media_hooks.h"
#include "media/sound_primitives.h"
#include "media/wave_files.h"
#include "native/file_names.h"
#include "native/os_paths.h"
#include "shell/clipboard_service.h"
#include "shell/dialog_primitives.h"
#include "shell/error_dialog.h"
#include "shell/error_report_hooks.h"
#include "shell/file_commands.h"
#include "shell/file_commands_choosers.h"
#include "shell/file_commands_pictures.h"
#include "shell/layout_primitives.h"
#include "shell/logo_application.h"
#include "shell/main_window.h"
#include "shell/option_setters.h"
#include "shell/project_graphics.h"
#include "shell/project_page.h"
#include "shell/project_start.h"
#include "shell/startup_settings.h"
#include "shell/top_level.h"
#include "shell/workspace_reset.h"
#include "system/extensions/extension_hooks.h"
#include "system/extensions/extension_modules.h"
#include "system/system_window_primitives.h"
#include "texts/error_texts.h"
#include "texts/ui_strings.h"
#include "windows/beep.h"
#include "windows/busy_cursor.h"
#include "windows/fonts.h"
#include "windows/message_box.h"

#include <QApplication>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace kestrando {

namespace {

std::string ProgramFolderName()
{
    // A KESTRANDO_HOME that is set and not blank wins over the folder of the executable. It is
    // made absolute and tidied by text alone, so /opt/a/../b becomes /opt/b without a look at the
    // disk. If the link cannot be read the result is empty, and StartupSettingsFromPath falls back
    // to the folder in the program path.
    if (const char* home = std::getenv("KESTRANDO_HOME"); home && *home)
        return NameFromOutside(std::filesystem::absolute(home).lexically_normal().string());
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : NameFromOsPath(exe.parent_path());
}

std::string ApplicationTitle()
{
    // Text 4 is cut to 39 characters; with fewer than two left, text 144 serves as the title.
    std::string title = std::string(MessageText(4)).substr(0, 39);
    return title.size() < 2 ? MessageText(144) : title;
}

void StartupMessage(uint16_t text)
{
    LogoMessageBox(nullptr, MessageText(text), MessageText(144), MB_ICONEXCLAMATION | MB_TASKMODAL);
}

// The project folder is where files go by default; a fresh program folder gets one, so that
// the first save has somewhere to go.
void MakeProjectFolder()
{
    if (const auto path = OsPath(ProjectFolder)) {
        // The error is taken and dropped, so a folder that cannot be made does not stop the
        // start-up. A folder that already exists is no error.
        std::error_code error;
        std::filesystem::create_directories(*path, error);
    }
}

}  // namespace

void ConnectHosts()
{
    ShowFatalErrorBox = [](const std::string& text) {
        LogoMessageBox(nullptr, text, MessageText(144), MB_ICONHAND | MB_SYSTEMMODAL);
    };
    TConsoleHost& console = ConsoleHost();
    // The callbacks read the globals at the time of the call, so changes made after this function
    // are still seen.
    console.runState = [] { return int(RunState); };
    console.functionKeys = [] { return int(FunctionKeys); };
    console.soundOn = [] { return SoundOption != 0; };
    console.beep = MessageBeep;
    console.closeMainWindow = [] {
        if (MainWindowPtr)
            MainWindowPtr->close();
    };
    console.pumpMessages = [] { Application->PumpMessages(); };
    console.waitMessages = [] { Application->WaitMessages(); };
    MediaHooks.PauseMilliseconds = [](uint16_t ms) {
        if (MainWindowPtr)
            MainWindowPtr->WaitMilliseconds(ms);
    };
    OptionHooks.RunState = [] { return int(RunState); };
    // The hourglass waits while a user procedure runs: the nearest procedure or line frame is a
    // procedure's.
    UserProcedureRunning = [] {
        // Frames of other kinds are passed over. A line frame met before a procedure frame gives
        // false even if a procedure lies further down, and so does reaching the end of the chain.
        for (TValue frame = OpStack; frame != Nil; frame = Frame(frame).Next) {
            const uint16_t code = Frame(frame).Code;
            if (code == ProcedureFrame || code == LineFrame)
                return code == ProcedureFrame;
        }
        return false;
    };
    TReaderHost& reader = ReaderHost();
    reader.runState = [] { return int(RunState); };
    reader.setRunState = [](int state) { SetRunState(uint8_t(state)); };
}

void RunProgram(int argc, char** argv)
{
    // Qt sees only the program's name; the switches are ours.
    int qtArgc = 1;
    // QApplication keeps references to the count and the array, so both must live as long as it
    // does; they can be locals because this function never returns.
    char* qtArgv[] = {argv[0], nullptr};
    QApplication qtApplication(qtArgc, qtArgv);
    // Must follow the QApplication constructor, which on Unix takes the locale from the
    // environment. With a decimal comma left in force, C number conversions would misread 1.5.
    std::setlocale(LC_NUMERIC, "C");
    // A write past the file-size limit fails with EFBIG instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);

    InitUiTexts();
    InitErrorTexts();
    InitTurtleUnit();
    InstallSystemClipboard();

    TStartupSettings settings = StartupSettingsFromPath(NameFromOutside(argv[0]), ProgramFolderName());
    ReadDecimalSeparator();
    BaseFolder = settings.BaseFolder;
    InitFolderPaths();
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(NameFromOutside(argv[i]));
    ReadCommandLine(settings, arguments);
    // An initialization file in another folder moves the base folder there, so the folder paths
    // have to be set up a second time.
    if (CompleteStartupFileName(settings)) {
        BaseFolder = settings.BaseFolder;
        InitFolderPaths();
    }
    // Waits until the base folder is final; earlier, the folder could be made in the wrong place.
    MakeProjectFolder();
    ProjectRunMode = uint8_t(settings.ProjectRunMode);
    StayAfterRun = uint8_t(settings.StayAfterRun);
    OpenProjectSwitch = uint8_t(settings.OpenProjectSwitch);

    auto application = TLogoApplication::Init("MIRAV", ApplicationTitle(), settings.SingleInstance);
    Application = application.get();
    if (!application->FirstInstance() && settings.SingleInstance) {
        StartupMessage(64);
        std::exit(0);
    }
    FullScreenMode = uint8_t(settings.FullScreenMode);
    ProjectRunMode = uint8_t(settings.ProjectRunMode);
    StayAfterRun = uint8_t(settings.StayAfterRun);
    auto mainWindow = TMainWindow::Init(application->Title());
    // The code below uses mainWindow untested and relies on FatalStartupError not coming back.
    if (!mainWindow)
        FatalStartupError();
    ConnectConsoleWindow(mainWindow->TextWindow());
    TGraphWindow* graphWindow = CreateGraphWindow(mainWindow.get());
    if (!graphWindow)
        FatalStartupError();
    mainWindow->SetGraphWindow(graphWindow);
    // Done before the window is shown and messages are pumped, so events find the callbacks in
    // place.
    ConnectHosts();
    InstallMainWindowHooks();
    // Installed before the windows go, so it runs after them: nothing refers into a module then.
    AddExitProc(UnloadExtensions);
    // Capturing locals by reference works because this function's frame is never unwound. The
    // window goes first, while the application still exists, and Application is cleared before the
    // object dies so that code testing the pointer sees null.
    AddExitProc([&mainWindow, &application] {
        mainWindow.reset();
        Application = nullptr;
        application.reset();
    });
    // The window appears before the slower setup that follows. The heap does not exist yet, so
    // handlers reached by this pump must not need it.
    mainWindow->show();
    Application->PumpMessages();

    if (!InitHeap())
        FatalStartupError();
    ExtensionHooks.PumpMessages = [] { Application->PumpMessages(); };
    ExtensionHooks.Application = Application;
    LoadExtensionsHook = LoadExtensions;
    StartInterpreter();
    InitFonts();
    PrintAllowed = uint8_t(settings.PrintAllowed);
    InstallErrorReportHooks();
    InstallWorkspaceHooks();
    InstallItemEditing();
    ErrorDialogMemoryWindow = [] { return static_cast<QWidget*>(MemoryWindowPtr); };
    if (!AllocTextBuffers())
        FatalStartupError();
    StartTurtleGraphics();
    InstallTurtlePrimitives();
    InstallImagePrimitives();
    InstallBoxTurtles();
    InstallSystemWindowPrimitives();
    InstallSoundPrimitives();
    InstallLayoutPrimitives();
    InstallDialogPrimitives();
    InstallMciPrimitives();
    InstallChoosers();
    InstallButtonPrimitives();
    ButtonPanelHooks.TypeText = [](std::string_view text) { ConsoleWindowPtr->TypeText(text); };
    ButtonPanelHooks.FocusAcceleratorWindow = [] {
        if (QWidget* window = Application ? Application->AcceleratorWindow() : nullptr) {
            window->activateWindow();
            window->setFocus();
        }
    };
    ButtonPanelHooks.Closing = [] { return AppClosing != 0; };
    MoveButtonPanelUnder = ReparentButtonPanel;
    // Comes after the panel hooks above, so a new panel finds them set.
    RecreateButtonPanel(mainWindow.get());
    InstallDirectoryPrimitives();
    InstallLibraryPrimitives();
    InstallFileCommands();
    InstallPictureFileCommands();
    InstallFileChoosers();
    InitProjectReader();
    ProjectEmptyImage = &EmptyImage;
    InstallProjectPageHooks();
    InstallProjectPictureHooks();
    InstallProjectGraphicsHooks();
    ProjectTurtleHooks.Insert = InsertTurtle;
    ProjectTurtleHooks.Find = FindTurtle;
    ProjectTurtleHooks.RedrawAll = [] {
        InvalidateToldCache();
        RedrawAllTurtles();
    };
    // This records the name with its extension; AfterTopLevelPass starts the loading from within
    // the loop.
    if (ProjectRunMode || OpenProjectSwitch) {
        LastProjectName = settings.ProjectFileName;
        ExpandProjectFileName(LastProjectName, ".lgp");
    }
    TakeSecretProcedures = settings.SwitchSFlag;
    ListenToWave = [](std::string_view name) {
        PlayWaveFile(name, true);
        // A wave that cannot be played must not leave an error behind for the interpreter to
        // report.
        ErrorCode = 0;
        ErrorDatum = Nil;
    };
    ChooserHelp = [](uint16_t topic) {
        if (ShowHelpTopic)
            ShowHelpTopic(topic);
    };

    // Loaded once the primitives are installed, so the file can use them. Errors are cleared
    // afterwards, and AfterTopLevelPass holds a project back while LoadingSource is set.
    IniFileName = settings.IniFileName;
    if (!IniFileName.empty())
        LoadSourceFile(IniFileName);
    ErrorCode = 0;
    LastErrorCode = 0;
    ResetBusyCursor();
    SavedProtectCount = ProtectCount;
    PrimitivesFirstDepth = 0;
    PrimitivesRedefinable = 0;
    // Must not return, as RunProgram is declared noreturn and its locals are still in use.
    TopLevelLoop();
}

}  // namespace kestrando
