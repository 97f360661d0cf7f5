/*
 * Feeds small files to SendFile and compares the bytes that reach the console. SendOf writes a
 * file into the scratch directory, empties what the fake console has collected and sends with port
 * 0, so its result is the console text of that one send. The table covers line lengths on both
 * sides of 255, different line ends and Ctrl-Z; the later tests cover a missing file, a failing
 * file call and real art.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "control/console.h"
#include "control/errors.h"
#include "io/screen_file.h"
#include "support/door_test.h"

namespace peltaris {
namespace {

class ScreenFileTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    // Opened after the base SetUp, which installs the fake platform and resets the door's state.
    CreateText(ConsoleOutput, ShortText{});
  }
  std::string SendOf(const std::string& bytes) {
    WriteFile("S.ANS", bytes);
    os.console.clear();
    EXPECT_TRUE(SendFile(0, Text("S.ANS")));
    EXPECT_EQ(PendingIoError, 0);
    return os.console;
  }
};

TEST_F(ScreenFileTest, EveryLineArrivesWholeWithCrLf) {
  const std::string l254(254, 'a'), l255(255, 'b'), l300(300, 'c');
  const struct {
    std::string file;
    std::string sent;
  } cases[] = {
      {"", ""},
      {"one\r\ntwo", "one\r\ntwo\r\n"},
      {"one\ntwo\n", "one\r\ntwo\r\n"},
      {"\x1b[1;31mred\x1b[0m\n", "\x1b[1;31mred\x1b[0m\r\n"},
      {l254 + "\r\nx\r\n", l254 + "\r\nx\r\n"},
      {l255 + "\r\nx\r\n", l255 + "\r\nx\r\n"},
      {l300 + "\nx\n", l300 + "\r\nx\r\n"},
      {std::string(700, 'd') + "\n", std::string(700, 'd') + "\r\n"},
      {"art\r\nmore\x1aSAUCE00 record", "art\r\nmore\r\n"},
      {"art\r\n\x1aSAUCE00", "art\r\n"},
      {"\r\n\r\n", "\r\n\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(SendOf(c.file), c.sent) << c.file.substr(0, 30);
}

TEST_F(ScreenFileTest, AMissingFileSendsNothing) {
  EXPECT_FALSE(SendFile(1, Text("NONE.ANS")));
  EXPECT_EQ(PendingIoError, 0);
  EXPECT_EQ(os.console, "");
  EXPECT_EQ(os.port, "");
}

TEST_F(ScreenFileTest, AReadErrorAfterTheOpenEndsTheRun) {
  WriteFile("S.ANS", "abc\r\n");
  // Relative to the calls already made, so the third file call from here fails. The fixture's
  // WriteFile uses a stream and is not counted.
  os.failCall = os.fileCalls + 3;
  os.failError = 161;
  EXPECT_EQ(ExitCodeOf([] { SendFile(0, Text("S.ANS")); }), 161);
}

// Real ANSI art from the field, where the shared fixtures are at hand: every
// byte before the Ctrl-Z arrives, each line followed by CR LF.
TEST_F(ScreenFileTest, RealArtArrivesWhole) {
  const std::string folder = std::string(PELTARIS_SOURCE_DIR) + "/../shared/fixtures/ans/";
  int seen = 0;
  for (const char* name : {"LASTCALL.ANS", "MATRIX.ANS", "MMENU.ANS", "WHOSON.ANS"}) {
    std::ifstream in(folder + name, std::ios::binary);
    if (!in) continue;
    ++seen;
    const std::string art((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string body = art.substr(0, art.find('\x1a'));
    std::string expected;
    size_t start = 0;
    // CR LF is one line end, and so is a lone CR or LF. For "a\r\nb" the first pass ends at 1,
    // steps over the LF and restarts at 3; the second ends at 4, the size. A closing line end adds
    // no empty line.
    while (start < body.size()) {
      size_t end = body.find_first_of("\r\n", start);
      if (end == std::string::npos) end = body.size();
      expected += body.substr(start, end - start) + "\r\n";
      if (end < body.size() && body[end] == '\r' && end + 1 < body.size() && body[end + 1] == '\n') ++end;
      start = end + 1;
    }
    EXPECT_EQ(SendOf(art), expected) << name;
  }
  if (seen == 0) GTEST_SKIP() << "no shared fixtures beside this checkout";
}

}  // namespace
}  // namespace peltaris
