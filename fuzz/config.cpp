// LoadConfig on arbitrary files: the values are the first 28 value lines of
// the reference splitter, as bytes, and the defaults after them.
#include <string>

#include "control/errors.h"
#include "control/numbers.h"
#include "door/config.h"
#include "fuzz_support.h"
#include "memory_platform.h"

using namespace peltaris;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  MemoryPlatform platform;
  ResetDoor(platform);
  platform.files["ONDRAVEK.CFG"] = file;

  std::vector<uint8_t> values;
  for (const std::string& line : ReferenceLines(file)) {
    const ShortText text = TextFrom(line.substr(0, 255));
    const ParsedInteger parsed = ParseInteger(text);
    if (parsed.errorPosition == 0 && ByteAt(text, 1) != ';') values.push_back(static_cast<uint8_t>(parsed.value));
  }

  LoadConfig();
  FUZZ_CHECK(PendingIoError == 0);
  for (int i = 0; i < kConfigValueCount; ++i) {
    const uint8_t expected = i < static_cast<int>(values.size()) ? values[i] : kConfigValues[i].defaultValue;
    FUZZ_CHECK(ListConfig.*kConfigValues[i].field == expected);
  }
  return 0;
}
