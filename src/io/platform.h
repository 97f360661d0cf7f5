// The one door to the operating system. The door's logic reaches files, the
// serial line, the keyboard, the local screen, the clock and the process
// only through Os(); the POSIX implementation is the default, and tests put a
// double of their own in its place with SetPlatform().
//
// File results are error numbers in the door's own numbering (2 file not
// found, 5 access denied, 101 disk full, ...), 0 for success.
#pragma once

#include <cstdint>

namespace peltaris {

using Handle = int;

constexpr Handle kStandardInput = 0;
constexpr Handle kStandardOutput = 1;

enum class OpenMode : uint8_t {
  kRead,       // existing file, read only
  kReadWrite,  // existing file, read and write, from its start
  kAppend,     // existing file, read and write, every write at its end
  kCreate,     // create, or empty an existing file
  kCreateNew,  // create only when no file of that name exists; writes at its end
  kCreateUnnamed,  // a new file without a name yet, in the directory the name
                   // points into, written at its end; NameFile names it
};

// The error number of a name that is taken already.
constexpr uint16_t kFileExists = 80;

struct DateTime {
  uint16_t year = 0;
  uint8_t month = 0;
  uint8_t day = 0;
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
};

// What a wait for input found.
enum class WaitOutcome : uint8_t {
  kInputMayBeReady,  // look again: a byte may be there
  kNoMoreInput,      // no byte can ever come from the sources waited on
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Files. Names are looked up in their directory regardless of letter case.
  virtual uint16_t OpenFile(const char* name, OpenMode mode, Handle* handle) = 0;
  virtual uint16_t ReadFile(Handle handle, uint8_t* bytes, uint32_t count, uint32_t* got) = 0;
  virtual uint16_t WriteFile(Handle handle, const uint8_t* bytes, uint32_t count,
                             uint32_t* written) = 0;
  virtual uint16_t ReadFileAt(Handle handle, uint64_t offset, uint8_t* bytes, uint32_t count,
                              uint32_t* got) = 0;
  virtual uint16_t FileSize(Handle handle, uint64_t* size) = 0;
  virtual uint16_t TruncateFile(Handle handle, uint64_t size) = 0;
  virtual uint16_t CloseFile(Handle handle) = 0;
  virtual uint16_t DeleteFile(const char* name) = 0;
  // Gives a file opened with kCreateUnnamed its name, at once and whole,
  // unless a file of that name exists (kFileExists).
  virtual uint16_t NameFile(Handle handle, const char* name) = 0;
  // Whether the handle is a character device (terminal, pipe, socket, ...)
  // rather than a disk file; fails for a handle that is not open.
  virtual uint16_t DeviceTest(Handle handle, bool* isDevice) = 0;

  // Serial service: port index 0 is COM1. No call reports an error.
  virtual void SerialInit(uint16_t index, uint8_t lineParameters, bool keepSpeed) = 0;
  virtual void SerialSend(uint16_t index, uint8_t byte) = 0;
  virtual bool SerialDataReady(uint16_t index) = 0;
  virtual uint8_t SerialReceive(uint16_t index) = 0;

  // Keyboard service: the local keyboard, one byte per key read.
  virtual bool KeyWaiting() = 0;
  virtual uint8_t ReadKeyboard() = 0;

  // Sleeps until the keyboard or, with withPort, the port may have a byte.
  virtual WaitOutcome WaitForInput(bool withPort, uint16_t index) = 0;

  // Direct screen console, used only by the usage screen.
  virtual void ClearLocalScreen() = 0;
  virtual void WriteLocalScreen(const uint8_t* bytes, uint32_t count) = 0;

  virtual DateTime Now() = 0;

  // Prepares the process for a run: onBreak is called when the process is
  // told to stop (Ctrl-C, SIGTERM, SIGHUP) and must end the program.
  virtual void StartRun(void (*onBreak)()) = 0;

  // Ends the process, restoring whatever the platform changed.
  [[noreturn]] virtual void Exit(int code) = 0;
};

Platform& Os();
void SetPlatform(Platform* platform);  // nullptr puts the POSIX platform back

// Os().Exit, for callers that never go on.
[[noreturn]] void ExitProcess(int code);

}  // namespace peltaris
