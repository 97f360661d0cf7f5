// The run of the door, from the command line to the exit code.
#pragma once

#include "control/short_text.h"

namespace peltaris {

extern bool LocalMode;

// Every program-wide record back to its start: zero, false or empty, and
// the console output on the direct screen console.
void ResetDoorState();

// Reads the door information, opens the log, prepares the port and logs
// the start; shows the usage screen when any of it cannot be done.
void StartDoor(int argumentCount, const char* const* arguments);
[[noreturn]] void ShowUsage();
// The whole run; ends the program.
[[noreturn]] void RunDoor(int argumentCount, const char* const* arguments);

// The start line of the log for the caller in DoorInfo.
ShortText StartLine();

}  // namespace peltaris
