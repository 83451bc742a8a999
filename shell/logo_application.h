#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <QPointer>
#include <QWidget>

class QApplication;

namespace kestrando {

// The one application object: it refuses a second running copy unless that is allowed, owns
// the main window and offers the message pump that the whole program polls.
class TLogoApplication {
public:
    // Nil when the application cannot be made.
    static std::unique_ptr<TLogoApplication> Init(std::string_view name, std::string_view title, bool singleInstance);
    ~TLogoApplication();

    const std::string& Title() const { return title_; }
    bool FirstInstance() const { return firstInstance_; }

    // A second copy that must not run: the message box, then the program ends with exit code 0.
    void RefuseSecondCopy() const;

    // Dispatches every waiting event, then returns; a quit request ends the program here.
    void PumpMessages();
    // Waits for at least one event, then dispatches what is waiting.
    void WaitMessages();

    // The window that receives the application's accelerators.
    void SetActiveAccelerators(QWidget* window);
    QWidget* AcceleratorWindow() const { return acceleratorWindow_; }

private:
    TLogoApplication() = default;

    std::string title_;
    bool singleInstance_ = true;
    bool firstInstance_ = true;
    int lockFile_ = -1;
    int dispatchDepth_ = 0;
    QPointer<QWidget> acceleratorWindow_;
};

extern TLogoApplication* Application;

// Asks the pump to end the program with the exit code (the main window's destruction).
void PostQuitMessage(int exitCode);

}  // namespace kestrando
