#pragma once

namespace kestrando {

// The system's beep. Under the test transcript it writes the line "[beep]" instead.
void MessageBeep();

}  // namespace kestrando
