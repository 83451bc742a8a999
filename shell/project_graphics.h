#pragma once
// The images, box turtles, icon and button panel inside project files: the graphics side of
// the project readers and writer.

namespace kestrando {

void InstallProjectGraphicsHooks();

}  // namespace kestrando
