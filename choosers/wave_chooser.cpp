/*
 * Extends the open-file dialog with buttons to run, insert or hear the chosen sound.
 * RunWaveChooser shows it and, unless it was cancelled, fetches the chosen path afterwards.
 * Command closes it with the chooser's own codes once CanClose accepts the file, while Listen and
 * Help leave it open.
 */
#include "choosers/wave_chooser.h"

#include <QLineEdit>
#include <QPushButton>

#include <array>

#include "choosers/chooser_buttons.h"
#include "choosers/chooser_request.h"
#include "platform/code_page.h"
#include "windows/exec_dialog.h"
#include "windows/ui_menu.h"

namespace kestrando {

void (*ListenToWave)(std::string_view fileName) = nullptr;

namespace {

constexpr int WaveInsert = 113;
constexpr int WaveListen = 112;
constexpr uint16_t WaveHelpTopic = 707;

constexpr std::array<TControlTemplate, 15> WaveControls = WithFileControls(std::array<TControlTemplate, 6>{{
    {ChooserRun, ControlKind::DefaultButton, 3, 210, 6, 56, 14},
    {WaveInsert, ControlKind::Button, 4, 210, 24, 56, 14},
    {WaveListen, ControlKind::Button, 42, 210, 42, 56, 14},
    {IDCANCEL, ControlKind::Button, 2, 210, 60, 56, 14},
    {ChooserNothing, ControlKind::Button, 5, 210, 78, 56, 14},
    {IDOK, ControlKind::Button, 1, 0, 0, 0, 0, CS_HIDDEN},
}});
constexpr TDialogTemplate WaveTemplate = {41, 30, 30, 271, 137, WaveControls};

QPushButton* Button(const QWidget& dialog, int id) { return qobject_cast<QPushButton*>(DialogControl(dialog, id)); }

}  // namespace

TWaveChooser::TWaveChooser(QWidget* parent, const std::string& folder)
    : TOpenFileDialog(parent, WaveTemplate, folder, {{"Sounds (*.wav)", "*.wav"}, {"All files (*.*)", "*"}}, "wav")
{
}

void TWaveChooser::SetupWindow()
{
    TOpenFileDialog::SetupWindow();
    SetupFileChooserButtons(*this, WaveInsert);
    // Without a player the button is disabled; Command tests the pointer again before the call.
    Button(*this, WaveListen)->setEnabled(ListenToWave != nullptr);
}

void TWaveChooser::Command(int id)
{
    switch (id) {
    case ChooserRun:
    // IDOK is the id of the hidden button without a size. It closes the dialog as Run, so the
    // caller gets ChooserRun for it as well.
    case IDOK:
        if (CanClose())
            done(ChooserRun);
        break;
    case WaveInsert:
        if (CanClose())
            done(ChooserInsert);
        break;
    case WaveListen:
        // Plays the path as typed, without asking CanClose; an empty one is ignored.
        if (const std::string name = TypedPath(); ListenToWave && !name.empty())
            ListenToWave(name);
        break;
    case ChooserNothing:
        if (ChooserHelp)
            ChooserHelp(WaveHelpTopic);
        break;
    default:
        TOpenFileDialog::Command(id);
        break;
    }
}

int RunWaveChooser(QWidget* parent, std::string& text, const std::string& folder)
{
    TWaveChooser dialog(parent, folder);
    const int button = ExecDialog(dialog);
    // The dialog object outlives its closing until this function returns, so the path can still be
    // read. Cancel empties the text, lest its old content pass for a choice.
    text = button == ChooserCancel ? std::string() : dialog.ChosenPath();
    return button;
}

}  // namespace kestrando
