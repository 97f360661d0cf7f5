/*
 * Drives TextFile with disk files in the test's directory and with the simulated console, which an
 * empty name opens. Bytes pass through a 128-byte buffer: reads fill it block by block, disk
 * writes leave it when it is full or at close, and device writes go out with each operation.
 * Failures are not returned but left in PendingIoError, and while one is pending reads give
 * nothing. TakeIoError hands the number over and clears it, so the tests call it before they go
 * on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "control/errors.h"
#include "control/text_file.h"
#include "support/door_test.h"

namespace peltaris {
namespace {

using Lines = std::vector<std::string>;

class TextFileTest : public DoorTest {
 protected:
  // Every line of the file as ReadLine gives it, until EndOfText says yes.
  std::vector<std::string> LinesOf(const std::string& bytes, int capacity = 255) {
    WriteFile("T.TXT", bytes);
    TextFile file;
    OpenTextRead(file, Text("T.TXT"));
    EXPECT_EQ(TakeIoError(), 0);
    // The limit of 100 lines in the loop keeps a broken EndOfText from hanging the test.
    std::vector<std::string> lines;
    while (!EndOfText(file) && lines.size() < 100) lines.push_back(Str(ReadLine(file, capacity)));
    EXPECT_EQ(Str(ReadLine(file, capacity)), "") << "a read at the end gives the empty text";
    EXPECT_EQ(PendingIoError, 0);
    CloseText(file);
    return lines;
  }
};


// A CR takes a directly following LF with it, but an LF does not take a following CR, so "\n\r"
// ends two lines. A line end at the very end of the file adds no empty line, and byte 0x1A ends
// the text wherever it stands.
TEST_F(TextFileTest, LinesEndAtCrLfLoneCrOrLoneLf) {
  const std::string longLine(300, 'x');
  // Exactly as long as the capacity: the read must still consume the line end, or the next call
  // would return an extra empty line.
  const std::string exact(255, 'y');
  // Literals are split after \x1a because the following "c" would otherwise be read as another
  // hexadecimal digit. The case that starts with a zero byte gives its length for a similar
  // reason, since a plain literal would end there.
  const struct {
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"abc\r\ndef\r\n", {"abc", "def"}},
      {"abc\rdef", {"abc", "def"}},
      {"abc\ndef\r\n", {"abc", "def"}},
      {"abc\r\r\nx", {"abc", "", "x"}},
      {"abc\r\n\nx\r\n", {"abc", "", "x"}},
      {"abc\n\rx", {"abc", "", "x"}},
      {"a\nb\nc\n", {"a", "b", "c"}},
      {longLine + "\r\nx", {std::string(255, 'x'), "x"}},
      {exact + "\r\nnext", {exact, "next"}},
      {exact + "\nnext", {exact, "next"}},
      {"ab\x1a" "cd\r\n", {"ab"}},
      {"ab\r\n\x1a" "cd\r\n", {"ab"}},
      {std::string("\x00\x01\x1b[0m\r\n", 8), {std::string("\x00\x01\x1b[0m", 6)}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(LinesOf(c.bytes), c.lines) << "bytes: " << c.bytes.substr(0, 20);
}

TEST_F(TextFileTest, LineEndsAcrossBlockBoundaries) {
  // A CR as the last byte of one 128-byte block and its LF as the first of
  // the next make one line end, not two.
  const std::string first(127, 'a');
  EXPECT_EQ(LinesOf(first + "\r\nb"), (Lines{first, "b"}));
  // A line longer than a block is read whole.
  const std::string spanning(200, 'c');
  EXPECT_EQ(LinesOf(spanning + "\r\n" + spanning), (Lines{spanning, spanning}));
  // The rest of an over-long line is skipped across blocks.
  EXPECT_EQ(LinesOf(std::string(600, 'd') + "\nz"), (Lines{std::string(255, 'd'), "z"}));
}

// 300 characters come as 255 and then 45. While complete is false the rest of the line is still
// waiting, whereas ReadLine would have skipped it.
TEST_F(TextFileTest, ReadLinePartGivesAnOverLongLineInPieces) {
  WriteFile("T.TXT", std::string(300, 'x') + "\r\ny");
  TextFile file;
  OpenTextRead(file, Text("T.TXT"));
  bool complete = true;
  EXPECT_EQ(ReadLinePart(file, 255, &complete).length, 255);
  EXPECT_FALSE(complete);
  EXPECT_EQ(Str(ReadLinePart(file, 255, &complete)), std::string(45, 'x'));
  EXPECT_TRUE(complete);
  // The last line has no line end, yet counts as complete because the file ends there.
  EXPECT_EQ(Str(ReadLinePart(file, 255, &complete)), "y");
  EXPECT_TRUE(complete);
  EXPECT_TRUE(EndOfText(file));
  CloseText(file);
}

TEST_F(TextFileTest, ReadsFromOneSystemCallPer128Bytes) {
  WriteFile("T.TXT", std::string(1000, 'a'));
  TextFile file;
  OpenTextRead(file, Text("T.TXT"));
  // Counted from here because opening the file makes system calls of its own.
  const int before = os.fileCalls;
  ReadLine(file, 255);
  EXPECT_EQ(os.fileCalls - before, 9) << "1000 bytes are 8 blocks, then the read that finds the end";
  CloseText(file);
}

TEST_F(TextFileTest, OperationsOnTheWrongModeLeaveTheirErrors) {
  // A new TextFile is closed, so reading, writing and closing it fail with three different
  // numbers: 104, 105 and 103.
  TextFile file;
  ReadLine(file, 255);
  EXPECT_EQ(TakeIoError(), 104);
  // The answer is true on an error too, so a loop that reads until EndOfText still stops.
  EXPECT_TRUE(EndOfText(file));
  EXPECT_EQ(TakeIoError(), 104);
  WriteText(file, Text("x"), 0);
  EXPECT_EQ(TakeIoError(), 105);
  CloseText(file);
  EXPECT_EQ(TakeIoError(), 103);
  OpenTextRead(file, Text("MISSING.TXT"));
  EXPECT_EQ(TakeIoError(), 2);
  EXPECT_EQ(file.state, FileState::kClosed);
}

TEST_F(TextFileTest, APendingErrorStopsReadsAndWritesUntilTaken) {
  WriteFile("T.TXT", "abc\r\n");
  TextFile file;
  OpenTextRead(file, Text("T.TXT"));
  PendingIoError = 7;
  EXPECT_EQ(Str(ReadLine(file, 255)), "");
  EXPECT_TRUE(EndOfText(file));
  EXPECT_EQ(TakeIoError(), 7);
  // The refused read consumed nothing, so the first line is still there once the error has been
  // taken.
  EXPECT_EQ(Str(ReadLine(file, 255)), "abc");
  CloseText(file);
}

TEST_F(TextFileTest, DiskFilesAreWrittenInBlocksAndAtClose) {
  TextFile file;
  CreateText(file, Text("OUT.TXT"));
  ASSERT_EQ(TakeIoError(), 0);
  WriteText(file, Txt(std::string(100, 'a')), 0);
  EXPECT_EQ(ReadWholeFile("OUT.TXT"), "");
  // 27 blanks and "-42" bring the total to 130 bytes. The first 128, up to and including the minus
  // sign, are written, and "42" stays in the buffer until the close.
  WriteInteger(file, -42, 30);
  EXPECT_EQ(ReadWholeFile("OUT.TXT").size(), 128u);
  WriteChar(file, 'z', 3);
  EndLine(file);
  CloseText(file);
  EXPECT_EQ(TakeIoError(), 0);
  EXPECT_EQ(ReadWholeFile("OUT.TXT"),
            std::string(100, 'a') + std::string(27, ' ') + "-42" + "  z\r\n");
}

TEST_F(TextFileTest, DevicesSeeEveryWriteOperationAtOnce) {
  TextFile file;
  CreateText(file, ShortText{});
  WriteChar(file, 'a', 0);
  WriteText(file, Text("bcd"), 0);
  EndLine(file);
  EXPECT_EQ(os.console, "abcd\r\n");
  // One entry per system write, giving its length: the line end goes out as a single write of two
  // bytes.
  EXPECT_EQ(os.consoleWrites, "|1|3|2");
  CloseText(file);
  EXPECT_EQ(TakeIoError(), 0);
}

TEST_F(TextFileTest, AShortDiskWriteIsDiskFull) {
  os.consoleIsDevice = false;
  // The console accepts 10 of the 16 bytes. As they fit into the buffer, the shortage does not
  // come to light before the close.
  os.consoleRoom = 10;
  TextFile file;
  CreateText(file, ShortText{});
  WriteText(file, Text("0123456789ABCDEF"), 0);
  EXPECT_EQ(PendingIoError, 0) << "still buffered";
  CloseText(file);
  EXPECT_EQ(TakeIoError(), 101);

  // Set before the file is created again, because the device test belongs to the open.
  os.consoleIsDevice = true;
  CreateText(file, ShortText{});
  WriteText(file, Text("0123456789ABCDEF"), 0);
  EXPECT_EQ(TakeIoError(), 0) << "a device that takes part of a write is no error";
}

TEST_F(TextFileTest, AppendCutsATrailingEndMarkOnly) {
  // This mark has 200 bytes after it, too far from the end to count as trailing, so the text must
  // survive unchanged. In the case with two marks near the end, the cut is made at the first of
  // them.
  const std::string early = "old\x1a" + std::string(200, 'k');
  const struct {
    std::string before;
    std::string after;
  } cases[] = {
      {"line\r\n\x1a", "line\r\nnew"},
      {"line\r\n\x1a junk \x1a more", "line\r\nnew"},
      {early, early + "new"},
      {"plain\r\n", "plain\r\nnew"},
      {"", "new"},
  };
  for (const auto& c : cases) {
    WriteFile("A.LOG", c.before);
    TextFile file;
    OpenTextAppend(file, Text("A.LOG"));
    ASSERT_EQ(TakeIoError(), 0);
    WriteText(file, Text("new"), 0);
    CloseText(file);
    EXPECT_EQ(ReadWholeFile("A.LOG"), c.after);
  }
  TextFile file;
  OpenTextAppend(file, Text("NONE.LOG"));
  EXPECT_EQ(TakeIoError(), 2);
  // Appending never creates the file; a caller that wants a new one has to see error 2 and create
  // it.
  EXPECT_FALSE(Exists("NONE.LOG"));
}

TEST_F(TextFileTest, NamesAreFoundRegardlessOfLetterCase) {
  WriteFile("ondravek.cfg", "lower\r\n");
  TextFile file;
  OpenTextRead(file, Text("ONDRAVEK.CFG"));
  ASSERT_EQ(TakeIoError(), 0);
  EXPECT_EQ(Str(ReadLine(file, 255)), "lower");
  CloseText(file);

  CreateText(file, Text("Ondravek.CFG"));
  WriteText(file, Text("again"), 0);
  CloseText(file);
  EXPECT_EQ(ReadWholeFile("ondravek.cfg"), "again") << "the existing entry is used, not duplicated";
  EXPECT_FALSE(Exists("Ondravek.CFG"));
}

TEST_F(TextFileTest, FailedCloseAndWriteAreReported) {
  TextFile file;
  CreateText(file, Text("OUT.TXT"));
  WriteText(file, Text("x"), 0);
  os.failCall = os.fileCalls + 1;  // the flush at close
  os.failError = 101;
  CloseText(file);
  EXPECT_EQ(TakeIoError(), 101);
  // The file counts as closed although its last bytes were lost, so the variable can be used for
  // another open.
  EXPECT_EQ(file.state, FileState::kClosed);
}

}  // namespace
}  // namespace peltaris
