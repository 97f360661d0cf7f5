/*
 * Checks how LoadConfig fills ListConfig from ONDRAVEK.CFG. Values are assigned by order, not by
 * name: each line that parses as a number goes to the next entry of kConfigValues, and entries
 * without a line keep their defaults. A missing file is no error and gives the defaults, but a
 * failing read ends the run.
 */
#include <gtest/gtest.h>

#include "control/errors.h"
#include "door/config.h"
#include "support/door_test.h"

namespace peltaris {
namespace {

class ConfigTest : public DoorTest {
 protected:
  // The 28 values LoadConfig gives for a configuration file (or none).
  std::vector<int> Load(const std::string* bytes) {
    if (bytes != nullptr) WriteFile("ONDRAVEK.CFG", *bytes);
    LoadConfig();
    EXPECT_EQ(PendingIoError, 0);
    std::vector<int> values;
    for (const ConfigValue& value : kConfigValues) values.push_back(ListConfig.*value.field);
    return values;
  }
  std::vector<int> Load(const std::string& bytes) { return Load(&bytes); }

  static std::vector<int> Defaults() {
    std::vector<int> values;
    for (const ConfigValue& value : kConfigValues) values.push_back(value.defaultValue);
    return values;
  }
  // Replaces the leading values and leaves the rest at their defaults, which is what a short file
  // should give. The list must not be longer than the table.
  static std::vector<int> DefaultsWith(std::initializer_list<int> first) {
    std::vector<int> values = Defaults();
    int i = 0;
    for (int v : first) values[i++] = v;
    return values;
  }
};

TEST_F(ConfigTest, DefaultsInFileOrder) {
  // Written out in full because the other tests take their expectations from kConfigValues itself
  // and would not notice a wrong default or order there.
  EXPECT_EQ(Defaults(), (std::vector<int>{4, 5, 0, 0, 0, 0, 0, 0, 0, 7, 7, 7, 7, 7,
                                          7, 7, 7, 0, 12, 35, 57, 65, 10, 0, 1, 0, 1, 0}));
  EXPECT_EQ(Load(nullptr), Defaults());
  EXPECT_EQ(ListConfig.NameColumn, 12);
  EXPECT_EQ(ListConfig.ClearAtExit, 1);
}

TEST_F(ConfigTest, ValueLinesAndSkippedLines) {
  // Values are kept as bytes, so 300 becomes 44 and -1 becomes 255. A line that does not parse
  // uses up no entry: "1 " and "2 ; two" are refused for what follows the digit, and the 3 becomes
  // the first value.
  const struct {
    std::string bytes;
    std::vector<int> values;
  } cases[] = {
      {"", Defaults()},
      {"; only\r\n;comments\r\n", Defaults()},
      {"2\r\n3\r\n7\r\n", DefaultsWith({2, 3, 7})},
      {"300\r\n-1\r\n$0C\r\n+5\r\n 9\r\n", DefaultsWith({44, 255, 12, 5, 9})},
      {"1 \r\n2 ; two\r\n3\r\n", DefaultsWith({3})},
      {"text\r\n\r\n;5\r\n6", DefaultsWith({6})},
      {"1\r\n2\r\n; the end", DefaultsWith({1, 2})},
      {"1\n2\n3\n", DefaultsWith({1, 2, 3})},
      {"1\r2\r", DefaultsWith({1, 2})},
      {"1\r\n\x1a" "2\r\n", DefaultsWith({1})},
  };
  for (const auto& c : cases) EXPECT_EQ(Load(c.bytes), c.values) << c.bytes;
}

TEST_F(ConfigTest, LinesAfterTheTwentyEighthValueAreNeverRead) {
  std::string bytes;
  for (int i = 1; i <= 28; ++i) bytes += std::to_string(i) + "\r\n";
  bytes += "99\r\n";
  std::vector<int> expected;
  for (int i = 1; i <= 28; ++i) expected.push_back(i);
  EXPECT_EQ(Load(bytes), expected);
}

TEST_F(ConfigTest, AReadErrorEndsTheRun) {
  WriteFile("ONDRAVEK.CFG", "1\r\n2\r\n");
  // The open and its device test succeed, and the first read is the call that fails.
  os.failCall = os.fileCalls + 3;
  os.failError = 161;
  EXPECT_EQ(ExitCodeOf([] { LoadConfig(); }), 161);
}

}  // namespace
}  // namespace peltaris
