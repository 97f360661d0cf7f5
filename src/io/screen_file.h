// Screen files: prepared text (ANSI art) sent to both sides line by line.
#pragma once

#include <cstdint>

#include "control/short_text.h"

namespace peltaris {

// False, having sent nothing, when the file cannot be opened.
bool SendFile(uint8_t port, const ShortText& name);

}  // namespace peltaris
