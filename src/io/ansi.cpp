/*
 * Builds colour and cursor escape sequences byte by byte in a ShortText and hands each to
 * SendString whole.
 */
#include "io/ansi.h"

#include "control/substrings.h"
#include "io/serial.h"

namespace peltaris {

namespace {

constexpr uint8_t kEsc = 27;

void Add(ShortText& text, uint8_t byte) { text.bytes[text.length++] = byte; }

void Add(ShortText& text, const char* literal) {
  while (*literal != '\0') Add(text, static_cast<uint8_t>(*literal++));
}

}  // namespace

void SetColor(uint8_t port, uint8_t foreground, uint8_t background) {
  ShortText sequence;
  Add(sequence, kEsc);
  Add(sequence, "[0;");
  // The largest part comes off first. Foreground 51 gives blink (51 - 40 = 11), then bold (11 - 10
  // = 1), then colour 1; with background 4 the sequence is "[0;5;1;31;44m" after the escape byte.
  uint8_t colour = foreground;
  if (colour >= 40) {
    colour -= 40;
    Add(sequence, "5;");
  }
  if (colour >= 20) {
    colour -= 20;
    Add(sequence, "4;");
  }
  if (colour >= 10) {
    colour -= 10;
    Add(sequence, "1;");
  }
  Add(sequence, '3');
  Add(sequence, static_cast<uint8_t>(48 + colour));
  Add(sequence, ';');
  Add(sequence, '4');
  Add(sequence, static_cast<uint8_t>(48 + background));
  Add(sequence, 'm');
  SendString(port, sequence);
}

void MoveCursor(uint8_t port, uint8_t column, uint8_t row) {
  ShortText sequence;
  Add(sequence, kEsc);
  Add(sequence, '[');
  // The row goes first, unlike in the parameters: column 12, row 5 becomes "[5;12H".
  sequence = AppendText(sequence, ByteToDecimal(row));
  Add(sequence, ';');
  sequence = AppendText(sequence, ByteToDecimal(column));
  Add(sequence, 'H');
  SendString(port, sequence);
}

ShortText ByteToDecimal(uint8_t value) {
  ShortText text;
  const uint8_t hundreds = value / 100;
  const uint8_t tens = value / 10 % 10;
  if (hundreds != 0) Add(text, static_cast<uint8_t>('0' + hundreds));
  // A zero in the tens place is written only after a hundreds digit: 105 keeps it, 5 does not.
  if (hundreds != 0 || tens != 0) Add(text, static_cast<uint8_t>('0' + tens));
  Add(text, static_cast<uint8_t>('0' + value % 10));
  return text;
}

}  // namespace peltaris
