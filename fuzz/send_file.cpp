// SendFile on arbitrary header screens: every line arrives whole, followed by
// CR LF, and nothing from a Ctrl-Z on; port and console get the same bytes.
#include <string>

#include "control/console.h"
#include "control/errors.h"
#include "fuzz_support.h"
#include "io/screen_file.h"
#include "memory_platform.h"

using namespace peltaris;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  MemoryPlatform platform;
  ResetDoor(platform);
  platform.files["ONDRavek.ANS"] = file;
  CreateText(ConsoleOutput, ShortText{});

  std::string expected;
  for (const std::string& line : ReferenceLines(file)) expected += line + "\r\n";

  FUZZ_CHECK(SendFile(1, Text("ONDRavek.ANS")));
  FUZZ_CHECK(PendingIoError == 0);
  FUZZ_CHECK(platform.console == expected);
  FUZZ_CHECK(platform.port == expected);
  return 0;
}
