// The platform on POSIX: files by DOS-like names, the serial line as a tty,
// socket or descriptor, the keyboard on standard input, the usage screen on
// standard error.
#pragma once

#include <termios.h>

#include "io/platform.h"

namespace peltaris {

// A door error number for an errno value; a failed read and a failed write
// differ only for EIO.
uint16_t DoorErrorNumber(int error, bool writing);

// The descriptor moved above 0, 1 and 2 (closing the original), so that a
// closed standard handle is never taken for a file or port of the door's;
// -1 when it cannot be moved.
int AboveStandardHandles(int fd);

// The name of an existing entry of the path's directory that matches its
// last component exactly or, failing that, regardless of letter case (the
// first in byte order). False when there is none; out then holds the path
// as given, or is empty when the path does not fit.
bool ResolveName(const char* path, char* out, unsigned outSize);

// Where COM<index + 1> leads: PELTARIS_COM<n>, else /dev/ttyS<index>.
struct PortTarget {
  enum Kind : uint8_t { kNone, kDevice, kDescriptor } kind = kNone;
  char path[256] = {};
  int descriptor = -1;
};
PortTarget PortTargetFor(uint16_t index);

// The tty settings for a line parameter byte: speed (unless keepSpeed),
// character size, parity and stop bits, in raw mode.
void MakeLineSettings(termios& settings, uint8_t lineParameters, bool keepSpeed);

class PosixPlatform : public Platform {
 public:
  uint16_t OpenFile(const char* name, OpenMode mode, Handle* handle) override;
  uint16_t ReadFile(Handle handle, uint8_t* bytes, uint32_t count, uint32_t* got) override;
  uint16_t WriteFile(Handle handle, const uint8_t* bytes, uint32_t count,
                     uint32_t* written) override;
  uint16_t ReadFileAt(Handle handle, uint64_t offset, uint8_t* bytes, uint32_t count,
                      uint32_t* got) override;
  uint16_t FileSize(Handle handle, uint64_t* size) override;
  uint16_t TruncateFile(Handle handle, uint64_t size) override;
  uint16_t CloseFile(Handle handle) override;
  uint16_t DeleteFile(const char* name) override;
  uint16_t NameFile(Handle handle, const char* name) override;
  uint16_t DeviceTest(Handle handle, bool* isDevice) override;

  void SerialInit(uint16_t index, uint8_t lineParameters, bool keepSpeed) override;
  void SerialSend(uint16_t index, uint8_t byte) override;
  bool SerialDataReady(uint16_t index) override;
  uint8_t SerialReceive(uint16_t index) override;

  bool KeyWaiting() override;
  uint8_t ReadKeyboard() override;
  WaitOutcome WaitForInput(bool withPort, uint16_t index) override;

  void ClearLocalScreen() override;
  void WriteLocalScreen(const uint8_t* bytes, uint32_t count) override;
  DateTime Now() override;
  void StartRun(void (*onBreak)()) override;
  [[noreturn]] void Exit(int code) override;

 private:
  // The one serial port of the run, opened on first use.
  struct Port {
    bool tried = false;   // an open was attempted for index
    bool alive = false;   // open and not hung up
    bool hungUp = false;  // was open, then hung up or closed
    uint16_t index = 0;
    int fd = -1;
    bool ownsFd = false;  // opened here, not passed by the board
    bool hasByte = false; // a byte read ahead by SerialDataReady
    uint8_t byte = 0;
  };
  Port& PortFor(uint16_t index);
  void PortGone(Port& port);

  // The keyboard: standard input, with one byte read ahead.
  struct Keyboard {
    bool atEnd = false;
    bool hasByte = false;
    uint8_t byte = 0;
  };
  void PrepareKeyboard();

  Port port_;
  Keyboard keyboard_;
};

// Standard input's terminal settings, changed for the run and put back on
// every way out; safe to call from a signal handler. Save answers false for
// a terminal that belongs to another job: the door then leaves it alone.
bool SaveKeyboardSettings();
void RestoreKeyboardSettings();

}  // namespace peltaris
