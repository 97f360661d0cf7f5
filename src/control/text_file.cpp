/*
 * Runs text files through one buffer per file, which serves reading or writing depending on the
 * file's state. Writers gather bytes with Put and pass them on with Flush; readers look at a byte
 * with Peek and consume it by advancing position. Errors collect in the shared PendingIoError, and
 * while one is pending the read and write operations do nothing, so a caller has to take it before
 * going on. CloseText sends what is still gathered and makes the TextFile ready for another open.
 */
#include "control/text_file.h"

#include <cstring>

#include "control/errors.h"
#include "control/numbers.h"

namespace peltaris {

namespace {

// Keeps the earliest error, so that a failure following from it does not hide the cause.
void SetPending(uint16_t number) {
  if (PendingIoError == 0) PendingIoError = number;
}

void ResetBuffer(TextFile& file) {
  file.position = 0;
  file.filled = 0;
}

void Open(TextFile& file, const ShortText& name, OpenMode mode, FileState state) {
  file.state = FileState::kClosed;
  file.target = FileTarget::kDisk;
  ResetBuffer(file);
  ToSystemName(name, file.name);

  Handle handle = -1;
  uint16_t error = 0;
  // An empty name stands for standard input or standard output, chosen by the direction of the
  // open.
  if (file.name[0] == '\0') {
    handle = state == FileState::kReading ? kStandardInput : kStandardOutput;
  } else {
    error = Os().OpenFile(file.name, mode, &handle);
  }
  bool isDevice = false;
  if (error == 0) error = Os().DeviceTest(handle, &isDevice);
  if (error != 0) {
    // Handles 0 to 2 are the process's standard streams and stay open even when the device test
    // fails. The file itself remains kClosed.
    if (handle > 2) Os().CloseFile(handle);
    PendingIoError = error;
    return;
  }
  file.handle = handle;
  file.target = isDevice ? FileTarget::kDevice : FileTarget::kDisk;
  file.state = state;
}

// Hands the gathered bytes to the system.
void Flush(TextFile& file) {
  const uint32_t count = file.position;
  // Emptied before the write, so bytes of a failed write are dropped and not sent again by the
  // next flush.
  file.position = 0;
  if (count == 0) return;
  if (file.target == FileTarget::kScreen) {
    Os().WriteLocalScreen(file.buffer, count);
    return;
  }
  uint32_t written = 0;
  const uint16_t error = Os().WriteFile(file.handle, file.buffer, count, &written);
  if (error != 0) {
    SetPending(error);
  } else if (written < count && file.target == FileTarget::kDisk) {
    SetPending(101);
  }
}

// Whether an operation may go on: no error pending, and the file open in the
// operation's mode (else the mode's error, 104 or 105, becomes pending).
bool Ready(TextFile& file, FileState needed) {
  if (PendingIoError != 0) return false;
  if (file.state != needed) {
    PendingIoError = needed == FileState::kReading ? 104 : 105;
    return false;
  }
  return true;
}

bool ReadyToWrite(TextFile& file) { return Ready(file, FileState::kWriting); }
bool ReadyToRead(TextFile& file) { return Ready(file, FileState::kReading); }

void Put(TextFile& file, uint8_t byte) {
  // Normally a block goes out every 128 bytes. With lineAtOnce a disk file gathers up to 512, so a
  // line of that size, CR LF included, still leaves in one write.
  const int room = file.lineAtOnce ? kLineBufferSize : kTextBlockSize;
  file.buffer[file.position++] = byte;
  if (file.position >= room) Flush(file);
}

// A character device sees the bytes of each write operation before it returns.
void FinishWrite(TextFile& file) {
  if (file.target != FileTarget::kDisk) Flush(file);
}

void PutBlanks(TextFile& file, int count) {
  for (int i = 0; i < count && PendingIoError == 0; ++i) Put(file, ' ');
}

// The next unread byte, reading the next block when the buffer is used up;
// -1 at the end of the file or after a read error.
int Peek(TextFile& file) {
  if (file.position >= file.filled) {
    file.position = 0;
    file.filled = 0;
    uint32_t got = 0;
    const uint16_t error = Os().ReadFile(file.handle, file.buffer, kTextBlockSize, &got);
    if (error != 0) {
      SetPending(error);
      return -1;
    }
    file.filled = static_cast<uint16_t>(got);
    // Nothing read means the end of the file. Both counters stay 0, so a later Peek asks the
    // system again.
    if (got == 0) return -1;
  }
  return file.buffer[file.position];
}

bool EndsLine(int byte) { return byte == kCR || byte == kLF; }

// Consumes the rest of the current line with its CR LF, lone CR or lone LF.
// A Ctrl-Z is the end of the text and stays unread.
void SkipRestOfLine(TextFile& file) {
  for (;;) {
    const int byte = Peek(file);
    if (byte < 0 || byte == kCtrlZ) return;
    ++file.position;
    if (byte == kLF) return;
    if (byte == kCR) {
      // Peek may load the next block here, so a CR LF split between two blocks still counts as one
      // line end.
      if (Peek(file) == kLF) ++file.position;
      return;
    }
  }
}

}  // namespace

void OpenTextRead(TextFile& file, const ShortText& name) {
  Open(file, name, OpenMode::kRead, FileState::kReading);
}

ShortText ReadLinePart(TextFile& file, int capacity, bool* lineComplete) {
  ShortText part;
  *lineComplete = true;
  // A read that cannot go on gives an empty part marked complete, so a caller looping until the
  // line ends does stop.
  if (!ReadyToRead(file)) return part;
  if (capacity > kShortTextCapacity) capacity = kShortTextCapacity;

  for (;;) {
    const int byte = Peek(file);
    if (byte < 0 || EndsLine(byte) || byte == kCtrlZ || part.length >= capacity) break;
    part.bytes[part.length++] = static_cast<uint8_t>(byte);
    ++file.position;
  }
  // Looking one byte further tells a full part from a finished line: a line of exactly capacity
  // bytes has its line end next and is complete, while an ordinary byte stays unread and begins
  // the next part.
  const int next = Peek(file);
  if (next >= 0 && !EndsLine(next) && next != kCtrlZ) {
    *lineComplete = false;
    return part;
  }
  SkipRestOfLine(file);
  return part;
}

ShortText ReadLine(TextFile& file, int capacity) {
  bool lineComplete = true;
  const ShortText line = ReadLinePart(file, capacity, &lineComplete);
  if (!lineComplete) SkipRestOfLine(file);
  return line;
}

bool EndOfText(TextFile& file) {
  // An error counts as the end, so loops that read until the end of the text finish.
  if (!ReadyToRead(file)) return true;
  const int byte = Peek(file);
  return byte < 0 || byte == kCtrlZ;
}

void CreateText(TextFile& file, const ShortText& name) {
  Open(file, name, OpenMode::kCreate, FileState::kWriting);
}

void CreateNewText(TextFile& file, const ShortText& name) {
  Open(file, name, OpenMode::kCreateNew, FileState::kWriting);
}

void CreateUnnamedText(TextFile& file, const ShortText& name) {
  Open(file, name, OpenMode::kCreateUnnamed, FileState::kWriting);
}

void NameText(TextFile& file, const ShortText& name) {
  if (!ReadyToWrite(file)) return;
  // Gathered bytes go out first, since other processes can find the file once it has a name.
  Flush(file);
  char systemName[kFileNameCapacity + 1];
  ToSystemName(name, systemName);
  const uint16_t error = Os().NameFile(file.handle, systemName);
  if (error != 0) SetPending(error);
}

void OpenTextAppend(TextFile& file, const ShortText& name) {
  Open(file, name, OpenMode::kAppend, FileState::kWriting);
  if (file.state != FileState::kWriting || file.target != FileTarget::kDisk) return;

  // A trailing end mark is cut away: the first Ctrl-Z among the last 128
  // bytes, and everything after it. Errors here are ignored.
  uint64_t size = 0;
  if (Os().FileSize(file.handle, &size) != 0 || size == 0) return;
  const uint32_t tail = size < kTextBlockSize ? static_cast<uint32_t>(size) : kTextBlockSize;
  uint8_t bytes[kTextBlockSize];
  uint32_t got = 0;
  if (Os().ReadFileAt(file.handle, size - tail, bytes, tail, &got) != 0) return;
  for (uint32_t i = 0; i < got; ++i) {
    if (bytes[i] == kCtrlZ) {
      // In a file of 1000 bytes the tail starts at 872; a mark at i = 100 cuts the file to 972
      // bytes.
      Os().TruncateFile(file.handle, size - tail + i);
      return;
    }
  }
}

void AttachToScreen(TextFile& file) {
  file.state = FileState::kWriting;
  file.target = FileTarget::kScreen;
  file.handle = -1;
  file.name[0] = '\0';
  ResetBuffer(file);
}

void WriteText(TextFile& file, const ShortText& text, int16_t width) {
  if (!ReadyToWrite(file)) return;
  // Padding goes on the left: 3 bytes in width 5 get two blanks. A text wider than width gives a
  // negative count, so it is written whole without blanks.
  PutBlanks(file, width - text.length);
  for (int i = 0; i < text.length && PendingIoError == 0; ++i) Put(file, text.bytes[i]);
  FinishWrite(file);
}

void WriteChar(TextFile& file, uint8_t byte, int16_t width) {
  if (!ReadyToWrite(file)) return;
  PutBlanks(file, width - 1);
  if (PendingIoError == 0) Put(file, byte);
  FinishWrite(file);
}

void WriteInteger(TextFile& file, int32_t value, int16_t width) {
  WriteText(file, FormatInteger(value, 0, kShortTextCapacity), width);
}

void EndLine(TextFile& file) {
  if (!ReadyToWrite(file)) return;
  Put(file, kCR);
  if (PendingIoError == 0) Put(file, kLF);
  if (file.lineAtOnce) Flush(file);
  FinishWrite(file);
}

void CloseText(TextFile& file) {
  if (file.state == FileState::kClosed) {
    PendingIoError = 103;
    return;
  }
  if (file.state == FileState::kWriting) {
    // The earlier error is set aside so that SetPending can record one from this last flush. A
    // flush error takes its place; otherwise the earlier one is put back.
    const uint16_t before = PendingIoError;
    PendingIoError = 0;
    Flush(file);
    if (PendingIoError == 0) PendingIoError = before;
  }
  if (file.target != FileTarget::kScreen && file.handle > 2) {
    const uint16_t error = Os().CloseFile(file.handle);
    // A close error replaces whatever was pending, and the file counts as closed all the same.
    if (error != 0) PendingIoError = error;
  }
  file.state = FileState::kClosed;
  file.handle = -1;
  ResetBuffer(file);
}

}  // namespace peltaris
