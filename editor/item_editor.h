#pragma once

// The item editor: a window of its own that edits one procedure, variable or property list
// of the workspace. It is filled with the item's text and accepted by minimising it (F12):
// the text is then read back into the workspace. Closing asks whether to keep the changes.
// One item editor exists at a time; the memory window keeps it.

#include "editor/picture_link.h"
#include "editor/source_editor.h"
#include "editor/text/item_text.h"
#include "interpreter/base/heap_value.h"
#include "windows/logo_windows.h"

#include <QPointer>
#include <QTemporaryDir>

#include <memory>
#include <string>

class QMenu;
class QMenuBar;

namespace kestrando {

class TMemoryWindow;

// Moves the button panel under a window; installed by the panel. A text editor holds the panel
// while it is open and gives it back to the main window.
extern void (*MoveButtonPanelUnder)(QWidget* owner);

class TItemEditor : public TLogoAppWindow {
    Q_OBJECT
public:
    TItemEditor(TMemoryWindow& memory, TItemKind kind, std::string name, int initialLine);
    ~TItemEditor() override;

    // The item's text into the control; false when it does not fit.
    bool Fill(const TItemText& text);
    // A variable holding an image: the image goes to a picture file that the picture program
    // edits; false with the error pending when the file or the program cannot be made.
    bool StartPicture(const QString& program, TValue image);
    bool PictureLinked() const { return link_ != nullptr; }
    // Reads the text back and closes; false when the text is refused (the editor stays).
    bool Accept();
    // The closing question; false when the user cancels.
    bool CloseQuery();
    bool Command(int id);
    // Lets the test script type into the editor while a procedure waits on it.
    void FeedScriptWhileOpen();

    TSourceEditor& Control() { return *control_; }
    TItemKind Kind() const { return kind_; }
    const std::string& Name() const { return name_; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Discard();
    bool AcceptPicture();
    bool CloseQueryPicture();
    void CloseNow();
    void UpdateMenu();
    // Tells the memory window, once, that this editor is gone.
    void Closed();

    QPointer<TMemoryWindow> memory_;
    TItemKind kind_;
    std::string name_;
    TSourceEditor* control_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    std::unique_ptr<QMenu> menu_;
    // From the start of an accept or close until it completes or is refused.
    bool closing_ = false;
    // Set once the editor may close without asking.
    bool finished_ = false;
    bool definitionsChanged_ = false;
    bool reported_ = false;
    bool holdsPanel_ = false;
    // The picture link, its folder (removed with the editor) and the windows it disabled.
    std::unique_ptr<TPictureLink> link_;
    std::unique_ptr<QTemporaryDir> pictureFolder_;
    QString pictureFile_;
    DisabledWindowList disabledWindows_;
};

}  // namespace kestrando
