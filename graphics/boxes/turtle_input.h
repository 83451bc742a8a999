#pragma once

// readlistturtle: a one-line field over the first told turtle, in its
// colours and font, whose text is read as a list.

namespace kestrando {

// Registers readlistturtle with the turtle dispatcher.
void InstallTurtleInput();

}  // namespace kestrando
