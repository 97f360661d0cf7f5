// The door's conversation with the caller: every byte goes to the serial
// port (unless the port is 0, a local run) and then to the console output;
// keys come from the local keyboard or the port.
#pragma once

#include <cstdint>

#include "control/short_text.h"

namespace peltaris {

// The line parameter byte of the serial service's initialise call.
uint8_t LineParameters(int32_t speed, uint8_t dataBits, uint8_t parity, uint8_t stopBits);
// Whether the speed is one the line parameter byte can carry.
bool SpeedHasCode(int32_t speed);

void InitPort(uint8_t port, int32_t speed, uint8_t dataBits, uint8_t parity, uint8_t stopBits);
void SendChar(uint8_t port, uint8_t byte);
void SendString(uint8_t port, const ShortText& text);
bool InputReady(uint8_t port);
// Waits for one byte; gives 0 when no byte can ever come any more.
uint8_t ReadKey(uint8_t port);

}  // namespace peltaris
