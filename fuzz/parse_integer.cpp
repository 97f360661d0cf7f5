// ParseInteger against a plain reference: every decimal or "$" hexadecimal
// text that fits 32 bits is accepted with its value; everything else fails
// with the value 0 and a position inside the text or just after it.
#include <cstdint>
#include <string>

#include "control/numbers.h"
#include "fuzz_support.h"

using namespace peltaris;

namespace {

// The value of the text when it is a number the door must accept.
bool Reference(const std::string& text, int64_t* value) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return false;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  const bool hex = i < text.size() && text[i] == '$';
  if (hex) ++i;
  if (i >= text.size()) return false;
  uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return false;
    magnitude = magnitude * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
    if (magnitude > 0xFFFFFFFFull) return false;
  }
  if (hex) {
    uint32_t bits = static_cast<uint32_t>(magnitude);
    if (negative) bits = 0u - bits;
    *value = static_cast<int32_t>(bits);
    return true;
  }
  const int64_t signedValue = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  if (signedValue < INT32_MIN || signedValue > INT32_MAX) return false;
  *value = signedValue;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size < 255 ? size : 255);
  const ParsedInteger parsed = ParseInteger(TextFrom(text));
  int64_t expected = 0;
  if (Reference(text, &expected)) {
    FUZZ_CHECK(parsed.errorPosition == 0);
    FUZZ_CHECK(parsed.value == expected);
  } else {
    FUZZ_CHECK(parsed.errorPosition >= 1 && parsed.errorPosition <= text.size() + 1);
    FUZZ_CHECK(parsed.value == 0);
  }
  return 0;
}
