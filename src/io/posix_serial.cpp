/*
 * Carries one serial line over a tty, a socket or a descriptor that was passed in. Each call gets
 * its port from PortFor, which opens the target named by PortTargetFor on first use and keeps the
 * result until another index is asked for. SerialDataReady reads one byte ahead into the port and
 * SerialReceive hands it out. After PortGone the port stays dead for that index: sends are
 * dropped, and receives give 0 once the byte read ahead is used up.
 */
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "io/posix_platform.h"

namespace peltaris {

namespace {

// The speed field of the line parameter byte (bits 7 to 5), FOSSIL style.
speed_t SpeedOf(uint8_t lineParameters) {
  // 0xE3 >> 5 is 7 and gives 9600; 0x20 >> 5 is 1 and gives 38400.
  switch (lineParameters >> 5) {
    case 0: return B19200;
    case 1: return B38400;
    case 2: return B300;
    case 3: return B600;
    case 4: return B1200;
    case 5: return B2400;
    case 6: return B4800;
    default: return B9600;
  }
}

tcflag_t CharacterSize(uint8_t lineParameters) {
  switch (lineParameters & 3) {
    case 0: return CS5;
    case 1: return CS6;
    case 2: return CS7;
    default: return CS8;
  }
}

bool ParseDescriptor(const char* text, int* descriptor) {
  // strtol would accept leading blanks and a sign, so the first character must be a digit. The
  // test of *end then refuses "5x", and a number too large for long comes back as LONG_MAX, which
  // the range test refuses.
  if (*text < '0' || *text > '9') return false;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < 0 || value > 65535) return false;
  *descriptor = static_cast<int>(value);
  return true;
}

}  // namespace

// Raw mode: every byte goes out and comes in unchanged. The modem-control
// and hardware flow-control flags (CLOCAL, HUPCL, CRTSCTS) stay as the board
// left them.
void MakeLineSettings(termios& settings, uint8_t lineParameters, bool keepSpeed) {
  settings.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                             ICRNL | IXON | IXOFF | IXANY | INPCK | IMAXBEL);
  settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // The old size, parity and stop bits are cleared first; otherwise they would mix with the new
  // ones set below.
  settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB);
  settings.c_cflag |= CREAD | CharacterSize(lineParameters);
  // Bits 4 and 3 choose the parity: 1 is odd, 3 is even, 0 and 2 mean none. For 0xBA, 0xBA >> 3 is
  // 23, and 23 & 3 is 3: even.
  const uint8_t parity = lineParameters >> 3 & 3;
  if (parity == 1) settings.c_cflag |= PARENB | PARODD;
  if (parity == 3) settings.c_cflag |= PARENB;
  if (lineParameters & 4) settings.c_cflag |= CSTOPB;
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  if (!keepSpeed) {
    cfsetispeed(&settings, SpeedOf(lineParameters));
    cfsetospeed(&settings, SpeedOf(lineParameters));
  }
}

PortTarget PortTargetFor(uint16_t index) {
  PortTarget target;
  char variable[32];
  std::snprintf(variable, sizeof variable, "PELTARIS_COM%u", static_cast<unsigned>(index) + 1);
  const char* value = std::getenv(variable);
  if (value == nullptr) {
    target.kind = PortTarget::kDevice;
    std::snprintf(target.path, sizeof target.path, "/dev/ttyS%u", static_cast<unsigned>(index));
    return target;
  }
  // A malformed number after "fd:" leaves the kind at kNone; it is not tried as a device path.
  if (std::strncmp(value, "fd:", 3) == 0) {
    if (ParseDescriptor(value + 3, &target.descriptor)) target.kind = PortTarget::kDescriptor;
    return target;
  }
  if (*value == '\0' || std::strcmp(value, "none") == 0) return target;
  // A path of 256 characters or more gives no port, since a shortened one could name another
  // device.
  if (std::strlen(value) >= sizeof target.path) return target;
  target.kind = PortTarget::kDevice;
  std::memcpy(target.path, value, std::strlen(value) + 1);
  return target;
}

