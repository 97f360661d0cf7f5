// Finding, cutting, joining and storing texts.
#pragma once

#include <cstdint>

#include "control/short_text.h"

namespace peltaris {

// 1-based position of pattern in text; 0 when absent or pattern empty.
uint16_t FindText(const ShortText& pattern, const ShortText& text);

// Up to count bytes from the 1-based index on.
ShortText CopyText(const ShortText& text, int16_t index, int16_t count);

// a followed by b, cut to 255 bytes.
ShortText AppendText(const ShortText& a, const ShortText& b);

// The first capacity bytes of text.
ShortText StoreText(const ShortText& text, int capacity);

}  // namespace peltaris
