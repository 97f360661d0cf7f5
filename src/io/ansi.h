// ANSI colour and cursor sequences, sent to both sides.
#pragma once

#include <cstdint>

#include "control/short_text.h"

namespace peltaris {

// Foreground code: colour + 10 bold + 20 underline + 40 blink; background: a colour.
void SetColor(uint8_t port, uint8_t foreground, uint8_t background);
void MoveCursor(uint8_t port, uint8_t column, uint8_t row);
ShortText ByteToDecimal(uint8_t value);

}  // namespace peltaris
