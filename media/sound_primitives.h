#pragma once

namespace kestrando {

// Registers sound, wait, play and playwave with the core dispatcher.
void InstallSoundPrimitives();

}  // namespace kestrando
