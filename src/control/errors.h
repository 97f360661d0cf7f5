// The error convention: file operations leave their error number pending;
// a check site ends the run with "Runtime error NNN at SSSS:OOOO." when one is.
#pragma once

#include <cstdint>

namespace peltaris {

// The error number of the first failed file operation since the last
// TakeIoError; 0 when none is pending.
extern uint16_t PendingIoError;

// Every check site of the program, with the place it reports. The high word
// names the subsystem, the low word the site; the values never change.
enum class CheckSite : uint32_t {
  kConsoleOpen = 0x00010010,
  kConsoleClose = 0x00010020,
  kUsageLine = 0x00010030,
  kDoorInfoLine = 0x00020010,
  kDoorInfoEnd = 0x00020020,
  kDoorInfoClose = 0x00020030,
  kConfigLine = 0x00020110,
  kConfigEnd = 0x00020120,
  kConfigClose = 0x00020130,
  kCallerEnd = 0x00030010,
  kCallerRead = 0x00030020,
  kCallerClose = 0x00030030,
  kCallerDelete = 0x00030040,
  kListScreen = 0x00030050,
  kScreenFileEnd = 0x00040010,
  kScreenFileLine = 0x00040020,
  kScreenFileClose = 0x00040030,
  kLogLine = 0x00040110,
  kLogClose = 0x00040120,
};

void CheckIo(CheckSite site);
uint16_t TakeIoError();
[[noreturn]] void StopWithError(uint16_t number, CheckSite site);

// Ends the run as the normal end does, with the given exit code and no line.
[[noreturn]] void EndProgram(int exitCode);

// The place text of a site: "SSSS:OOOO", upper-case hexadecimal.
void FormatPlace(CheckSite site, char out[10]);

}  // namespace peltaris
