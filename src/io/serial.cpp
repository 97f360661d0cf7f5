/*
 * Joins the serial line, the console output and the local keyboard into one conversation. Ports
 * count from 1 here, with 0 for a local run, while the platform counts from 0.
 */
#include "io/serial.h"

#include "control/console.h"
#include "io/platform.h"

namespace peltaris {

namespace {

// Port 0 wraps to 65535. ReadKey passes that on to WaitForInput, which ignores the index when
// withPort is false.
uint16_t PortIndex(uint8_t port) { return static_cast<uint16_t>(port - 1); }

struct SpeedCode {
  int32_t speed;
  uint8_t code;
};

constexpr SpeedCode kSpeedCodes[] = {
    {1200, 0x80}, {2400, 0xA0}, {4800, 0xC0}, {9600, 0xE0}, {19200, 0x00}, {38400, 0x20},
};

}  // namespace

bool SpeedHasCode(int32_t speed) {
  for (const SpeedCode& entry : kSpeedCodes) {
    if (entry.speed == speed) return true;
  }
  return false;
}

uint8_t LineParameters(int32_t speed, uint8_t dataBits, uint8_t parity, uint8_t stopBits) {
  // An unknown speed leaves the speed bits 0, which is also the code for 19200, so InitPort asks
  // for the speed to be kept in that case. 9600, 8, 'N', 1 gives 0xE0 | 3 = 0xE3.
  uint8_t value = 0;
  for (const SpeedCode& entry : kSpeedCodes) {
    if (entry.speed == speed) value = entry.code;
  }
  if (dataBits == 6) value |= 1;
  if (dataBits == 7) value |= 2;
  if (dataBits == 8) value |= 3;
  if (parity == 'O') value |= 8;
  if (parity == 'E') value |= 24;
  if (stopBits == 2) value |= 4;
  return value;
}

void InitPort(uint8_t port, int32_t speed, uint8_t dataBits, uint8_t parity, uint8_t stopBits) {
  Os().SerialInit(PortIndex(port), LineParameters(speed, dataBits, parity, stopBits),
                  !SpeedHasCode(speed));
}

void SendChar(uint8_t port, uint8_t byte) {
  if (port != 0) Os().SerialSend(PortIndex(port), byte);
  WriteChar(ConsoleOutput, byte, 0);
}

void SendString(uint8_t port, const ShortText& text) {
  for (int i = 0; i < text.length; ++i) SendChar(port, text.bytes[i]);
}

bool InputReady(uint8_t port) {
  if (port == 0) return Os().KeyWaiting();
  return Os().SerialDataReady(PortIndex(port));
}

uint8_t ReadKey(uint8_t port) {
  // A waiting local key always wins over a waiting port byte. Between looks
  // the wait sleeps; it ends with 0 once nothing can ever arrive.
  for (;;) {
    // Each source is read only after its test has a byte in hand, so neither read has to wait.
    if (Os().KeyWaiting()) return Os().ReadKeyboard();
    if (port != 0 && InputReady(port)) return Os().SerialReceive(PortIndex(port));
    if (Os().WaitForInput(port != 0, PortIndex(port)) == WaitOutcome::kNoMoreInput) return 0;
  }
}

}  // namespace peltaris
