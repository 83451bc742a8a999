#pragma once

// Registers sum and difference (with + and -) with the core dispatcher.
void InstallSumPrimitives();
