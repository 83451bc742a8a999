#pragma once

// The wave chooser: the open-file dialog with a button to listen to the chosen sound.

#include <string>
#include <string_view>

#include "files/open_file_dialog.h"

namespace kestrando {

// Plays a sound file asynchronously, any failure unreported; unset: Listen is disabled.
extern void (*ListenToWave)(std::string_view fileName);

class TWaveChooser : public TOpenFileDialog {
    Q_OBJECT
public:
    TWaveChooser(QWidget* parent, const std::string& folder);
    void SetupWindow() override;
    void Command(int id) override;
};

// 107, 1 or 2; the text gets the chosen file's full name (emptied when cancelled).
int RunWaveChooser(QWidget* parent, std::string& text, const std::string& folder);

}  // namespace kestrando
