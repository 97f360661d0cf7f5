// ShortText: the door's one kind of text, 0 to 255 bytes with their length,
// held in place (no heap). Bytes are code page 437 and are never translated.
#pragma once

#include <cstddef>
#include <cstdint>

namespace peltaris {

constexpr int kShortTextCapacity = 255;

struct ShortText {
  uint8_t length = 0;
  uint8_t bytes[kShortTextCapacity] = {};
};

// The text of a C string literal or of raw bytes, cut to 255 bytes.
ShortText Text(const char* literal);
ShortText TextOf(const uint8_t* bytes, size_t count);

// Byte at a 1-based position; 0 outside the text.
uint8_t ByteAt(const ShortText& text, int position);

// The text as a C string for the system, ending at its first zero byte.
void ToSystemName(const ShortText& text, char out[kShortTextCapacity + 1]);

}  // namespace peltaris
