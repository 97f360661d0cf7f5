/*
 * Builds length-counted texts from C strings or raw bytes, and reads them back by position or as a
 * zero-terminated name.
 */
#include "control/short_text.h"

#include <cstring>

namespace peltaris {

ShortText TextOf(const uint8_t* bytes, size_t count) {
  ShortText text;
  if (count > kShortTextCapacity) count = kShortTextCapacity;
  text.length = static_cast<uint8_t>(count);
  // The count is already cut to 255, so the copy fits; for an empty text the source pointer is not
  // used.
  if (count > 0) std::memcpy(text.bytes, bytes, count);
  return text;
}

ShortText Text(const char* literal) {
  return TextOf(reinterpret_cast<const uint8_t*>(literal), std::strlen(literal));
}

uint8_t ByteAt(const ShortText& text, int position) {
  if (position < 1 || position > text.length) return 0;
  return text.bytes[position - 1];
}

void ToSystemName(const ShortText& text, char out[kShortTextCapacity + 1]) {
  int length = 0;
  while (length < text.length && text.bytes[length] != 0) {
    out[length] = static_cast<char>(text.bytes[length]);
    ++length;
  }
  out[length] = '\0';
}

}  // namespace peltaris
