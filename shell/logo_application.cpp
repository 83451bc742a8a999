/*
 * Provides the application object with its single-copy lock and the event pump. Init takes the
 * lock, which the destructor gives up by closing the file. PostQuitMessage only stores an exit
 * code; PumpMessages acts on it after dispatching, so the program ends from the pump and not from
 * inside the event handler.
 */
#include "shell/logo_application.h"

#include "interpreter/base/exit_procedures.h"
#include "shell/accelerator_filter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

#include <cctype>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

namespace kestrando {

TLogoApplication* Application = nullptr;

namespace {

std::optional<int> QuitCode;

std::string LockFilePath(std::string_view name)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder = runtime && *runtime ? runtime : "/tmp";
    std::string file(name);
    for (char& c : file)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // With XDG_RUNTIME_DIR /run/user/1000, the name Logo and user 1000 this gives
    // /run/user/1000/logo-1000.lock. The user number keeps users apart when they share /tmp.
    return folder + "/" + file + "-" + std::to_string(getuid()) + ".lock";
}

}  // namespace

std::unique_ptr<TLogoApplication> TLogoApplication::Init(std::string_view name, std::string_view title,
                                                         bool singleInstance)
{
    std::unique_ptr<TLogoApplication> app(new TLogoApplication);
    app->singleInstance_ = singleInstance;
    app->title_ = std::string(title.substr(0, 80));
    // The lock held for the program's life tells a later copy that this one runs.
    app->lockFile_ = open(LockFilePath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // LOCK_NB makes the attempt fail at once instead of waiting for the other copy. If the lock
    // file cannot be opened, this copy counts as the first.
    app->firstInstance_ = app->lockFile_ < 0 || flock(app->lockFile_, LOCK_EX | LOCK_NB) == 0;
    InstallAcceleratorFilter();
    return app;
}

TLogoApplication::~TLogoApplication()
{
    if (lockFile_ >= 0)
        close(lockFile_);
}

void TLogoApplication::PumpMessages()
{
    ++dispatchDepth_;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Objects deleted later go only when no handler below us may still use them.
    if (dispatchDepth_ == 1)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    --dispatchDepth_;
    if (QuitCode)
        EndProgram(*QuitCode);
}

void TLogoApplication::WaitMessages()
{
    ++dispatchDepth_;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The depth must be back down before PumpMessages raises it again; otherwise it would be at
    // least 2 there and deferred deletions would not run.
    --dispatchDepth_;
    PumpMessages();
}

void TLogoApplication::SetActiveAccelerators(QWidget* window) { acceleratorWindow_ = window; }

void PostQuitMessage(int exitCode) { QuitCode = exitCode; }

}  // namespace kestrando
