/*
 * Runs the door's start-up through StartDoor with the fixture's simulated os in place of the
 * machine, then checks exit code, screen, serial calls and log. Without an argument, or when the
 * log cannot be opened, the door shows its usage screen and exits with 0 before the port is
 * touched. ExitCodeOf gives -2 when the code under test returns instead of exiting, which is how a
 * successful start is recognised.
 */
#include <gtest/gtest.h>

#include "control/driver.h"
#include "door/door_info.h"
#include "support/door_test.h"

namespace peltaris {
namespace {

using DriverTest = DoorTest;

TEST_F(DriverTest, StartLineNamesTheCallerAndTheLevel) {
  DoorInfo.UserFirstName = Text("X");
  DoorInfo.UserLastName = Text("Y");
  DoorInfo.SecurityLevel = 20;
  EXPECT_EQ(Str(StartLine()), "X Y(20)  startete Peltaris");
  DoorInfo.UserLastName = ShortText{};
  DoorInfo.SecurityLevel = 0;
  EXPECT_EQ(Str(StartLine()), "X(0)  startete Peltaris");
  // 250 letters and the 22 characters of "(0)  startete Peltaris" would make 272, so the end of
  // the line is lost.
  DoorInfo.UserFirstName = Txt(std::string(250, 'n'));
  EXPECT_EQ(StartLine().length, 255) << "the line is capped at 255 bytes";
}

TEST_F(DriverTest, UsageScreenGoesToTheLocalScreenOnly) {
  const char* arguments[] = {"peltaris"};
  EXPECT_EQ(ExitCodeOf([&] { StartDoor(1, arguments); }), 0);
  EXPECT_TRUE(os.screenCleared);
  EXPECT_EQ(os.screen,
            "Peltaris V1.3        Liste der letzten Anrufer\r\n"
            "\r\n"
            "Aufruf:  Peltaris.exe DOORINF%.DEF\r\n"
            "                      ^^^^^^^^^^^^\r\n"
            "                    Die Doorinfodatei f\x81r die\r\n"
            "                    Line, von der auch das\r\n"
            "                    Programm gestartet wurde.\r\n");
  EXPECT_EQ(os.console, "");
  EXPECT_EQ(os.serialCalls, 0);
  EXPECT_FALSE(Exists("Ondravek.LOG"));
}

TEST_F(DriverTest, UnusableLogShowsTheUsageScreenAndLeavesThePort) {
  WriteFile("D.DEF", "B\r\nS\r\nO\r\nCOM1\r\n2400 BAUD,N,8,1\r\n");
  // A directory under the log's name makes the open fail whatever rights the test runs with.
  ASSERT_EQ(system("mkdir Ondravek.LOG"), 0);
  const char* arguments[] = {"peltaris", "D.DEF"};
  EXPECT_EQ(ExitCodeOf([&] { StartDoor(2, arguments); }), 0);
  EXPECT_FALSE(os.screen.empty());
  EXPECT_EQ(os.serialCalls, 0);
}

TEST_F(DriverTest, RemoteStartInitialisesThePortAndLogsTheStart) {
  WriteFile("D.DEF", "B\r\nS\r\nO\r\nCOM2\r\n9600 BAUD,N,8,1\r\n\r\nHANS\r\n\r\nX\r\n1\r\n30\r\n");
  const char* arguments[] = {"peltaris", "D.DEF", "ignored"};
  EXPECT_EQ(ExitCodeOf([&] { StartDoor(3, arguments); }), -2);
  EXPECT_FALSE(LocalMode);
  EXPECT_EQ(os.serialInits, 1);
  // COM2 becomes index 1, because the platform counts ports from 0.
  EXPECT_EQ(os.portIndex, 1);
  EXPECT_EQ(os.lineParameters, 0xE3);
  EXPECT_NE(ReadWholeFile("Ondravek.LOG").find(" 5. 3.95  9: 7. 3 : HANS(30)  startete Peltaris\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace peltaris
