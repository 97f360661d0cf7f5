// The log: a time-stamped line at the start and at the end of every run.
#pragma once

#include <cstdint>

#include "control/short_text.h"
#include "control/text_file.h"

namespace peltaris {

extern TextFile LogFile;

// Opens the log for appending, or creates it with its two header lines when
// no file of that name exists. False when neither works; an existing log is
// never emptied.
bool OpenLog(const ShortText& name);
void LogLine(const ShortText& text);
void CloseLog();
ShortText ByteText(uint8_t value);

}  // namespace peltaris
