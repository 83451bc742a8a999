#pragma once
// The requests that go to every module in load order: names, error texts and titles, error
// reports and error lines.

#include <cstdint>

#include "system/extensions/kestrando_extension.h"

namespace kestrando {

// Fills the hooks of the names, the error report, the error texts and the evaluator.
void InstallExtensionFanOut();

// Every module's INITMENU with the menu API over the main menu.
void ExtensionsInitMenu(const LogoMenuApi& menu);
// REACTMESSAGE of each module in turn until one answers true.
bool ExtensionsReactMessage(LogoCommandMessage& message);
// Each module in turn (NEWCHOOSERS when it has one, else CHOOSERS) until one sets answered;
// that module's answer, else 0.
uint8_t ExtensionsChooser(LogoHandle window, uint16_t code, LogoString& text, const uint8_t (&flags)[5],
                          LogoValue datum, bool& answered);

}  // namespace kestrando
