/*
 * Pins down the door's number and string helpers with tables of inputs and exact results.
 * Positions count from 1 throughout, and 0 means no error for ParseInteger but not found for
 * FindText.
 */
#include <gtest/gtest.h>

#include "control/numbers.h"
#include "control/substrings.h"
#include "support/door_test.h"

namespace peltaris {
namespace {

// On success position is 0. Otherwise value is 0 and position is the offending character, or one
// past the end when the text stops too early: "12 " fails at 3, "  -" at 4.
struct ParseCase {
  const char* text;
  int32_t value;
  uint16_t position;
};

TEST(ParseInteger, FollowsTheDoorsRules) {
  // Decimal values must fit the signed range, but hexadecimal digits may fill all 32 bits, so
  // "$FFFFFFFF" is -1. An overflow can show at a digit or after the last one: 3000000000 fails at
  // 10, 2147483648 at 11.
  const ParseCase cases[] = {
      {"12", 12, 0},
      {"  12", 12, 0},
      {"12 ", 0, 3},
      {"1 2", 0, 2},
      {"", 0, 1},
      {"  ", 0, 3},
      {"  -", 0, 4},
      {"\t5", 0, 1},
      {"-5", -5, 0},
      {"+7", 7, 0},
      {"-", 0, 2},
      {"-0", 0, 0},
      {"+-1", 0, 2},
      {"x1", 0, 1},
      {";5", 0, 1},
      {"007", 7, 0},
      {"0x10", 0, 2},
      {"$1F", 31, 0},
      {"$1f", 31, 0},
      {"-$10", -16, 0},
      {"$", 0, 2},
      {"$1g", 0, 3},
      {"$-1", 0, 2},
      {"$FFFFFFFF", -1, 0},
      {"$80000000", INT32_MIN, 0},
      {"-$80000000", INT32_MIN, 0},
      {"$100000000", 0, 10},
      {"2147483647", 2147483647, 0},
      {"2147483648", 0, 11},
      {"-2147483648", INT32_MIN, 0},
      {"-2147483649", 0, 12},
      {"3000000000", 0, 10},
      {"0000000000012", 12, 0},
  };
  for (const ParseCase& c : cases) {
    const ParsedInteger parsed = ParseInteger(Text(c.text));
    EXPECT_EQ(parsed.value, c.value) << "text '" << c.text << "'";
    EXPECT_EQ(parsed.errorPosition, c.position) << "text '" << c.text << "'";
  }
}

// Width is a minimum and is itself limited by capacity: 5 with width 300 and capacity 4 gives
// three blanks and the 5, not four blanks. A number too long for the capacity keeps its left end.
struct FormatCase {
  int32_t value;
  int16_t width;
  int capacity;
  const char* text;
};

TEST(FormatInteger, RightAlignsInBlanksWithinCapacity) {
  const FormatCase cases[] = {
      {7, 2, 255, " 7"},         {123, 2, 255, "123"},
      {-5, 3, 255, " -5"},       {0, 0, 255, "0"},
      {2400, 5, 255, " 2400"},   {12345, 0, 3, "123"},
      {INT32_MIN, 0, 255, "-2147483648"}, {5, -3, 255, "5"},
      {5, 300, 4, "   5"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(Str(FormatInteger(c.value, c.width, c.capacity)), c.text) << c.value << " width " << c.width;
  }
}

TEST(Substrings, FindCopyAppendStore) {
  EXPECT_EQ(FindText(Text(""), Text("COM2")), 0);
  EXPECT_EQ(FindText(Text("COM"), Text("COM2")), 1);
  EXPECT_EQ(FindText(Text(" "), Text("2400 BAUD,N,8,1")), 5);
  EXPECT_EQ(FindText(Text("com"), Text("COM2")), 0);
  EXPECT_EQ(FindText(Text("COM22"), Text("COM2")), 0);

  EXPECT_EQ(Str(CopyText(Text("COM2"), 4, 1)), "2");
  // A start of 0 counts as 1, and the count is not shortened for it.
  EXPECT_EQ(Str(CopyText(Text("COM2"), 0, 2)), "CO");
  EXPECT_EQ(Str(CopyText(Text("COM2"), 5, 1)), "");
  EXPECT_EQ(Str(CopyText(Text("COM2"), 2, -1)), "");
  EXPECT_EQ(Str(CopyText(Text("COM2"), 2, 100)), "OM2");

  const ShortText joined = AppendText(Txt(std::string(200, 'a')), Txt(std::string(100, 'b')));
  EXPECT_EQ(Str(joined), std::string(200, 'a') + std::string(55, 'b'));
  EXPECT_EQ(Str(StoreText(Text("abcdef"), 3)), "abc");
  EXPECT_EQ(Str(StoreText(Text("ab"), 3)), "ab");
}

}  // namespace
}  // namespace peltaris
