// Integers in texts: the door's own parsing and formatting rules.
#pragma once

#include <cstdint>

#include "control/short_text.h"

namespace peltaris {

struct ParsedInteger {
  int32_t value = 0;
  uint16_t errorPosition = 0;  // 1-based position of the first bad byte; 0 when valid
};

// Leading blanks, an optional sign, then decimal digits or "$" and hex digits,
// and nothing after. On failure the value is 0.
ParsedInteger ParseInteger(const ShortText& text);

// Decimal text of value, blank-filled on the left to width, within capacity.
ShortText FormatInteger(int32_t value, int16_t width, int capacity);

}  // namespace peltaris
