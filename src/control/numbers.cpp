/*
 * Converts between texts and 32-bit integers. ParseInteger handles blanks and sign, then passes
 * the rest to ParseHex or ParseDecimal; these report a value through Success or a 1-based position
 * through Failure, and the other field stays 0. FormatInteger goes the other way, into a
 * right-aligned field.
 */
#include "control/numbers.h"

namespace peltaris {

namespace {

int HexDigit(uint8_t byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  return -1;
}

ParsedInteger Failure(int position) {
  ParsedInteger result;
  result.errorPosition = static_cast<uint16_t>(position);
  return result;
}

ParsedInteger Success(int32_t value) {
  ParsedInteger result;
  result.value = value;
  return result;
}

ParsedInteger ParseHex(const ShortText& text, int position, bool negative) {
  const int end = text.length + 1;
  // "$" without digits fails just after the text, at position 2.
  if (position == end) return Failure(end);
  uint32_t value = 0;
  for (; position < end; ++position) {
    const int digit = HexDigit(ByteAt(text, position));
    if (digit < 0) return Failure(position);
    // Another shift would push out set top bits: "$FFFFFFFF" passes, while "$FFFFFFFF0" fails at
    // position 10. Leading zeros do no harm.
    if ((value & 0xF0000000u) != 0) return Failure(position);
    value = (value << 4) | static_cast<uint32_t>(digit);
  }
  // Hex digits are a bit pattern, negated with wraparound: "$FFFFFFFF" is -1 and "-$FFFFFFFF" is
  // 1.
  if (negative) value = 0u - value;
  return Success(static_cast<int32_t>(value));
}

ParsedInteger ParseDecimal(const ShortText& text, int position, bool negative) {
  const int end = text.length + 1;
  int64_t value = 0;
  for (; position < end; ++position) {
    const uint8_t byte = ByteAt(text, position);
    if (byte < '0' || byte > '9') break;
    // Stops long digit runs before value can outgrow 64 bits. Numbers just past the 32-bit range
    // get through to the test below: "2147483648" fails there at position 11, while "-2147483648"
    // is valid.
    if (value >= 0x10000000) return Failure(position);
    value = value * 10 + (byte - '0');
  }
  if (value != 0 && negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return Failure(position);
  // Also catches a text with no digit at all, since ParseInteger passes a position before the end.
  if (position < end) return Failure(position);
  return Success(static_cast<int32_t>(value));
}

}  // namespace

ParsedInteger ParseInteger(const ShortText& text) {
  const int end = text.length + 1;
  int position = 1;
  while (position < end && ByteAt(text, position) == ' ') ++position;
  if (position == end) return Failure(end);

  bool negative = false;
  const uint8_t sign = ByteAt(text, position);
  if (sign == '+' || sign == '-') {
    negative = sign == '-';
    ++position;
    if (position == end) return Failure(end);
  }

  if (ByteAt(text, position) == '$') return ParseHex(text, position + 1, negative);
  return ParseDecimal(text, position, negative);
}

ShortText FormatInteger(int32_t value, int16_t width, int capacity) {
  uint8_t digits[12];
  int count = 0;
  // Negating as unsigned gives the lowest value, -2147483648, its magnitude without overflow.
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  uint8_t reversed[10];
  int reversedCount = 0;
  do {
    reversed[reversedCount++] = static_cast<uint8_t>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) digits[count++] = '-';
  while (reversedCount > 0) digits[count++] = reversed[--reversedCount];

  if (capacity > kShortTextCapacity) capacity = kShortTextCapacity;
  if (capacity < 0) capacity = 0;
  int fieldWidth = width;
  if (fieldWidth > capacity) fieldWidth = capacity;
  // Too small a capacity keeps the leading characters: 1234 in 2 becomes "12". A width below the
  // digit count has no effect, and -42 in width 6 gets three blanks in front.
  if (count > capacity) count = capacity;
  if (fieldWidth < count) fieldWidth = count;

  ShortText result;
  const int blanks = fieldWidth - count;
  for (int i = 0; i < blanks; ++i) result.bytes[i] = ' ';
  for (int i = 0; i < count; ++i) result.bytes[blanks + i] = digits[i];
  result.length = static_cast<uint8_t>(fieldWidth);
  return result;
}

}  // namespace peltaris
