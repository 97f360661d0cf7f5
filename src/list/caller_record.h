// One call as the companion program stores it in Ondravek.CAL: 530 bytes,
// numbers little-endian.
#pragma once

#include <cstdint>

#include "control/short_text.h"

namespace peltaris {

constexpr uint32_t kCallerRecordSize = 530;

struct CallerRecord {
  ShortText CallerName;  // offset 0: length byte and 255 bytes of room
  ShortText CallerCity;  // offset 256
  uint8_t SuffixNumber = 0;  // offset 512
  uint8_t LocalLogon = 0;    // offset 513; 514 to 517 are not used
  uint16_t CallDay = 0;      // offset 518
  uint16_t CallMonth = 0;    // offset 520
  uint16_t CallYear = 0;     // offset 522
  uint16_t CallHour = 0;     // offset 524
  uint16_t CallMinute = 0;   // offset 526; 528 and 529 are not used
};

CallerRecord DecodeCallerRecord(const uint8_t bytes[kCallerRecordSize]);

}  // namespace peltaris
