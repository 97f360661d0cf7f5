/*
 * Checks the log from opening to closing, with the time taken from the simulated clock. OpenLog
 * first tries to append; if the file is missing, it writes the two header lines to an unnamed file
 * and then gives that its name, so other nodes never see a half-made log. LogLine stamps each line
 * and writes it out at once. A log that cannot be opened makes OpenLog return false, but a failed
 * write ends the run.
 */
#include <gtest/gtest.h>

#include "control/errors.h"
#include "io/log.h"
#include "support/door_test.h"

namespace peltaris {
namespace {

class LogTest : public DoorTest {
 protected:
  void At(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second) {
    os.now = DateTime{year, month, day, hour, minute, second};
  }
};

TEST_F(LogTest, LinesCarryTheirTimeStamp) {
  // An existing file, even an empty one, gets no header lines.
  WriteFile("Ondravek.LOG", "");
  ASSERT_TRUE(OpenLog(Text("Ondravek.LOG")));
  At(1995, 3, 5, 9, 7, 3);
  LogLine(Text("abc"));
  At(1999, 12, 31, 23, 59, 59);
  LogLine(ShortText{});
  At(1980, 1, 1, 0, 0, 0);
  LogLine(Text("x"));
  At(2026, 12, 22, 14, 5, 0);
  LogLine(Text("now"));
  At(2005, 7, 9, 1, 2, 3);
  LogLine(Text("o5"));
  At(2000, 1, 1, 0, 0, 0);
  // Stamp and text together exceed the 255 bytes a ShortText holds, so the text arrives complete
  // only if the two are not joined first.
  LogLine(Txt(std::string(255, 'L')));
  CloseLog();
  // Day, month and time are padded with blanks, but the year keeps its zero: 2005 gives "05" and
  // 2000 gives "00".
  EXPECT_EQ(ReadWholeFile("Ondravek.LOG"),
            " 5. 3.95  9: 7. 3 : abc\r\n"
            "31.12.99 23:59.59 : \r\n"
            " 1. 1.80  0: 0. 0 : x\r\n"
            "22.12.26 14: 5. 0 : now\r\n"
            " 9. 7.05  1: 2. 3 : o5\r\n"
            " 1. 1.00  0: 0. 0 : " + std::string(255, 'L') + "\r\n");
}

TEST_F(LogTest, ANewLogStartsWithItsHeaderLines) {
  ASSERT_TRUE(OpenLog(Text("Ondravek.LOG")));
  LogLine(Text("start"));
  EXPECT_EQ(ReadWholeFile("Ondravek.LOG"),
            " 5. 3.95  9: 7. 3 : Logfile created.\r\n"
            " 5. 3.95  9: 7. 3 : \xaf\xaf\xaf\xaf\xaf\xaf\xaf\xaf\xae\xae\xae\xae\xae\xae\xae\xae\r\n"
            " 5. 3.95  9: 7. 3 : start\r\n")
      << "every accepted line is in the file at once, before the log is closed";
  CloseLog();
}

const std::string kHeader =
    " 5. 3.95  9: 7. 3 : Logfile created.\r\n"
    " 5. 3.95  9: 7. 3 : \xaf\xaf\xaf\xaf\xaf\xaf\xaf\xaf\xae\xae\xae\xae\xae\xae\xae\xae\r\n";

TEST_F(LogTest, ALogThatAnotherNodeCreatesMeanwhileIsAppendedTo) {
  // Runs just before the unnamed file gets its name. The name is then taken, so this node's own
  // header is dropped and its line goes into the other node's log.
  os.beforeNaming = [] { WriteFile("Ondravek.LOG", "the other node's header\r\n"); };
  ASSERT_TRUE(OpenLog(Text("Ondravek.LOG")));
  LogLine(Text("start"));
  CloseLog();
  EXPECT_EQ(ReadWholeFile("Ondravek.LOG"), "the other node's header\r\n 5. 3.95  9: 7. 3 : start\r\n");
}

TEST_F(LogTest, WithoutUnnamedFilesTheLogIsCreatedUnderItsName) {
  // Calls: the append open, the unnamed create and its device test, the two
  // header lines, then the naming.
  for (int failing : {2, 6}) {  // the unnamed create, or the naming
    ASSERT_EQ(system("rm -f Ondravek.LOG"), 0);
    // Reset so that failCall means the position within this round: 2 is the unnamed create, 6 the
    // naming.
    os.fileCalls = 0;
    os.failCall = failing;
    os.failError = 162;
    LogFile = TextFile{};
    ASSERT_TRUE(OpenLog(Text("Ondravek.LOG"))) << failing;
    LogLine(Text("start"));
    CloseLog();
    EXPECT_EQ(ReadWholeFile("Ondravek.LOG"), kHeader + " 5. 3.95  9: 7. 3 : start\r\n") << failing;
  }
}

TEST_F(LogTest, AnExistingLogIsAppendedToUnderAnySpelling) {
  // Also ends in an end mark, which must go, or the new line would stand behind the end of the
  // text.
  WriteFile("ONDRAVEK.LOG", "old line\r\n\x1a");
  ASSERT_TRUE(OpenLog(Text("Ondravek.LOG")));
  LogLine(Text("new"));
  CloseLog();
  EXPECT_EQ(ReadWholeFile("ONDRAVEK.LOG"), "old line\r\n 5. 3.95  9: 7. 3 : new\r\n");
  EXPECT_FALSE(Exists("Ondravek.LOG"));
}

TEST_F(LogTest, AnExistingLogThatCannotBeOpenedIsNeverEmptied) {
  WriteFile("Ondravek.LOG", "precious\r\n");
  os.failCall = os.fileCalls + 1;
  // Error 5 is not "file not found". Treating it as a missing log would lead to a create and could
  // cost the old contents.
  os.failError = 5;
  EXPECT_FALSE(OpenLog(Text("Ondravek.LOG")));
  // The caller learns of the failure through the result alone; a pending error would stop later
  // file operations.
  EXPECT_EQ(PendingIoError, 0);
  EXPECT_EQ(ReadWholeFile("Ondravek.LOG"), "precious\r\n");

  ASSERT_EQ(system("mkdir DIR.LOG"), 0);
  EXPECT_FALSE(OpenLog(Text("DIR.LOG")));
}

TEST_F(LogTest, AFailedWriteEndsTheRun) {
  ASSERT_TRUE(OpenLog(Text("Ondravek.LOG")));
  // The log is open by now, so the next call is the write of the line itself.
  os.failCall = os.fileCalls + 1;
  os.failError = 101;
  EXPECT_EQ(ExitCodeOf([] { LogLine(Text("lost")); }), 101);
  EXPECT_NE(os.console.find("Runtime error 101 at 0004:0110."), std::string::npos);
}

TEST(ByteText, DecimalWithoutBlanks) {
  EXPECT_EQ(Str(ByteText(0)), "0");
  EXPECT_EQ(Str(ByteText(7)), "7");
  EXPECT_EQ(Str(ByteText(255)), "255");
}

}  // namespace
}  // namespace peltaris
