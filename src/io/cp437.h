// Code page 437 as the PC's screen shows it, in UTF-8.
#pragma once

#include <cstdint>

namespace peltaris {

// The UTF-8 bytes of the character the screen shows for byte; 1 to 3 of them.
int Cp437ToUtf8(uint8_t byte, char out[3]);

}  // namespace peltaris
