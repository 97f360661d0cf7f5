/*
 * Defines the two console files and rebuilds both from blank, so no earlier state carries over.
 */
#include "control/console.h"

namespace peltaris {

TextFile ConsoleInput;
TextFile ConsoleOutput;

void AttachConsoleToScreen() {
  ConsoleInput = TextFile{};
  ConsoleInput.state = FileState::kReading;
  ConsoleInput.target = FileTarget::kDevice;
  ConsoleInput.handle = kStandardInput;
  ConsoleOutput = TextFile{};
  AttachToScreen(ConsoleOutput);
}

}  // namespace peltaris
