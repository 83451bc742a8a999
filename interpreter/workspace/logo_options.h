#pragma once
// The options of setlogo and logo: the option variables with their start
// values, the keys that name them and the reading of the decimal separator.

#include <cstdint>

#include "interpreter/base/heap_value.h"

namespace kestrando {

extern uint8_t ErrorDialogs;
extern uint8_t HelpOption;
extern uint8_t AutoPath;
extern uint8_t HighlightOption;
extern uint8_t AutoIndentOption;
extern uint8_t HideTaskWindows;
extern uint8_t CodedSave;
extern uint8_t RightClicks;
extern uint8_t FunctionKeys;
extern uint8_t PrintAllowed;
extern uint8_t SteppingOption;
extern uint8_t DecimalSeparatorSet;
extern uint16_t MaxBmpColourBits;
extern uint16_t MaxImageColourBits;
extern uint8_t ColourBitsSigns;
extern uint8_t CompressBmp;
extern uint8_t KeepPalette;
extern uint8_t SaveAllowed;
extern uint8_t SoundOption;
extern uint8_t BeepEnabled;
extern uint8_t ShowTurtleOption;
extern uint8_t PolygonOption;
extern uint8_t CorrectBmp;
extern uint8_t TrueTypeCharSet;
extern uint8_t TryAltFonts;
extern uint8_t StartPhase;
// The primitive names of the command chooser while the chooser is not
// installed; nil for none. A collector root.
extern TValue CommandChooserList;

// What the options tell or ask the windows. Each setter runs after the
// option's variable is stored; an unset hook leaves the stored value for the
// window to read when it is made.
struct TOptionHooks {
    void (*SetErrorDialogs)(uint8_t value) = nullptr;
    void (*SetHelpOption)(uint8_t value) = nullptr;
    void (*SetAutoPathOption)(uint8_t value) = nullptr;
    void (*SetHighlightOption)(uint8_t value) = nullptr;
    void (*SetIndentOption)(uint8_t value) = nullptr;
    void (*SetHideTasksOption)(uint8_t value) = nullptr;
    void (*SetSteppingOption)(uint8_t value) = nullptr;
    void (*SetRunAccelerators)(uint8_t value) = nullptr;
    // The command chooser's list of primitive names: false with the error set.
    bool (*SetCommandChooserList)(TValue list) = nullptr;
    TValue (*GetCommandChooserList)() = nullptr;
    // Project-run mode or the stay-after-run switch; unset: neither.
    bool (*RunOnlyMode)() = nullptr;
    // Colour planes times bits per pixel of the screen; unset: 24.
    int (*ScreenColourBits)() = nullptr;
    // RunState; unset: 1 (interactive).
    int (*RunState)() = nullptr;
    // The about box (command 650).
    void (*ShowAboutBox)() = nullptr;
};
extern TOptionHooks OptionHooks;

// Every option variable back to its start value; protects CommandChooserList.
void InitLogoOptions();

// The separator from sDecimal of the intl settings ("." when missing or
// reserved); DecimalSeparatorSet := 0.
void ReadDecimalSeparator();
// True for the characters that can never be the decimal separator.
bool IsReservedSeparator(uint8_t c);

// setlogo (4) and logo (29).
TValue DispatchOptionPrimitives(uint16_t code, uint8_t count);
// Makes the workspace dispatcher send those codes here.
void InstallOptionPrimitives();

}  // namespace kestrando
