/*
 * Checks how the serial routines spread bytes between port and console and where they take input
 * from. The fake platform keeps what it was sent, and its trace gives the order across both
 * outputs, which the separate port and console strings cannot show. Port numbers start at 1 while
 * the platform gets an index from 0; port 0 is a local run without serial calls.
 */
#include <gtest/gtest.h>

#include "control/console.h"
#include "control/errors.h"
#include "io/serial.h"
#include "support/door_test.h"

namespace peltaris {
namespace {

class SerialTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    CreateText(ConsoleOutput, ShortText{});
  }
};

// Speed fills the top three bits, then come two for parity, one for stop bits and two for data:
// 1200, 8, 'O', 2 is 0x80 + 0x08 + 0x04 + 0x03 = 0x8F. An unlisted value adds zero, so 9 data bits
// at 2400 give 0xA0.
TEST(LineParameters, EncodesSpeedDataParityAndStopBits) {
  const struct {
    int32_t speed;
    uint8_t data;
    uint8_t parity;
    uint8_t stop;
    uint8_t byte;
  } cases[] = {
      {2400, 8, 'N', 1, 0xA3}, {19200, 8, 'N', 1, 3},    {38400, 8, 'N', 1, 0x23},
      {9600, 7, 'E', 1, 0xFA}, {1200, 8, 'O', 2, 0x8F},  {2400, 7, 0, 0, 0xA2},
      {4800, 6, 'N', 1, 0xC1}, {2400, 8, 'e', 1, 0xA3},  {2400, 8, 'o', 3, 0xA3},
      {2400, 0, 'N', 1, 0xA0}, {2400, 5, 'N', 1, 0xA0},  {2400, 9, 'N', 1, 0xA0},
      {57600, 8, 'N', 1, 0x03}, {300, 8, 'E', 2, 0x1F},  {0, 7, 'N', 1, 0x02},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LineParameters(c.speed, c.data, c.parity, c.stop), c.byte) << c.speed;
  }
  // Both speeds encode to zero speed bits, so the byte alone cannot tell them apart.
  EXPECT_TRUE(SpeedHasCode(19200));
  EXPECT_FALSE(SpeedHasCode(57600));
}

TEST_F(SerialTest, InitPortHandsTheByteAndIndexToTheService) {
  InitPort(2, 9600, 8, 'N', 1);
  EXPECT_EQ(os.portIndex, 1);
  EXPECT_EQ(os.lineParameters, 0xE3);
  EXPECT_FALSE(os.keepSpeed);
  InitPort(1, 115200, 8, 'N', 1);
  EXPECT_TRUE(os.keepSpeed) << "a speed outside the table keeps the port's own";
}

TEST_F(SerialTest, EveryByteGoesToThePortThenToTheConsole) {
  SendString(1, Text("ab"));
  EXPECT_EQ(os.trace, "PaCaPbCb");
  EXPECT_EQ(os.portIndex, 0);
}

TEST_F(SerialTest, PortZeroAndEmptyTextsMakeNoServiceCall) {
  SendString(0, Text("xyz"));
  SendString(1, ShortText{});
  EXPECT_EQ(os.console, "xyz");
  EXPECT_EQ(os.serialCalls, 0);
  os.keys = {'k'};
  EXPECT_TRUE(InputReady(0));
  EXPECT_EQ(ReadKey(0), 'k');
  EXPECT_EQ(os.serialCalls, 0);
}

TEST_F(SerialTest, ALocalKeyWinsOverAWaitingPortByte) {
  os.keys = {'L'};
  os.portInput = {'P'};
  // Asking must not take the key: this fails if the queue is empty after a true answer.
  EXPECT_FALSE(InputReady(1) && os.keys.empty());
  EXPECT_EQ(ReadKey(1), 'L');
  EXPECT_EQ(ReadKey(1), 'P');
}

TEST_F(SerialTest, InARemoteRunOnlyThePortCountsAsInputReady) {
  os.keys = {'L'};
  EXPECT_FALSE(InputReady(1));
}

TEST_F(SerialTest, TheWaitSleepsAndEndsWhenNoByteCanCome) {
  os.inputEnds = true;
  EXPECT_EQ(ReadKey(1), 0);
  EXPECT_EQ(os.waits, 1);
  EXPECT_EQ(ReadKey(0), 0);
}

TEST_F(SerialTest, AFailedConsoleWriteStaysPendingAndThePortStillGetsEveryByte) {
  os.failCall = os.fileCalls + 1;
  os.failError = 162;
  // Only one console write is made to fail, yet b and c stay off the console too.
  SendString(1, Text("abc"));
  EXPECT_EQ(os.port, "abc");
  EXPECT_EQ(os.console, "");
  EXPECT_EQ(PendingIoError, 162);
}

}  // namespace
}  // namespace peltaris
