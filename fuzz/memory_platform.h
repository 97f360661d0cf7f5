// A platform held in memory for the fuzz targets: files are byte strings,
// standard output is captured, the serial port and the keyboard stay silent,
// and Exit throws FuzzExit.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "io/platform.h"

namespace peltaris {

struct FuzzExit {
  int code;
};

class MemoryPlatform : public Platform {
 public:
  uint16_t OpenFile(const char* name, OpenMode mode, Handle* handle) override;
  uint16_t ReadFile(Handle handle, uint8_t* bytes, uint32_t count, uint32_t* got) override;
  uint16_t WriteFile(Handle handle, const uint8_t* bytes, uint32_t count, uint32_t* written) override;
  uint16_t ReadFileAt(Handle handle, uint64_t offset, uint8_t* bytes, uint32_t count,
                      uint32_t* got) override;
  uint16_t FileSize(Handle handle, uint64_t* size) override;
  uint16_t TruncateFile(Handle handle, uint64_t size) override;
  uint16_t CloseFile(Handle handle) override;
  uint16_t DeleteFile(const char* name) override;
  uint16_t NameFile(Handle handle, const char* name) override;
  uint16_t DeviceTest(Handle handle, bool* isDevice) override;
  void SerialInit(uint16_t, uint8_t, bool) override {}
  void SerialSend(uint16_t, uint8_t byte) override { port += static_cast<char>(byte); }
  bool SerialDataReady(uint16_t) override { return false; }
  uint8_t SerialReceive(uint16_t) override { return 0; }
  bool KeyWaiting() override { return false; }
  uint8_t ReadKeyboard() override { return 0; }
  WaitOutcome WaitForInput(bool, uint16_t) override { return WaitOutcome::kNoMoreInput; }
  void ClearLocalScreen() override {}
  void WriteLocalScreen(const uint8_t* bytes, uint32_t count) override {
    screen.append(reinterpret_cast<const char*>(bytes), count);
  }
  DateTime Now() override { return DateTime{2026, 12, 22, 12, 0, 0}; }
  void StartRun(void (*)()) override {}
  [[noreturn]] void Exit(int code) override { throw FuzzExit{code}; }

  std::map<std::string, std::string> files;
  std::string console;
  std::string port;
  std::string screen;

 private:
  struct Open {
    std::string name;
    uint64_t position = 0;
    bool append = false;
    bool inUse = false;
  };
  Open* Find(Handle handle);
  std::vector<Open> handles_;
};

// Puts the door's program-wide state back to its start, on a fresh memory
// platform.
void ResetDoor(MemoryPlatform& platform);

}  // namespace peltaris
