/*
 * Checks the exact escape sequences for colours and cursor moves. With port 0 the output is looked
 * for on the local console, with port 1 on the console and on the serial line, where it must be
 * identical.
 */
#include <gtest/gtest.h>

#include "control/console.h"
#include "io/ansi.h"
#include "support/door_test.h"

namespace peltaris {
namespace {

class AnsiTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    CreateText(ConsoleOutput, ShortText{});
  }
  // Empties the console record as well, so each comparison sees just the latest sequence.
  std::string Sent() {
    std::string bytes = os.console;
    os.console.clear();
    return bytes;
  }
};

TEST_F(AnsiTest, SetColorSequences) {
  // In the foreground 10 adds attribute 1, 20 adds 4 and 40 adds 5; the remainder is added to the
  // character '0'. So 75 is 40+20+10+5 and gives 5;4;1;35, while 80 leaves 10 and gives ':'. The
  // background is added to '0' as a byte: 208 wraps to a zero byte, hence the explicit length.
  const struct {
    uint8_t fg, bg;
    std::string sequence;
  } cases[] = {
      {7, 0, "\x1b[0;37;40m"},        {0, 7, "\x1b[0;30;47m"},
      {14, 1, "\x1b[0;1;34;41m"},     {75, 1, "\x1b[0;5;4;1;35;41m"},
      {23, 2, "\x1b[0;4;33;42m"},     {31, 3, "\x1b[0;4;1;31;43m"},
      {49, 9, "\x1b[0;5;39;49m"},     {52, 0, "\x1b[0;5;1;32;40m"},
      {66, 0, "\x1b[0;5;4;36;40m"},   {80, 0, "\x1b[0;5;4;1;3:;40m"},
      {255, 10, "\x1b[0;5;4;1;3\xe9;4:m"},
      {0, 208, std::string("\x1b[0;30;4\0m", 10)},
      {0, 255, "\x1b[0;30;4/m"},
  };
  for (const auto& c : cases) {
    SetColor(1, c.fg, c.bg);
    EXPECT_EQ(Sent(), c.sequence) << int(c.fg) << " on " << int(c.bg);
    EXPECT_EQ(os.port, c.sequence);
    os.port.clear();
  }
}

TEST_F(AnsiTest, MoveCursorSendsRowFirst) {
  MoveCursor(0, 1, 1);
  EXPECT_EQ(Sent(), "\x1b[1;1H");
  MoveCursor(0, 12, 5);
  EXPECT_EQ(Sent(), "\x1b[5;12H");
  MoveCursor(0, 0, 0);
  EXPECT_EQ(Sent(), "\x1b[0;0H");
  MoveCursor(0, 255, 100);
  EXPECT_EQ(Sent(), "\x1b[100;255H");
}

TEST(ByteToDecimal, HasNoLeadingZeros) {
  const struct {
    uint8_t value;
    const char* text;
  } cases[] = {{0, "0"}, {5, "5"}, {9, "9"}, {10, "10"}, {99, "99"}, {100, "100"}, {105, "105"}, {255, "255"}};
  for (const auto& c : cases) EXPECT_EQ(Str(ByteToDecimal(c.value)), c.text);
}

}  // namespace
}  // namespace peltaris
