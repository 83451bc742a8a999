#pragma once
// Task windows: a task file of the task folder shown in fixed-pitch cells, with its pictures.

#include <QAbstractScrollArea>
#include <QPointer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/system/task_file.h"
#include "windows/logo_windows.h"

namespace kestrando {

// The geometry a task window is asked for instead of its header's.
struct TTaskGeometry {
    int X = 0;
    int Y = 0;
    int Columns = 0;
    int Lines = 0;
    bool NotMovable = false;
    bool NoSizingFrame = false;
};

class TTaskPage;

class TTaskWindow : public TLogoAppWindow {
    Q_OBJECT
public:
    // Nil when the file cannot be read. fileName is the full program file name.
    static TTaskWindow* Init(QWidget* parent, const std::string& fileName,
                             const std::optional<TTaskGeometry>& given = std::nullopt);

    const std::string& FileName() const { return fileName_; }
    bool NotMovable() const { return notMovable_; }
    bool NoSizingFrame() const { return noSizingFrame_; }
    int CharacterWidth() const { return cellWidth_; }
    int LineHeight() const { return lineHeight_; }
    int VisibleColumns() const;
    int VisibleLines() const;
    int VerticalPosition() const;
    int LargestPosition() const;
    // The display lines at the current width, the file read again.
    std::vector<TTaskLine> DisplayLines() const;
    QAbstractScrollArea* Page() const;
    // To a new place, also when it may not be moved by hand; shown normal and on top.
    void MoveTo(QPoint place);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    TTaskWindow(QWidget* parent, std::string fileName);
    void NextWindow();

    std::string fileName_;
    int cellWidth_ = 8;
    int lineHeight_ = 16;
    bool notMovable_ = false;
    bool noSizingFrame_ = false;
    QPoint place_;
    TTaskPage* page_ = nullptr;
};

// The open task window of a file (names compared without case), or nil.
TTaskWindow* FindTaskWindow(const std::string& fileName);
void CloseAllTaskWindows();
// Command 305: the task windows go to the cascade places from the first on.
void CascadeTaskWindows();

}  // namespace kestrando
