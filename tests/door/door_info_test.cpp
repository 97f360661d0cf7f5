#include <gtest/gtest.h>

#include "control/errors.h"
#include "door/door_info.h"
#include "support/door_test.h"

namespace peltaris {
namespace {

class DoorInfoTest : public DoorTest {
 protected:
  // A door information file with the given port and speed lines and lines
  // 10 to 13 (a null line 13 is left out), CR LF or LF line ends.
  bool Read(const std::string& port, const std::string& speed, const std::string& rest,
            const char* eol = "\r\n") {
    std::string bytes;
    for (const std::string& line :
         {std::string("THE BOARD"), std::string("SYS"), std::string("OP"), port, speed,
          std::string("0"), std::string("HANS"), std::string("MUELLER"), std::string("BERLIN")}) {
      bytes += line + eol;
    }
    bytes += rest;
    WriteFile("DORINFO1.DEF", bytes);
    // Cleared so that a field the reader leaves alone cannot pass with the value of the case
    // before.
    DoorInfo = DoorInfoRecord{};
    return ReadDoorInfo(Text("DORINFO1.DEF"));
  }
};

// A line is accepted when it contains "COM" in capitals, and the port is the single character at
// position 4. So "COM12" gives 1, and " COM1" is accepted but gives 0, because its fourth
// character is the M.
TEST_F(DoorInfoTest, PortLine) {
  const struct {
    const char* line;
    bool ok;
    uint8_t port;
  } cases[] = {
      {"COM0", true, 0}, {"COM2", true, 2}, {"COM12", true, 1}, {"COM", true, 0},
      {" COM1", true, 0}, {"com1", false, 0}, {"", false, 0}, {"COMX", true, 0},
      {"COM9 ", true, 9},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Read(c.line, "2400 BAUD,N,8,1", ""), c.ok) << c.line;
    EXPECT_EQ(DoorInfo.ComPort, c.port) << c.line;
  }
  EXPECT_TRUE(Str(DoorInfo.BbsName) == "THE BOARD");
}

// The speed is the number before the first blank, so a line without a blank, or with one in front,
// gives 0. Data bits are 7 unless an 8 is found. Without a proper format part the stop bits can
// come from the speed's own digits: "2400" gives 2, "57600" gives 0.
TEST_F(DoorInfoTest, SpeedLine) {
  const struct {
    const char* line;
    int32_t baud;
    uint8_t parity, dataBits, stopBits;
  } cases[] = {
      {"2400 BAUD,N,8,1", 2400, 'N', 8, 1},
      {"19200 BAUD,E,7,2", 19200, 'E', 7, 2},
      {"38400 BAUD,O,8,1", 38400, 'O', 8, 1},
      {"9600 BAUD", 9600, 0, 7, 0},
      {"2400", 0, 0, 7, 2},
      {" 2400 BAUD,N,8,1", 0, 'N', 8, 2},
      {"0 BAUD,N,8,1", 0, 'N', 8, 1},
      {"57600", 0, 0, 7, 0},
      {"9600 baud,n,8,1", 9600, 0, 8, 1},
      {"", 0, 0, 7, 0},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Read("COM1", c.line, ""));
    EXPECT_EQ(DoorInfo.BaudRate, c.baud) << c.line;
    EXPECT_EQ(DoorInfo.Parity, c.parity) << c.line;
    EXPECT_EQ(DoorInfo.DataBits, c.dataBits) << c.line;
    EXPECT_EQ(DoorInfo.StopBits, c.stopBits) << c.line;
  }
}

TEST_F(DoorInfoTest, NumberLinesAndLineThirteen) {
  const struct {
    std::string rest;
    uint8_t graphicsMode, graphicsFlag, level;
    uint16_t minutes;
    uint8_t line13;
  } cases[] = {
      {"1\r\n100\r\n60\r\n", 1, 1, 100, 60, 0},
      {"0\r\n1000\r\n-1\r\n0\r\n", 0, 0, 232, 65535, 0},
      {"2\r\n-1\r\n70000\r\n-1\r\n", 2, 0, 255, 4464, 1},
      {"-1\r\nWORD\r\n5\r\n\r\n", 255, 0, 0, 5, 1},
      {"1\r\n100 \r\n 7\r\n0\r\nextra\r\n", 1, 1, 0, 7, 0},
      {"1 \r\n", 0, 1, 0, 0, 0},
      {"", 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Read("COM1", "2400 BAUD,N,8,1", c.rest));
    EXPECT_EQ(DoorInfo.GraphicsMode, c.graphicsMode) << c.rest;
    EXPECT_EQ(DoorInfo.GraphicsFlag, c.graphicsFlag) << c.rest;
    EXPECT_EQ(DoorInfo.SecurityLevel, c.level) << c.rest;
    EXPECT_EQ(DoorInfo.MinutesLeft, c.minutes) << c.rest;
    EXPECT_EQ(DoorInfo.Line13Flag, c.line13) << c.rest;
  }
}

TEST_F(DoorInfoTest, BoardsThatEndLinesWithLfAloneAreRead) {
  ASSERT_TRUE(Read("COM0", "0 BAUD,N,8,1", "1\n20\n60\n-1\n", "\n"));
  EXPECT_EQ(Str(DoorInfo.UserFirstName), "HANS");
  EXPECT_EQ(Str(DoorInfo.UserLastName), "MUELLER");
  EXPECT_EQ(Str(DoorInfo.UserCity), "BERLIN");
  EXPECT_EQ(DoorInfo.SecurityLevel, 20);
  EXPECT_EQ(DoorInfo.Line13Flag, 1);
}

TEST_F(DoorInfoTest, TextLinesKeepTheirBlanksAndAreCutAt255) {
  WriteFile("D.DEF", "  Board  \r\n" + std::string(300, 's') + "\r\nOP\r\nCOM1\r\n");
  ASSERT_TRUE(ReadDoorInfo(Text("D.DEF")));
  EXPECT_EQ(Str(DoorInfo.BbsName), "  Board  ");
  EXPECT_EQ(Str(DoorInfo.SysopFirstName), std::string(255, 's'));
  // The 45 characters beyond the limit are dropped with their line; otherwise they would land in
  // this field and shift every later one.
  EXPECT_EQ(Str(DoorInfo.SysopLastName), "OP");
  EXPECT_EQ(DoorInfo.DataBits, 7) << "a missing speed line";
}

TEST_F(DoorInfoTest, MissingOrShortFilesAreNotDoorInformation) {
  EXPECT_FALSE(ReadDoorInfo(Text("NOPE.DEF")));
  // The failed open must not leave its error pending, or the next check would end the run.
  EXPECT_EQ(PendingIoError, 0);
  WriteFile("D.DEF", "B\r\nS\r\nO\r\n");
  EXPECT_FALSE(ReadDoorInfo(Text("D.DEF")));
  // Lines before the missing port line are already stored, so a false result does not mean an
  // untouched record.
  EXPECT_EQ(Str(DoorInfo.SysopLastName), "O");
  EXPECT_EQ(PendingIoError, 0);
}

TEST_F(DoorInfoTest, AReadErrorAfterTheOpenEndsTheRun) {
  WriteFile("D.DEF", "B\r\nS\r\nO\r\nCOM1\r\n");
  os.failCall = os.fileCalls + 3;  // open, device test, then the first read
  os.failError = 161;
  EXPECT_EQ(ExitCodeOf([] { ReadDoorInfo(Text("D.DEF")); }), 161);
  EXPECT_NE(os.console.find("Runtime error 161 at 0002:0010."), std::string::npos);
}

}  // namespace
}  // namespace peltaris
