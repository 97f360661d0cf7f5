/*
 * Checks how a run ends after an error: the number goes out in a "Runtime error" line and becomes
 * the exit code. StopWithError is given the number, while CheckIo takes it from PendingIoError and
 * simply returns when that is 0.
 */
#include <gtest/gtest.h>

#include "control/console.h"
#include "control/errors.h"
#include "support/door_test.h"

namespace peltaris {
namespace {

using ErrorsTest = DoorTest;

TEST_F(ErrorsTest, StopWithErrorWritesTheRuntimeErrorLineAndExitsWithTheNumber) {
  CreateText(ConsoleOutput, ShortText{});
  os.consoleIsDevice = false;
  EXPECT_EQ(ExitCodeOf([] { StopWithError(2, CheckSite::kDoorInfoLine); }), 2);
  EXPECT_EQ(os.console, "Runtime error 002 at 0002:0010.\r\n");
}

TEST_F(ErrorsTest, ConsoleBytesStillBufferedGoOutBeforeTheLine) {
  // Must precede CreateText, whose device test decides whether console output is buffered. As a
  // non-device, the console holds "row" back until the error stops the run.
  os.consoleIsDevice = false;
  CreateText(ConsoleOutput, ShortText{});
  WriteText(ConsoleOutput, Text("row"), 0);
  EXPECT_EQ(os.console, "");
  PendingIoError = 100;
  EXPECT_EQ(ExitCodeOf([] { CheckIo(CheckSite::kCallerRead); }), 100);
  EXPECT_EQ(os.console, "rowRuntime error 100 at 0003:0020.\r\n");
}

TEST_F(ErrorsTest, CheckIoWithoutAnErrorGoesOn) {
  EXPECT_EQ(ExitCodeOf([] { CheckIo(CheckSite::kLogLine); }), -2);
}

TEST_F(ErrorsTest, PlacesAreUpperCaseHexadecimal) {
  char place[10];
  // The upper 16 bits go before the colon and the lower 16 after it.
  FormatPlace(static_cast<CheckSite>(0x00AB0CDEu), place);
  EXPECT_STREQ(place, "00AB:0CDE");
}

}  // namespace
}  // namespace peltaris
