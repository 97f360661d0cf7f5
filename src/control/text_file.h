// Text files: read by lines through a 128-byte buffer, written through the
// same buffer. No operation stops the program; each leaves its error in
// PendingIoError for the caller's CheckIo or TakeIoError.
#pragma once

#include <cstdint>

#include "control/short_text.h"
#include "io/platform.h"

namespace peltaris {

constexpr uint8_t kCR = 13;
constexpr uint8_t kLF = 10;
constexpr uint8_t kCtrlZ = 26;

constexpr int kTextBlockSize = 128;
constexpr int kLineBufferSize = 512;  // holds any one line of the log whole
constexpr int kFileNameCapacity = 255;

enum class FileState : uint8_t { kClosed, kReading, kWriting };
enum class FileTarget : uint8_t { kDisk, kDevice, kScreen };

struct TextFile {
  char name[kFileNameCapacity + 1] = {};
  FileState state = FileState::kClosed;
  FileTarget target = FileTarget::kDisk;
  // Each finished line goes to the system in one write, whole, so that lines
  // of processes writing the same file at once never mix.
  bool lineAtOnce = false;
  Handle handle = -1;
  uint16_t position = 0;  // next byte to read, or bytes gathered for writing
  uint16_t filled = 0;    // valid bytes in the buffer when reading
  uint8_t buffer[kLineBufferSize] = {};
};

// Reading.
void OpenTextRead(TextFile& file, const ShortText& name);
// The rest of the current line, at most capacity bytes; a longer line is cut
// and its rest skipped. A line ends at CR LF, a lone CR or a lone LF.
ShortText ReadLine(TextFile& file, int capacity);
// Up to capacity bytes of the current line. lineComplete tells whether the
// line ended there (its line end consumed) or goes on in the next part.
ShortText ReadLinePart(TextFile& file, int capacity, bool* lineComplete);
bool EndOfText(TextFile& file);

// Writing.
void CreateText(TextFile& file, const ShortText& name);
void CreateNewText(TextFile& file, const ShortText& name);  // fails when the file exists
// A new file that gets its name only from NameText, once it is written.
void CreateUnnamedText(TextFile& file, const ShortText& name);
void NameText(TextFile& file, const ShortText& name);  // kFileExists when taken
void OpenTextAppend(TextFile& file, const ShortText& name);
void AttachToScreen(TextFile& file);
void WriteText(TextFile& file, const ShortText& text, int16_t width);
void WriteChar(TextFile& file, uint8_t byte, int16_t width);
void WriteInteger(TextFile& file, int32_t value, int16_t width);
void EndLine(TextFile& file);

void CloseText(TextFile& file);

}  // namespace peltaris
