#pragma once

// The one way every modal dialog and message box runs.

#include <QString>

#include <cstdint>
#include <optional>

class QDialog;

namespace kestrando {

// True when KESTRANDO_DIALOGS=auto: dialogs are answered at once by their
// default button and recorded in the transcript.
bool DialogsAnsweredAutomatically();

// Runs the dialog modally (a TLogoDialog gets its set-up first) and returns
// its result, the number of the button that ended it. Under the test seam
// the line "[dialog CAPTION] TEXT" goes to the transcript and "[list ID] A | B" for each list
// that shows, then the answers queued by the test seam are taken, each press that leaves the
// dialog open writing "[dialog stays open]" and the list lines again; with none left the
// default button is pressed. A dialog still open
// then ends with 2.
int ExecDialog(QDialog& dialog);

// What the test seam does to the next dialog answered automatically: a control gets a text (0
// or 1 for a check box; in a list the item of that text is selected and activated) or a button
// is pressed; text is keyed into a control (all of it selected first); a list item is selected
// (by row or text, or several rows together) or double-clicked; a scroll bar takes an action (lineup, linedown, pageup,
// pagedown, top, bottom) or a position; a control's state is written as "[control C] STATE"; a
// mouse button is pressed, moved or released at a point of a control (Text "press|move|release
// X Y"). A dialog takes answers until one closes it. Pick (a picker's mouse in turtle
// coordinates, Text "press|move|release [X Y]") and Popup (Control: the command a pop-up menu
// picks) are taken by the pickers and pop-up menus, not by dialogs.
struct TDialogAnswer {
    enum Kind : uint8_t { Set, Press, Type, Select, DoubleClick, Scroll, Show, Mouse, Pick, Popup };
    Kind Action;
    int Control;
    QString Text;
};
void QueueDialogAnswer(const TDialogAnswer& answer);
// The next queued answer when it is of that kind (it is then taken); none otherwise.
std::optional<TDialogAnswer> TakeDialogAnswer(TDialogAnswer::Kind kind);

// The caption and main texts of a dialog as the transcript records them.
QString DialogTranscriptLine(const QDialog& dialog);

}  // namespace kestrando
