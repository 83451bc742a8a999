#pragma once

// The one way every modal dialog and message box runs.

#include <QString>

class QDialog;

namespace kestrando {

// True when KESTRANDO_DIALOGS=auto: dialogs are answered at once by their
// default button and recorded in the transcript.
bool DialogsAnsweredAutomatically();

// Runs the dialog modally (a TLogoDialog gets its set-up first) and returns
// its result, the number of the button that ended it. Under the test seam
// the line "[dialog CAPTION] TEXT" goes to the transcript and the default
// button is pressed; a dialog without one, or that stays open, ends with 2.
int ExecDialog(QDialog& dialog);

// The caption and main texts of a dialog as the transcript records them.
QString DialogTranscriptLine(const QDialog& dialog);

}  // namespace kestrando
