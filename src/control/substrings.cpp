/*
 * Searches, cuts, joins and shortens texts, with positions counted from 1 as in ByteAt and counts
 * clamped so that a result stays within 255 bytes.
 */
#include "control/substrings.h"

#include <cstring>

namespace peltaris {

uint16_t FindText(const ShortText& pattern, const ShortText& text) {
  if (pattern.length == 0 || pattern.length > text.length) return 0;
  const int lastStart = text.length - pattern.length;
  for (int start = 0; start <= lastStart; ++start) {
    if (std::memcmp(text.bytes + start, pattern.bytes, pattern.length) == 0) {
      return static_cast<uint16_t>(start + 1);
    }
  }
  return 0;
}

ShortText CopyText(const ShortText& text, int16_t index, int16_t count) {
  if (index < 1) index = 1;
  if (count < 0) count = 0;
  if (index > text.length) return ShortText{};
  // In a text of 10 bytes, index 8 leaves 10 - 8 + 1 = 3 bytes, so a count of 255 becomes 3.
  int available = text.length - index + 1;
  if (count > available) count = static_cast<int16_t>(available);
  return TextOf(text.bytes + index - 1, static_cast<size_t>(count));
}

ShortText AppendText(const ShortText& a, const ShortText& b) {
  ShortText result = a;
  int taken = b.length;
  // With 200 bytes in a and 100 in b, only 255 - 200 = 55 bytes of b are taken.
  if (a.length + taken > kShortTextCapacity) taken = kShortTextCapacity - a.length;
  if (taken > 0) std::memcpy(result.bytes + a.length, b.bytes, static_cast<size_t>(taken));
  result.length = static_cast<uint8_t>(a.length + taken);
  return result;
}

ShortText StoreText(const ShortText& text, int capacity) {
  if (capacity < 0) capacity = 0;
  if (text.length <= capacity) return text;
  return TextOf(text.bytes, static_cast<size_t>(capacity));
}

}  // namespace peltaris
