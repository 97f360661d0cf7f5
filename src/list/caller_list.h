// The list screen: header screen, title bar and one row per recent caller.
#pragma once

#include <cstdint>

#include "list/caller_record.h"

namespace peltaris {

extern CallerRecord CurrentCaller;
extern uint8_t EntryNumber;

void ShowCallerList();
void ShowCallerRow(const CallerRecord& caller);

// What a caller typed, made safe to show: every control byte (below 32, and
// 127) becomes "?", so that no caller's text can drive a terminal.
ShortText Printable(const ShortText& text);

}  // namespace peltaris
