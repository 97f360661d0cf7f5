/*
 * Stands between the door's code and the real POSIX calls. File calls pass through Fails, which
 * counts them and picks the one to fail; the others go on to PosixPlatform, except that standard
 * output is collected in memory. Serial port, keyboard and local screen never touch hardware:
 * input comes from queues the test fills, and output goes to strings it can read.
 */
#include "support/fake_platform.h"

namespace peltaris {

// Counts the call before comparing, so the first is number 1 and a failCall of 0 matches none.
// Only one call fails; the ones after it work again.
bool FakePlatform::Fails() { return ++fileCalls == failCall; }

uint16_t FakePlatform::OpenFile(const char* name, OpenMode mode, Handle* handle) {
  if (Fails()) return failError;
  return PosixPlatform::OpenFile(name, mode, handle);
}

uint16_t FakePlatform::ReadFile(Handle handle, uint8_t* bytes, uint32_t count, uint32_t* got) {
  *got = 0;
  if (Fails()) return failError;
  return PosixPlatform::ReadFile(handle, bytes, count, got);
}

uint16_t FakePlatform::WriteFile(Handle handle, const uint8_t* bytes, uint32_t count,
                                 uint32_t* written) {
  *written = 0;
  if (Fails()) return failError;
  if (handle != kStandardOutput) return PosixPlatform::WriteFile(handle, bytes, count, written);
  uint32_t taken = count;
  // A negative consoleRoom means no limit. The limit holds for each call and is not used up: with
  // room 3, a write of 5 bytes takes 3, reports 3 written and still returns 0, as a short write
  // does.
  if (consoleRoom >= 0 && taken > static_cast<uint32_t>(consoleRoom)) taken = static_cast<uint32_t>(consoleRoom);
  console.append(reinterpret_cast<const char*>(bytes), taken);
  consoleWrites += "|" + std::to_string(taken);
  // Shares one string with SerialSend, which is what makes the order of port and console bytes
  // visible.
  for (uint32_t i = 0; i < taken; ++i) {
    trace += 'C';
    trace += static_cast<char>(bytes[i]);
  }
  *written = taken;
  return 0;
}

uint16_t FakePlatform::ReadFileAt(Handle handle, uint64_t offset, uint8_t* bytes, uint32_t count,
                                  uint32_t* got) {
  *got = 0;
  if (Fails()) return failError;
  return PosixPlatform::ReadFileAt(handle, offset, bytes, count, got);
}

uint16_t FakePlatform::FileSize(Handle handle, uint64_t* size) {
  if (Fails()) return failError;
  return PosixPlatform::FileSize(handle, size);
}

uint16_t FakePlatform::TruncateFile(Handle handle, uint64_t size) {
  if (Fails()) return failError;
  return PosixPlatform::TruncateFile(handle, size);
}

uint16_t FakePlatform::CloseFile(Handle handle) {
  if (Fails()) {
    // The real handle is closed even when a failure is reported, so failing tests do not leak
    // descriptors.
    PosixPlatform::CloseFile(handle);
    return failError;
  }
  return PosixPlatform::CloseFile(handle);
}

uint16_t FakePlatform::DeleteFile(const char* name) {
  if (Fails()) return failError;
  return PosixPlatform::DeleteFile(name);
}

uint16_t FakePlatform::NameFile(Handle handle, const char* name) {
  // Runs before the failure check, so it takes effect even when the naming itself is made to fail.
  if (beforeNaming != nullptr) beforeNaming();
  if (Fails()) return failError;
  return PosixPlatform::NameFile(handle, name);
}

uint16_t FakePlatform::DeviceTest(Handle handle, bool* isDevice) {
  if (Fails()) return failError;
  // Answered from the test's setting, so results do not depend on whether the test run itself is
  // redirected.
  if (handle == kStandardOutput || handle == kStandardInput) {
    *isDevice = consoleIsDevice;
    return 0;
  }
  return PosixPlatform::DeviceTest(handle, isDevice);
}

void FakePlatform::SerialInit(uint16_t index, uint8_t parameters, bool keep) {
  ++serialCalls;
  ++serialInits;
  portIndex = index;
  lineParameters = parameters;
  keepSpeed = keep;
}

void FakePlatform::SerialSend(uint16_t index, uint8_t byte) {
  ++serialCalls;
  portIndex = index;
  port += static_cast<char>(byte);
  trace += 'P';
  trace += static_cast<char>(byte);
}

bool FakePlatform::SerialDataReady(uint16_t index) {
  ++serialCalls;
  portIndex = index;
  return !portInput.empty();
}

uint8_t FakePlatform::SerialReceive(uint16_t index) {
  ++serialCalls;
  portIndex = index;
  // An empty queue gives 0, the same as a real zero byte; SerialDataReady tells the two apart.
  if (portInput.empty()) return 0;
  const uint8_t byte = portInput.front();
  portInput.pop_front();
  return byte;
}

bool FakePlatform::KeyWaiting() { return !keys.empty(); }

uint8_t FakePlatform::ReadKeyboard() {
  if (keys.empty()) return 0;
  const uint8_t byte = keys.front();
  keys.pop_front();
  return byte;
}

WaitOutcome FakePlatform::WaitForInput(bool, uint16_t) {
  ++waits;
  if (inputEnds) return WaitOutcome::kNoMoreInput;
  // Waits add up over the whole test. The code -1 differs from the -2 that ExitCodeOf gives for a
  // normal return.
  if (waits > 1000) throw DoorExit{-1};  // a test that would wait for ever
  return WaitOutcome::kInputMayBeReady;
}

void FakePlatform::ClearLocalScreen() { screenCleared = true; }

void FakePlatform::WriteLocalScreen(const uint8_t* bytes, uint32_t count) {
  screen.append(reinterpret_cast<const char*>(bytes), count);
}

}  // namespace peltaris
