/*
 * Tests the file half of PosixPlatform on the real file system: how system errors become the
 * door's numbers, how names are matched without regard to case, and which handles files may get.
 * Opening relies on ResolveName, so a file is found, or found to exist already, under any
 * spelling.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "io/posix_platform.h"
#include "support/door_test.h"

namespace peltaris {
namespace {

using PosixFilesTest = DoorTest;

// The writing flag matters for EIO, which is 160 on a write and 161 on a read. Errors without a
// number of their own, such as EINVAL, become 162.
TEST(DoorErrorNumber, MapsTheSystemsErrors) {
  const struct {
    int error;
    bool writing;
    uint16_t number;
  } cases[] = {
      {ENOENT, false, 2}, {ENOTDIR, false, 3}, {EMFILE, false, 4}, {ENFILE, false, 4},
      {EACCES, false, 5}, {EPERM, true, 5},    {EISDIR, true, 5},  {EBADF, true, 6},
      {ENOSPC, true, 101}, {EDQUOT, true, 101}, {EROFS, true, 150}, {ENXIO, false, 152},
      {ENODEV, false, 152}, {EIO, true, 160},  {EIO, false, 161},  {EPIPE, true, 162},
      {EINVAL, false, 162},
  };
  for (const auto& c : cases) EXPECT_EQ(DoorErrorNumber(c.error, c.writing), c.number) << c.error;
}

TEST_F(PosixFilesTest, ResolvesNamesRegardlessOfCaseFirstInByteOrder) {
  WriteFile("Ondravek.cfg", "1");
  // Capitals come before small letters in byte order, so this name wins when neither matches
  // exactly.
  WriteFile("ONDRAVEK.cfg", "2");
  char out[256];
  EXPECT_TRUE(ResolveName("ondravek.CFG", out, sizeof out));
  EXPECT_STREQ(out, "ONDRAVEK.cfg");
  EXPECT_TRUE(ResolveName("Ondravek.cfg", out, sizeof out));
  EXPECT_STREQ(out, "Ondravek.cfg") << "the exact name comes first";
  const std::string full = directory + "/ondravek.cfg";
  EXPECT_TRUE(ResolveName(full.c_str(), out, sizeof out));
  EXPECT_EQ(std::string(out), directory + "/ONDRAVEK.cfg");
  EXPECT_FALSE(ResolveName("NOTHERE.CFG", out, sizeof out));
  // Without a match the name is handed back as given, so it can still be used to create the file.
  EXPECT_STREQ(out, "NOTHERE.CFG");
  EXPECT_FALSE(ResolveName("nodir/x.cfg", out, sizeof out));
}

TEST_F(PosixFilesTest, OpenErrorsAsTheDoorNumbersThem) {
  PosixPlatform posix;
  Handle handle = -1;
  EXPECT_EQ(posix.OpenFile("MISSING", OpenMode::kRead, &handle), 2);
  EXPECT_EQ(posix.OpenFile("nodir/MISSING", OpenMode::kRead, &handle), 2);
  WriteFile("plain", "x");
  // Differs from a missing directory: here a plain file stands where a directory is needed, which
  // is ENOTDIR and so 3, not 2.
  EXPECT_EQ(posix.OpenFile("plain/MISSING", OpenMode::kRead, &handle), 3);
  ASSERT_EQ(mkdir("folder", 0755), 0);
  EXPECT_EQ(posix.OpenFile("folder", OpenMode::kRead, &handle), 5) << "a directory is no file";
  EXPECT_EQ(posix.OpenFile("FOLDER", OpenMode::kAppend, &handle), 5);
  // An exclusive create by the system compares exact names and would make a second file beside
  // "plain", so other spellings must be looked for first.
  EXPECT_EQ(posix.OpenFile("PLAIN", OpenMode::kCreateNew, &handle), kFileExists) << "exists in another case";
  EXPECT_EQ(posix.OpenFile("plain", OpenMode::kCreateNew, &handle), kFileExists);
  EXPECT_EQ(posix.DeleteFile("MISSING"), 2);
}

TEST_F(PosixFilesTest, FilesNeverTakeAStandardHandle) {
  PosixPlatform posix;
  WriteFile("f", "x");
  const int saved = dup(1);
  // The system hands out the lowest free descriptor, so the next open would get 1, and console
  // output would then run into that file.
  close(1);
  Handle handle = -1;
  const uint16_t error = posix.OpenFile("f", OpenMode::kRead, &handle);
  bool isDevice = true;
  const uint16_t test = posix.DeviceTest(1, &isDevice);
  // Standard output is restored before the first check, because a failing check prints its message
  // there.
  dup2(saved, 1);
  close(saved);
  EXPECT_EQ(error, 0);
  EXPECT_GT(handle, 2);
  EXPECT_EQ(test, 6) << "a closed standard output fails its device test";
  posix.DeviceTest(handle, &isDevice);
  EXPECT_FALSE(isDevice);
  posix.CloseFile(handle);
}

}  // namespace
}  // namespace peltaris
