#include "shell/startup.h"

#include "console/console_host.h"
#include "console/console_window.h"
#include "graphics/graph_window.h"
#include "graphics/turtle_dispatch.h"
#include "graphics/turtle_graphics.h"
#include "interpreter/clipboard_bridge.h"
#include "interpreter/error_context.h"
#include "interpreter/error_state.h"
#include "interpreter/evaluator.h"
#include "interpreter/exit_procedures.h"
#include "interpreter/fatal_error_messages.h"
#include "interpreter/frame_codes.h"
#include "interpreter/heap_objects.h"
#include "interpreter/value_stack.h"
#include "interpreter/folders.h"
#include "interpreter/heap_regions.h"
#include "interpreter/heap_roots.h"
#include "interpreter/interpreter_startup.h"
#include "interpreter/logo_options.h"
#include "interpreter/number_format.h"
#include "interpreter/reader_input.h"
#include "interpreter/source_loading.h"
#include "interpreter/text_io.h"
#include "interpreter/workspace.h"
#include "platform/native/file_names.h"
#include "platform/native/os_paths.h"
#include "shell/clipboard_service.h"
#include "shell/error_report_hooks.h"
#include "shell/logo_application.h"
#include "shell/main_window.h"
#include "shell/startup_settings.h"
#include "shell/texts/error_texts.h"
#include "shell/texts/ui_strings.h"
#include "shell/top_level.h"
#include "shell/workspace_reset.h"
#include "shell/windows/busy_cursor.h"
#include "shell/windows/message_box.h"

#include <QApplication>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

std::string ProgramFolderName()
{
    if (const char* home = std::getenv("KESTRANDO_HOME"); home && *home)
        return NameFromOutside(std::filesystem::absolute(home).lexically_normal().string());
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : NameFromOsPath(exe.parent_path());
}

std::string ApplicationTitle()
{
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
        std::error_code error;
        std::filesystem::create_directories(*path, error);
    }
}

} // namespace

void ConnectHosts()
{
    ShowFatalErrorBox = [](const std::string& text) {
        LogoMessageBox(nullptr, text, MessageText(144), MB_ICONHAND | MB_SYSTEMMODAL);
    };
    TConsoleHost& console = ConsoleHost();
    console.runState = [] { return int(RunState); };
    console.functionKeys = [] { return int(FunctionKeys); };
    console.soundOn = [] { return SoundOption != 0; };
    console.closeMainWindow = [] {
        if (MainWindowPtr) MainWindowPtr->close();
    };
    console.pumpMessages = [] { Application->PumpMessages(); };
    console.waitMessages = [] { Application->WaitMessages(); };
    OptionHooks.RunState = [] { return int(RunState); };
    // The hourglass waits while a user procedure runs: the nearest procedure or line frame is a
    // procedure's.
    UserProcedureRunning = [] {
        for (TValue frame = OpStack; frame != Nil; frame = Frame(frame).Next) {
            const uint16_t code = Frame(frame).Code;
            if (code == ProcedureFrame || code == LineFrame) return code == ProcedureFrame;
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
    char* qtArgv[] = {argv[0], nullptr};
    QApplication qtApplication(qtArgc, qtArgv);
    std::setlocale(LC_NUMERIC, "C");

    InitUiTexts();
    InitErrorTexts();
    InitTurtleUnit();
    InstallSystemClipboard();

    TStartupSettings settings = StartupSettingsFromPath(NameFromOutside(argv[0]), ProgramFolderName());
    ReadDecimalSeparator();
    BaseFolder = settings.BaseFolder;
    InitFolderPaths();
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(NameFromOutside(argv[i]));
    ReadCommandLine(settings, arguments);
    if (CompleteStartupFileName(settings)) {
        BaseFolder = settings.BaseFolder;
        InitFolderPaths();
    }
    MakeProjectFolder();

    auto application = TLogoApplication::Init("MIRAV", ApplicationTitle(), settings.SingleInstance);
    Application = application.get();
    if (!application->FirstInstance() && settings.SingleInstance) {
        StartupMessage(64);
        std::exit(0);
    }
    auto mainWindow = std::make_unique<TMainWindow>(application->Title());
    ConnectConsoleWindow(mainWindow->TextWindow());
    TGraphWindow* graphWindow = CreateGraphWindow(mainWindow.get());
    if (!graphWindow) FatalStartupError();
    mainWindow->SetGraphWindow(graphWindow);
    ConnectHosts();
    AddExitProc([&mainWindow, &application] {
        mainWindow.reset();
        Application = nullptr;
        application.reset();
    });
    mainWindow->show();
    Application->PumpMessages();

    if (!InitHeap()) FatalStartupError();
    StartInterpreter();
    PrintAllowed = uint8_t(settings.PrintAllowed);
    InstallErrorReportHooks();
    InstallWorkspaceHooks();
    if (!AllocTextBuffers()) FatalStartupError();
    StartTurtleGraphics();
    InstallTurtlePrimitives();

    IniFileName = settings.IniFileName;
    if (!IniFileName.empty()) LoadSourceFile(IniFileName);
    ErrorCode = 0;
    LastErrorCode = 0;
    ResetBusyCursor();
    SavedProtectCount = ProtectCount;
    PrimitivesFirstDepth = 0;
    PrimitivesRedefinable = 0;
    TopLevelLoop();
}
