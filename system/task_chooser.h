#pragma once
// The task chooser: the task files of a pattern, listed by their titles.

#include <string>
#include <vector>

#include "windows/logo_dialog.h"

class QListWidget;

namespace kestrando {

class TTaskChooserDialog : public TLogoDialog {
    Q_OBJECT
public:
    // pattern: a folder and a file pattern ("*.txt"), replaced by the chosen file's name.
    TTaskChooserDialog(QWidget* parent, std::string& pattern);

    void SetupWindow() override;
    void Command(int id) override;
    bool CanClose() override;
    QListWidget* List() const;

private:
    std::string& pattern_;
    std::vector<std::string> files_;
};

// Command 995: the chooser over the task folder; the chosen task opens in its window.
void ChooseAndOpenTask(QWidget* parent);

}  // namespace kestrando