PosixPlatform::Port& PosixPlatform::PortFor(uint16_t index) {
  if (port_.tried && port_.index == index) return port_;
  // Only a descriptor opened here is closed; one that was passed in stays open when the index
  // changes.
  if (port_.ownsFd) close(port_.fd);
  port_ = Port{};
  // Set before the open, so that a failed attempt is remembered too and not repeated for every
  // byte.
  port_.tried = true;
  port_.index = index;

  const PortTarget target = PortTargetFor(index);
  if (target.kind == PortTarget::kDescriptor) {
    // F_GETFL changes nothing and fails on a number that is not open; fd then stays -1 and the
    // port is not alive.
    if (fcntl(target.descriptor, F_GETFL) != -1) port_.fd = target.descriptor;
  } else if (target.kind == PortTarget::kDevice) {
    // Never waits for a carrier, never becomes the controlling terminal.
    int fd;
    do {
      // O_NONBLOCK stays in force after the open, so a full buffer shows up in SerialSend as
      // EAGAIN.
      fd = open(target.path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) fd = AboveStandardHandles(fd);
    port_.fd = fd;
    port_.ownsFd = fd >= 0;
  }
  port_.alive = port_.fd >= 0;
  return port_;
}

// The line has hung up or the socket is closed: from now on the port
// swallows what is sent and gives nothing.
void PosixPlatform::PortGone(Port& port) {
  port.alive = false;
  port.hungUp = true;
}

void PosixPlatform::SerialInit(uint16_t index, uint8_t lineParameters, bool keepSpeed) {
  Port& port = PortFor(index);
  if (!port.alive) return;
  termios settings;
  if (tcgetattr(port.fd, &settings) != 0) return;  // a socket takes no line settings
  MakeLineSettings(settings, lineParameters, keepSpeed);
  tcsetattr(port.fd, TCSANOW, &settings);
}

void PosixPlatform::SerialSend(uint16_t index, uint8_t byte) {
  Port& port = PortFor(index);
  while (port.alive) {
    const ssize_t n = write(port.fd, &byte, 1);
    if (n == 1) return;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The kernel's buffer is full: wait until the line takes the byte.
      pollfd waiter = {port.fd, POLLOUT, 0};
      // poll reports these three conditions although only POLLOUT is asked for. PortGone clears
      // alive, which ends the loop.
      if (poll(&waiter, 1, -1) > 0 && (waiter.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        PortGone(port);
      }
      continue;
    }
    PortGone(port);
  }
}

bool PosixPlatform::SerialDataReady(uint16_t index) {
  Port& port = PortFor(index);
  if (port.hasByte) return true;
  if (!port.alive) return false;
  pollfd waiter = {port.fd, POLLIN, 0};
  if (poll(&waiter, 1, 0) <= 0) return false;
  // POLLHUP is not tested here because bytes may still be waiting; the read below fetches them and
  // meets the end itself.
  if ((waiter.revents & POLLNVAL) != 0) {
    PortGone(port);
    return false;
  }
  const ssize_t n = read(port.fd, &port.byte, 1);
  if (n == 1) {
    port.hasByte = true;
  } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
    PortGone(port);
  }
  return port.hasByte;
}

uint8_t PosixPlatform::SerialReceive(uint16_t index) {
  Port& port = PortFor(index);
  // alive is tested after SerialDataReady, since that call may have just found the line dead;
  // waiting on it would then be pointless. The 0 returned for a dead line looks the same as a
  // received zero byte.
  while (!SerialDataReady(index) && port.alive) {
    pollfd waiter = {port.fd, POLLIN, 0};
    poll(&waiter, 1, -1);
  }
  const uint8_t byte = port.hasByte ? port.byte : 0;
  port.hasByte = false;
  return byte;
}

}  // namespace peltaris
