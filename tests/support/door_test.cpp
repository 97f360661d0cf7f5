/*
 * Gives each test its own directory under /tmp, a fake platform and a fixed clock, and undoes this
 * afterwards. The file helpers use streams and stat directly, so they neither advance the fake's
 * call count nor trigger its chosen failure.
 */
#include "support/door_test.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "control/driver.h"

namespace peltaris {

void DoorTest::SetUp() {
  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  previous = cwd;
  char scratch[] = "/tmp/peltaris-test-XXXXXX";
  // mkdtemp writes the final name over the X characters, so scratch must be a writable array.
  ASSERT_NE(mkdtemp(scratch), nullptr);
  directory = scratch;
  ASSERT_EQ(chdir(scratch), 0);

  SetPlatform(&os);
  ResetDoorState();
  os.now.year = 1995;
  os.now.month = 3;
  os.now.day = 5;
  os.now.hour = 9;
  os.now.minute = 7;
  os.now.second = 3;
}

void DoorTest::TearDown() {
  // The fake is a member of the fixture and is destroyed with it, so it is detached first.
  SetPlatform(nullptr);
  ASSERT_EQ(chdir(previous.c_str()), 0);
  const std::string command = "rm -rf '" + directory + "'";
  ASSERT_EQ(system(command.c_str()), 0);
}

void DoorTest::WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary);
  out << bytes;
}

std::string DoorTest::ReadWholeFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool DoorTest::Exists(const std::string& name) {
  struct stat info;
  return stat(name.c_str(), &info) == 0;
}

std::string Str(const ShortText& text) {
  // Goes by the stored length, so zero bytes inside the text survive.
  return std::string(reinterpret_cast<const char*>(text.bytes), text.length);
}

ShortText Txt(const std::string& bytes) {
  return TextOf(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace peltaris
