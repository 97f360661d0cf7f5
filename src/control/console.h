// The console: the door's standard input and its console output, the local
// side of every byte sent to the caller.
#pragma once

#include "control/text_file.h"

namespace peltaris {

extern TextFile ConsoleInput;
extern TextFile ConsoleOutput;

// Puts both on their start state: the console output on the direct screen.
void AttachConsoleToScreen();

}  // namespace peltaris
