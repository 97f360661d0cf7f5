// ReadDoorInfo on arbitrary files: true exactly when the fourth line holds
// "COM"; the fields then hold what the lines say, within their ranges.
#include <string>

#include "control/errors.h"
#include "door/door_info.h"
#include "fuzz_support.h"
#include "memory_platform.h"

using namespace peltaris;

// Checks ReadDoorInfo against the reference splitter, field by field.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  MemoryPlatform platform;
  ResetDoor(platform);
  platform.files["DORINFO1.DEF"] = file;
  std::vector<std::string> lines = ReferenceLines(file);
  // A short text keeps its length in one byte, so longer lines are compared by their first 255
  // bytes.
  for (std::string& line : lines) line = line.substr(0, 255);
  // Missing lines count as empty, so the fixed indices below work for short files: with two lines,
  // lines[3] is "" and the expected result is false.
  lines.resize(lines.size() < 13 ? 13 : lines.size());

  const bool ok = ReadDoorInfo(Text("DORINFO1.DEF"));
  FUZZ_CHECK(ok == (lines[3].find("COM") != std::string::npos));
  FUZZ_CHECK(PendingIoError == 0);
  FUZZ_CHECK(Bytes(DoorInfo.BbsName) == lines[0]);
  if (!ok) return 0;
  // The port is the fourth byte wherever "COM" stands: "COM2" gives 2, "COM" alone gives 0, and
  // "XCOM1" gives 0 because its fourth byte is 'M'.
  const char port = lines[3].size() >= 4 ? lines[3][3] : 0;
  FUZZ_CHECK(DoorInfo.ComPort == (port >= '0' && port <= '9' ? port - '0' : 0));
  FUZZ_CHECK(Bytes(DoorInfo.UserFirstName) == lines[6]);
  FUZZ_CHECK(Bytes(DoorInfo.UserLastName) == lines[7]);
  FUZZ_CHECK(DoorInfo.DataBits == 7 || DoorInfo.DataBits == 8);
  FUZZ_CHECK(DoorInfo.StopBits <= 2);
  FUZZ_CHECK(DoorInfo.Parity == 0 || DoorInfo.Parity == 'N' || DoorInfo.Parity == 'E' || DoorInfo.Parity == 'O');
  FUZZ_CHECK(DoorInfo.Line13Flag <= 1 && DoorInfo.GraphicsFlag <= 1);
  return 0;
}
