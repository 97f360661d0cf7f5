/*
 * Holds the one pending error number and turns it into the end of the run. CheckIo returns while
 * the number is 0; otherwise StopWithError writes its line and exits with the number as exit code.
 * TakeIoError is the way to go on: it hands the number over and clears it.
 */
#include "control/errors.h"

#include "control/console.h"
#include "io/platform.h"

namespace peltaris {

uint16_t PendingIoError = 0;

namespace {

void CloseConsole() {
  CloseText(ConsoleInput);
  CloseText(ConsoleOutput);
}

void PutHex(char* out, uint32_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  for (int i = 3; i >= 0; --i) {
    out[i] = kDigits[value & 0xF];
    value >>= 4;
  }
}

}  // namespace

// Fills all ten bytes: 0x00030020 becomes "0003:0020" and the terminator.
void FormatPlace(CheckSite site, char out[10]) {
  const uint32_t place = static_cast<uint32_t>(site);
  PutHex(out, place >> 16);
  out[4] = ':';
  PutHex(out + 5, place & 0xFFFF);
  out[9] = '\0';
}

void CheckIo(CheckSite site) {
  if (PendingIoError != 0) StopWithError(PendingIoError, site);
}

uint16_t TakeIoError() {
  const uint16_t error = PendingIoError;
  PendingIoError = 0;
  return error;
}

void StopWithError(uint16_t number, CheckSite site) {
  // Closing the consoles first lets the error line come last in the output.
  CloseConsole();

  // "Runtime error NNN at SSSS:OOOO." CR LF
  char line[40] = "Runtime error ";
  int length = 14;
  char digits[6];
  int count = 0;
  uint16_t rest = number;
  // Collects digits from the right, at least three: 2 gives "002", and 65535 needs five.
  do {
    digits[count++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0 || count < 3);
  while (count > 0) line[length++] = digits[--count];
  for (const char* p = " at "; *p != '\0'; ++p) line[length++] = *p;
  FormatPlace(site, line + length);
  length += 9;
  // Overwrites the terminator that FormatPlace left.
  line[length++] = '.';
  line[length++] = '\r';
  line[length++] = '\n';
  uint32_t written = 0;
  Os().WriteFile(kStandardOutput, reinterpret_cast<const uint8_t*>(line),
                 static_cast<uint32_t>(length), &written);
  ExitProcess(number);
}

void EndProgram(int exitCode) {
  CloseConsole();
  ExitProcess(exitCode);
}

}  // namespace peltaris
