// A platform for unit tests: real files in a scratch directory (with one
// chosen file call made to fail), and a scripted serial port, keyboard,
// console, screen and clock. Exit throws DoorExit.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "io/posix_platform.h"

namespace peltaris {

struct DoorExit {
  int code;
};

class FakePlatform : public PosixPlatform {
 public:
  // Files.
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
  DateTime Now() override { return now; }
  void StartRun(void (*)()) override {}
  [[noreturn]] void Exit(int code) override { throw DoorExit{code}; }

  // The file call with this number (counted from 1) fails with failError.
  int failCall = 0;
  uint16_t failError = 0;
  int fileCalls = 0;
  // Runs just before a file is given its name: another node at work.
  void (*beforeNaming)() = nullptr;
  // Writes to standard output: accepted whole, or only this many bytes.
  bool consoleIsDevice = true;
  int consoleRoom = -1;

  std::string console;        // bytes written to standard output
  std::string consoleWrites;  // one entry per write call, for counting: "|n"
  std::string port;           // bytes sent to the serial port
  std::string trace;          // "P" + byte for the port, "C" + byte for the console
  int serialCalls = 0;
  int serialInits = 0;
  uint8_t lineParameters = 0;
  bool keepSpeed = false;
  uint16_t portIndex = 0xFFFF;
  std::deque<uint8_t> keys;       // waiting local keys
  std::deque<uint8_t> portInput;  // waiting port bytes
  bool inputEnds = false;         // WaitForInput: nothing more will come
  int waits = 0;
  std::string screen;
  bool screenCleared = false;
  DateTime now;

 private:
  bool Fails();
};

}  // namespace peltaris
