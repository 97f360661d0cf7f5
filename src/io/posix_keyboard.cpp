#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "io/posix_platform.h"

namespace peltaris {

namespace {

termios savedSettings;
volatile bool settingsSaved = false;

}  // namespace

// Keys come one by one, unechoed; Ctrl-C still stops the run.
bool SaveKeyboardSettings() {
  termios settings;
  if (!isatty(kStandardInput) || tcgetattr(kStandardInput, &settings) != 0) return true;
  // A door started in the background must neither change the terminal nor
  // read from it: either would stop it.
  if (tcgetpgrp(kStandardInput) != getpgrp()) return false;
  savedSettings = settings;
  settingsSaved = true;
  settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  tcsetattr(kStandardInput, TCSANOW, &settings);
  return true;
}

void PosixPlatform::PrepareKeyboard() {
  if (!SaveKeyboardSettings()) keyboard_.atEnd = true;
}

void RestoreKeyboardSettings() {
  if (settingsSaved) tcsetattr(kStandardInput, TCSANOW, &savedSettings);
}

bool PosixPlatform::KeyWaiting() {
  if (keyboard_.hasByte) return true;
  if (keyboard_.atEnd) return false;
  pollfd waiter = {kStandardInput, POLLIN, 0};
  if (poll(&waiter, 1, 0) <= 0) return false;
  if ((waiter.revents & POLLNVAL) != 0) {
    keyboard_.atEnd = true;
    return false;
  }
  const ssize_t n = read(kStandardInput, &keyboard_.byte, 1);
  if (n == 1) {
    keyboard_.hasByte = true;
  } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
    keyboard_.atEnd = true;
  }
  return keyboard_.hasByte;
}

uint8_t PosixPlatform::ReadKeyboard() {
  while (!KeyWaiting() && !keyboard_.atEnd) {
    pollfd waiter = {kStandardInput, POLLIN, 0};
    poll(&waiter, 1, -1);
  }
  const uint8_t byte = keyboard_.hasByte ? keyboard_.byte : 0;
  keyboard_.hasByte = false;
  return byte;
}

WaitOutcome PosixPlatform::WaitForInput(bool withPort, uint16_t index) {
  if (keyboard_.hasByte) return WaitOutcome::kInputMayBeReady;
  pollfd waiters[2];
  nfds_t count = 0;
  if (!keyboard_.atEnd) waiters[count++] = {kStandardInput, POLLIN, 0};
  if (withPort) {
    Port& port = PortFor(index);
    // A line that has hung up can never give a byte again: the wait is over.
    if (port.hungUp) return WaitOutcome::kNoMoreInput;
    if (port.hasByte) return WaitOutcome::kInputMayBeReady;
    if (port.alive) {
      waiters[count++] = {port.fd, POLLIN, 0};
    }
  }
  if (count == 0) return WaitOutcome::kNoMoreInput;

  // Sleeps without a time-out. A hang-up or an end of input wakes it too;
  // the next look reads the source and finds it.
  poll(waiters, count, -1);
  return WaitOutcome::kInputMayBeReady;
}

}  // namespace peltaris
