// The door information file (DORINFOn.DEF layout) the board writes for the
// caller's line: the port, the line settings and the caller.
#pragma once

#include <cstdint>

#include "control/short_text.h"

namespace peltaris {

struct DoorInfoRecord {
  ShortText BbsName;
  ShortText SysopFirstName;
  ShortText SysopLastName;
  ShortText UserFirstName;
  ShortText UserLastName;
  ShortText UserCity;
  uint8_t ComPort = 0;
  uint8_t StopBits = 0;
  uint8_t DataBits = 0;
  uint8_t GraphicsMode = 0;
  uint8_t SecurityLevel = 0;
  int32_t BaudRate = 0;
  uint16_t MinutesLeft = 0;
  uint8_t Parity = 0;
  uint8_t GraphicsFlag = 0;
  uint8_t Line13Flag = 0;
};

extern DoorInfoRecord DoorInfo;

// Reads the file at path into DoorInfo. False when it cannot be opened or its
// fourth line holds no "COM".
bool ReadDoorInfo(const ShortText& path);

}  // namespace peltaris
