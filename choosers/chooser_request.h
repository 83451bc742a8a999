#pragma once

// The one entry into the choosers: the request flags, the choice of the chooser by primitive
// code, and the finishing of its text by the button that ended it.

#include <cstdint>
#include <string>
#include <string_view>

#include "interpreter/base/heap_value.h"

class QWidget;

namespace kestrando {

// The buttons that end a chooser.
inline constexpr int ChooserRun = 107;      // insert and run
inline constexpr int ChooserInsert = 1;     // insert
inline constexpr int ChooserCancel = 2;     // cancel
inline constexpr int ChooserNothing = 132;  // help; nothing to ask

struct TChooserFlags {
    bool OfferCommandList = false;  // nothing to ask: the command chooser instead
    bool AppendReturn = false;      // button 107 adds a carriage return
    bool RunAllowed = false;        // button 107 enabled
    bool InsertAllowed = false;     // button 1 enabled
    bool Restricted = false;        // from an editor: no pickers on the graphics window
};

// Set from the flags by every request; the dialogs enable buttons 107 and 1 by them. A dialog
// nested in another sees the values of the inner request.
extern bool ChooserRunEnabled;
extern bool ChooserInsertEnabled;

// The file dialogs of editfile, file?, savescreen and loadscreen: the button (107, 1, 2), with
// the chosen file's full name in path; folder is where the dialog starts. file? reads its
// datum (nil for none) itself: -1 when it refuses it (error set). Unset: those requests end as
// cancelled.
extern int (*FileDialogChooser)(QWidget* parent, uint16_t code, std::string& path, const std::string& folder,
                                TValue datum);

// Help on a topic (the main window's); unset: none.
extern void (*ChooserHelp)(uint16_t topic);

// The extension modules, asked first: true when one answered, with its answer in result; unset
// when no module is loaded.
extern bool (*ExtensionsChooserHook)(QWidget* parent, uint16_t code, std::string& text, const TChooserFlags& flags,
                                     TValue defaultValue, bool& result);

// text: in, the word the request is for; out, the chosen inputs as Logo text (empty when
// nothing was chosen). False when the user cancelled or the default was refused (error set).
bool RunChooser(QWidget* parent, uint16_t code, std::string& text, const TChooserFlags& flags,
                TValue defaultValue = Nil);
// The chooser of the primitive or procedure named by word.
bool ChooseForWord(QWidget* parent, std::string_view word, std::string& text, const TChooserFlags& flags);

// The pop-up menu of common choosers; restricted (from an editor) leaves out the pickers.
bool ChooseFromMenu(QWidget* parent, std::string& text, bool restricted);

// A primitive with a chooser: its chooser byte says so, or it has a chooser of its own.
bool CodeHasChooser(uint16_t code);

}  // namespace kestrando
