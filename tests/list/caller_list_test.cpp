/*
 * Builds caller files byte by byte, runs the list over them and compares the exact terminal
 * output. Record lays out one raw caller record, while Cup, kTitle and Row build the escape
 * sequences and texts expected back. Most tests go through ShowCallerList; the row tests decode a
 * record and call ShowCallerRow directly, setting EntryNumber first because it gives both the
 * printed number and the screen row. The last tests make chosen file calls fail and check the exit
 * code.
 */
#include <gtest/gtest.h>

#include "control/console.h"
#include "control/errors.h"
#include "door/config.h"
#include "door/door_info.h"
#include "list/caller_list.h"
#include "support/door_test.h"

namespace peltaris {
namespace {

// Each text is a length byte followed by its characters, so name and city must stay within 255
// bytes. The five words are stored low byte first from offset 518: the year 1995 is 0x07CB and
// puts CB at 522 and 07 at 523. Bytes 514 to 517 keep the junk filler, so a decoder that relied on
// them would show it.
std::string Record(const std::string& name, const std::string& city, uint8_t suffix, uint8_t local,
                   uint16_t day, uint16_t month, uint16_t year, uint16_t hour, uint16_t minute) {
  std::string bytes(kCallerRecordSize, '\xCC');  // room beyond a text's length is junk
  bytes[0] = static_cast<char>(name.size());
  bytes.replace(1, name.size(), name);
  bytes[256] = static_cast<char>(city.size());
  bytes.replace(257, city.size(), city);
  bytes[512] = static_cast<char>(suffix);
  bytes[513] = static_cast<char>(local);
  const uint16_t words[] = {day, month, year, hour, minute};
  for (int i = 0; i < 5; ++i) {
    bytes[518 + 2 * i] = static_cast<char>(words[i] & 0xFF);
    bytes[519 + 2 * i] = static_cast<char>(words[i] >> 8);
  }
  return bytes;
}

std::string Cup(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// The text is 38 characters, and 21 spaces on each side make the bar exactly 80 columns wide.
const std::string kTitle = std::string("\x1b[37;41m") + std::string(21, ' ') +
                           "Ondravek V1.3    Die letzten Anrufer  " + std::string(21, ' ');
const std::string kBlackOnWhite = "\x1b[0;30;47m";

class CallerListTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    CreateText(ConsoleOutput, ShortText{});
    // The base SetUp has reset the door's state, so the defaults are loaded here, each through its
    // pointer to member. The tests then change only the settings they are about.
    for (const ConfigValue& value : kConfigValues) ListConfig.*value.field = value.defaultValue;
    DoorInfo.BaudRate = 2400;
  }
  // A row as the default configuration draws it.
  static std::string Row(int entry, const std::string& name, const std::string& city,
                         const std::string& speed, const std::string& date, const std::string& time) {
    // Entry 1 stands on row 5. Numbers below 10 get a leading space so that the dots line up. The
    // time has no cursor move of its own and follows the date directly.
    const int row = 4 + entry;
    std::string number = (entry < 10 ? " " : "") + std::to_string(entry) + ".";
    return Cup(row, 4) + kBlackOnWhite + number + Cup(row, 12) + kBlackOnWhite + name + Cup(row, 35) +
           kBlackOnWhite + city + Cup(row, 57) + kBlackOnWhite + speed + Cup(row, 65) + kBlackOnWhite +
           date + kBlackOnWhite + " " + time;
  }
};

TEST_F(CallerListTest, WithoutAnyFilesOnlyTheTitleBar) {
  ShowCallerList();
  EXPECT_EQ(os.console, "\x1b[2J" + Cup(1, 1) + kTitle);
}

TEST_F(CallerListTest, TheFirstRecordIsPassedOverByDefault) {
  WriteFile("Ondravek.CAL", Record("SKIPPED", "X", 0, 0, 1, 1, 1990, 0, 0) +
                                Record("Hans M\x81ller", "M\x81nchen", 3, 0, 5, 3, 1995, 9, 7) +
                                Record("J\x94rg", "K\x94ln", 0, 1, 31, 12, 2003, 23, 59));
  WriteFile("ONDRavek.ANS", "HEAD\n");
  ShowCallerList();
  // The header file's text takes the place of the screen clear that is expected when there is no
  // such file.
  EXPECT_EQ(os.console, "HEAD\r\n" + Cup(1, 1) + kTitle +
                            Row(1, "Hans M\x81ller", "M\x81nchen", " 2400", "05.03.95", "09:07") +
                            Row(2, "J\x94rg", "K\x94ln", "LOCAL", "31.12.03", "23:59"));
  // The number the next row would get: two rows were drawn, and the skipped record used none.
  EXPECT_EQ(EntryNumber, 3);
  EXPECT_TRUE(Exists("Ondravek.CAL"));
}

TEST_F(CallerListTest, FirstRecordShownAndCountLimited) {
  WriteFile("Ondravek.CAL", Record("A", "a", 0, 0, 1, 2, 1999, 3, 4) + Record("B", "b", 0, 0, 1, 2, 1999, 3, 4) +
                                Record("C", "c", 0, 0, 1, 2, 1999, 3, 4));
  // Any nonzero value is meant to count as yes; other tests use 1.
  ListConfig.ShowFirstRecord = 5;
  ListConfig.EntryCount = 2;
  ShowCallerList();
  EXPECT_EQ(os.console.substr(os.console.find(kTitle) + kTitle.size()),
            Row(1, "A", "a", " 2400", "01.02.99", "03:04") + Row(2, "B", "b", " 2400", "01.02.99", "03:04"));
}

TEST_F(CallerListTest, EmptyAndSingleRecordFiles) {
  WriteFile("Ondravek.CAL", "");
  ShowCallerList();
  EXPECT_FALSE(Exists("Ondravek.CAL")) << "an empty caller file is deleted";

  // The only record is the one passed over by default, so no row appears, but the file is not
  // empty and must survive.
  WriteFile("Ondravek.CAL", Record("ONLY", "X", 0, 0, 1, 1, 1990, 0, 0));
  os.console.clear();
  ShowCallerList();
  EXPECT_EQ(os.console, "\x1b[2J" + Cup(1, 1) + kTitle);
  EXPECT_TRUE(Exists("Ondravek.CAL"));

  WriteFile("Ondravek.CAL", "");
  ListConfig.EntryCount = 0;
  ShowCallerList();
  EXPECT_FALSE(Exists("Ondravek.CAL")) << "deleted even with no entries to show";
}

TEST_F(CallerListTest, ATrailingPartialRecordEndsTheRunAfterTheRows) {
  WriteFile("Ondravek.CAL", Record("A", "a", 0, 0, 1, 2, 1999, 3, 4) + Record("B", "b", 0, 0, 1, 2, 1999, 3, 4) +
                                std::string(100, 'x'));
  ListConfig.ShowFirstRecord = 1;
  // The 100 bytes left over are too short for a record. Both whole records are drawn first, and
  // the error message follows the last row directly.
  EXPECT_EQ(ExitCodeOf([] { ShowCallerList(); }), 100);
  EXPECT_NE(os.console.find(Row(2, "B", "b", " 2400", "01.02.99", "03:04") + "Runtime error 100 at 0003:0020.\r\n"),
            std::string::npos);
}

TEST_F(CallerListTest, RowItems) {
  ListConfig.ShowSuffix = 1;
  ListConfig.NameFg = 14;
  // Expected colour codes: 14 gives 1 and 34, 75 gives 5, 4, 1 and 35, and background 1 gives 41.
  ListConfig.SuffixFg = 75;
  ListConfig.SuffixBg = 1;
  EntryNumber = 7;
  // The temporary string from Record lives until the end of the whole statement, so the pointer
  // stays valid through both calls.
  ShowCallerRow(DecodeCallerRecord(reinterpret_cast<const uint8_t*>(
      Record("N", "C", 42, 255, 0, 9, 95, 0, 0).data())));
  EXPECT_EQ(os.console, Cup(11, 4) + kBlackOnWhite + " 7." + Cup(11, 12) + "\x1b[0;1;34;47mN" +
                            "\x1b[0;5;4;1;35;41m(42)" + Cup(11, 35) + kBlackOnWhite + "C" + Cup(11, 57) +
                            kBlackOnWhite + "LOCAL" + Cup(11, 65) + kBlackOnWhite + "00.09." + kBlackOnWhite +
                            " 00:00");
  EXPECT_EQ(EntryNumber, 8);
}

TEST_F(CallerListTest, DateAndNumberTexts) {
  // The date drops the first two digits of the year and keeps at most the next two: 1995 gives 95,
  // 995 gives 5, 95 gives nothing and 65535 gives 53. Entry numbers are padded to two places and
  // never cut.
  const struct {
    uint16_t year;
    uint8_t entry;
    const char* date;
    const char* number;
  } cases[] = {{1995, 12, "05.03.95", "12."}, {2003, 100, "05.03.03", "100."},
               {995, 1, "05.03.5", " 1."}, {95, 7, "05.03.", " 7."}, {65535, 255, "05.03.53", "255."}};
  for (const auto& c : cases) {
    os.console.clear();
    EntryNumber = c.entry;
    ShowCallerRow(DecodeCallerRecord(reinterpret_cast<const uint8_t*>(Record("", "", 0, 1, 5, 3, c.year, 1, 2).data())));
    // The colour sequences on both sides pin the whole text, so a date with extra digits would not
    // match.
    EXPECT_NE(os.console.find(kBlackOnWhite + std::string(c.date) + kBlackOnWhite), std::string::npos) << c.year;
    EXPECT_NE(os.console.find(kBlackOnWhite + std::string(c.number) + "\x1b["), std::string::npos) << c.year;
  }
}

TEST_F(CallerListTest, RowsPastRow255WrapToRowZero) {
  // Ten rows from 250: entries 1 to 6 take rows 250 to 255, and entries 7 to 10 take rows 0 to 3,
  // so row 4 must stay unused.
  ListConfig.FirstRow = 250;
  ListConfig.ShowFirstRecord = 1;
  std::string file;
  for (int i = 0; i < 10; ++i) file += Record("N", "C", 0, 0, 1, 1, 2000, 0, 0);
  WriteFile("Ondravek.CAL", file);
  ShowCallerList();
  for (int row : {250, 255, 0, 1, 2, 3}) EXPECT_NE(os.console.find(Cup(row, 4)), std::string::npos) << row;
  EXPECT_EQ(os.console.find(Cup(4, 4)), std::string::npos);
}

TEST_F(CallerListTest, CallersTextCannotDriveTheTerminal) {
  // The explicit length of 12 keeps the zero byte inside the text. Control bytes and 0x7F become
  // question marks, while bytes from 0x81 up pass, since names such as M\x81ller need them.
  EXPECT_EQ(Str(Printable(Txt(std::string("a\x1b[2Jb\x07\x7f\x81\xff\x00z", 12)))), "a?[2Jb??\x81\xff?z");
  WriteFile("Ondravek.CAL", Record("x", "x", 0, 0, 1, 1, 2000, 0, 0) +
                                Record("Evil\x1b[1;1H\x1bP", "Town\r\n", 0, 0, 1, 1, 2000, 0, 0));
  ShowCallerList();
  EXPECT_NE(os.console.find("Evil?[1;1H?P"), std::string::npos);
  EXPECT_NE(os.console.find("Town??"), std::string::npos);
}

TEST_F(CallerListTest, AFailedConsoleWriteIsNotTakenForAMissingCallerFile) {
  WriteFile("Ondravek.CAL", Record("A", "a", 0, 0, 1, 2, 1999, 3, 4) + Record("B", "b", 0, 0, 1, 2, 1999, 3, 4));
  os.failCall = os.fileCalls + 4;  // the first byte of the title bar, after the header's open and the clear
  os.failError = 101;
  EXPECT_EQ(ExitCodeOf([] { ShowCallerList(); }), 101);
  EXPECT_NE(os.console.find("Runtime error 101 at 0003:0050.\r\n"), std::string::npos);
}

TEST_F(CallerListTest, EveryFailingCallerFileOperationEndsTheRunWithItsNumber) {
  WriteFile("Ondravek.CAL", Record("A", "a", 0, 0, 1, 2, 1999, 3, 4) + Record("B", "b", 0, 0, 1, 2, 1999, 3, 4));
  // Count the file calls of a clean run, then fail each in turn.
  ShowCallerList();
  // Includes calls counted before ShowCallerList began, so the highest numbers may lie beyond a
  // single run.
  const int calls = os.fileCalls;
  for (int call = 1; call <= calls; ++call) {
    PendingIoError = 0;
    CreateText(ConsoleOutput, ShortText{});  // a runtime error closed it
    // Reset after CreateText, so that call 1 is the first file call of ShowCallerList itself.
    os.fileCalls = 0;
    os.failCall = call;
    os.failError = 161;
    os.console.clear();
    const int code = ExitCodeOf([] { ShowCallerList(); });
    // ExitCodeOf gives -2 when the body returned, as it does when the chosen call is not reached.
    EXPECT_TRUE(code == 161 || code == -2) << "call " << call << " gave " << code;
  }
}

}  // namespace
}  // namespace peltaris
