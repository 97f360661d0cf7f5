// The list screen on arbitrary caller files: no byte below 32, nor 127, that
// a caller record holds ever reaches the output; what goes out besides the
// door's own sequences is printable. A trailing piece of a record ends the
// run with 100 after the rows.
#include <string>

#include "control/console.h"
#include "control/errors.h"
#include "door/config.h"
#include "door/door_info.h"
#include "fuzz_support.h"
#include "list/caller_list.h"
#include "memory_platform.h"

using namespace peltaris;

namespace {

// The output without the door's own cursor, colour and clear sequences.
std::string WithoutSequences(const std::string& out) {
  std::string rest;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\x1b' && i + 1 < out.size() && out[i + 1] == '[') {
      size_t j = i + 2;
      while (j < out.size() && ((out[j] >= '0' && out[j] <= '9') || out[j] == ';')) ++j;
      FUZZ_CHECK(j < out.size() && (out[j] == 'H' || out[j] == 'm' || out[j] == 'J'));
      i = j;
      continue;
    }
    rest += out[i];
  }
  return rest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  MemoryPlatform platform;
  ResetDoor(platform);
  for (const ConfigValue& value : kConfigValues) ListConfig.*value.field = value.defaultValue;
  ListConfig.ShowFirstRecord = data[0] & 1;
  ListConfig.ShowSuffix = data[0] >> 1 & 1;
  ListConfig.EntryCount = data[1] % 16;
  ListConfig.FirstRow = static_cast<uint8_t>(data[0] & 0xF0);
  DoorInfo.BaudRate = data[1] * 1000 - 100000;
  const std::string file(reinterpret_cast<const char*>(data + 2), size - 2);
  platform.files["Ondravek.CAL"] = file;
  CreateText(ConsoleOutput, ShortText{});

  int code = 0;
  try {
    ShowCallerList();
  } catch (const FuzzExit& exit) {
    code = exit.code;
  }
  std::string out = platform.console;
  if (code != 0) {
    FUZZ_CHECK(code == 100);
    FUZZ_CHECK(file.size() % 530 != 0);
    const std::string tail = "Runtime error 100 at 0003:0020.\r\n";
    FUZZ_CHECK(out.size() >= tail.size() && out.compare(out.size() - tail.size(), tail.size(), tail) == 0);
    out.resize(out.size() - tail.size());
  }
  for (unsigned char byte : WithoutSequences(out)) FUZZ_CHECK(byte >= 32 && byte != 127);
  FUZZ_CHECK(platform.files.count("Ondravek.CAL") == (file.empty() ? 0u : 1u));
  if (platform.files.count("Ondravek.CAL") != 0) FUZZ_CHECK(platform.files["Ondravek.CAL"] == file);
  return 0;
}
