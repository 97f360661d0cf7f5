// The fixture of the unit tests: a fresh scratch directory as the current
// directory, the fake platform in place and all of the door's state zeroed.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "control/short_text.h"
#include "support/fake_platform.h"

namespace peltaris {

class DoorTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static void WriteFile(const std::string& name, const std::string& bytes);
  static std::string ReadWholeFile(const std::string& name);
  static bool Exists(const std::string& name);
  // Runs body and gives the exit code it ended the program with; -2 when it
  // returned.
  template <typename Body>
  static int ExitCodeOf(Body body) {
    try {
      body();
    } catch (const DoorExit& exit) {
      return exit.code;
    }
    return -2;
  }

  FakePlatform os;
  std::string directory;

 private:
  std::string previous;
};

std::string Str(const ShortText& text);
ShortText Txt(const std::string& bytes);

}  // namespace peltaris
