// ReadLine, ReadLinePart and EndOfText over arbitrary bytes, across the
// 128-byte block boundaries: the lines are those of the reference splitter,
// cut to the capacity; no line holds a line end or a Ctrl-Z.
#include <string>

#include "control/errors.h"
#include "control/text_file.h"
#include "fuzz_support.h"
#include "memory_platform.h"

using namespace peltaris;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int capacity = data[0];
  const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
  MemoryPlatform platform;
  ResetDoor(platform);
  platform.files["T"] = file;
  const std::vector<std::string> expected = ReferenceLines(file);

  TextFile text;
  OpenTextRead(text, Text("T"));
  FUZZ_CHECK(TakeIoError() == 0);
  size_t index = 0;
  while (!EndOfText(text)) {
    FUZZ_CHECK(index < expected.size());
    const std::string line = Bytes(ReadLine(text, capacity));
    FUZZ_CHECK(line.size() <= static_cast<size_t>(capacity));
    FUZZ_CHECK(line.find_first_of("\r\n\x1a") == std::string::npos);
    FUZZ_CHECK(line == expected[index].substr(0, capacity));
    ++index;
  }
  FUZZ_CHECK(index == expected.size());
  FUZZ_CHECK(Bytes(ReadLine(text, capacity)).empty());
  FUZZ_CHECK(PendingIoError == 0);
  CloseText(text);

  // The same file in parts: each line arrives whole, however long.
  OpenTextRead(text, Text("T"));
  index = 0;
  while (!EndOfText(text)) {
    FUZZ_CHECK(index < expected.size());
    std::string line;
    bool complete = false;
    while (!complete) {
      const std::string part = Bytes(ReadLinePart(text, kShortTextCapacity, &complete));
      FUZZ_CHECK(complete || part.size() == kShortTextCapacity);
      line += part;
    }
    FUZZ_CHECK(line == expected[index]);
    ++index;
  }
  FUZZ_CHECK(index == expected.size());
  CloseText(text);
  FUZZ_CHECK(TakeIoError() == 0);
  return 0;
}
