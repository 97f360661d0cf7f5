/*
 * Starts and ends the run, draws the local screen and reads the clock. StartRun sets up the
 * signals before the keyboard, and both Exit and the signal handler put the terminal settings back
 * before they call _exit, which runs no destructors or atexit functions.
 */
#include <signal.h>
#include <unistd.h>

#include <ctime>

#include "io/cp437.h"
#include "io/posix_platform.h"

namespace peltaris {

namespace {

constexpr int kScreen = 2;  // the usage screen is written on standard error

void (*breakHandler)() = nullptr;
volatile sig_atomic_t stopping = 0;

void WriteAll(int fd, const char* bytes, size_t count) {
  while (count > 0) {
    const ssize_t n = write(fd, bytes, count);
    if (n <= 0) return;
    bytes += n;
    count -= static_cast<size_t>(n);
  }
}

void OnStopSignal(int) {
  if (stopping == 0 && breakHandler != nullptr) {
    stopping = 1;
    breakHandler();
  }
  RestoreKeyboardSettings();
  _exit(255);
}

}  // namespace

void PosixPlatform::ClearLocalScreen() {
  if (isatty(kScreen)) WriteAll(kScreen, "\x1b[H\x1b[2J", 7);
}

// The screen shows characters: every byte as its code page 437 character,
// with BEL, BS, LF and CR as controls.
void PosixPlatform::WriteLocalScreen(const uint8_t* bytes, uint32_t count) {
  char text[3 * 64];
  size_t length = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t byte = bytes[i];
    if (byte == 7 || byte == 8 || byte == 10 || byte == 13) {
      text[length++] = static_cast<char>(byte);
    } else {
      length += static_cast<size_t>(Cp437ToUtf8(byte, text + length));
    }
    // 192 - 3 = 189: after this test at least 3 bytes are free, the longest UTF-8 form of a code
    // page 437 character.
    if (length > sizeof text - 3) {
      WriteAll(kScreen, text, length);
      length = 0;
    }
  }
  WriteAll(kScreen, text, length);
}

DateTime PosixPlatform::Now() {
  const time_t seconds = time(nullptr);
  tm local = {};
  localtime_r(&seconds, &local);
  DateTime now;
  // tm_year counts from 1900 and tm_mon from 0, so 96 and 0 become 1996 and 1.
  now.year = static_cast<uint16_t>(local.tm_year + 1900);
  now.month = static_cast<uint8_t>(local.tm_mon + 1);
  now.day = static_cast<uint8_t>(local.tm_mday);
  now.hour = static_cast<uint8_t>(local.tm_hour);
  now.minute = static_cast<uint8_t>(local.tm_min);
  now.second = static_cast<uint8_t>(local.tm_sec);
  return now;
}

void PosixPlatform::StartRun(void (*onBreak)()) {
  // A closed pipe or socket is an ordinary write error, never a death.
  signal(SIGPIPE, SIG_IGN);
  // Set before the handlers are installed, so that a signal arriving at once already finds it.
  breakHandler = onBreak;
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // While the handler runs for one of these signals, the other two wait.
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  sigaddset(&action.sa_mask, SIGHUP);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  // Comes last: once the terminal is changed, a stop signal already leads to the handler that
  // restores it.
  PrepareKeyboard();
}

void PosixPlatform::Exit(int code) {
  RestoreKeyboardSettings();
  _exit(code);
}

}  // namespace peltaris
