// The door's configuration: 28 numbers that set the list's layout and
// colours and the end of the run, read from ONDRAVEK.CFG or built in.
#pragma once

#include <cstdint>

#include "control/text_file.h"

namespace peltaris {

struct ListConfigRecord {
  uint8_t NumberColumn, FirstRow, NameColumn, CityColumn, SpeedColumn, DateColumn;
  uint8_t NumberFg, NameFg, SuffixFg, CityFg, SpeedFg, DateFg, TimeFg;
  uint8_t NumberBg, NameBg, SuffixBg, CityBg, SpeedBg, DateBg, TimeBg;
  uint8_t ReservedValue, ShowSuffix, ClearAtExit, ExitFg, ExitBg, EntryCount, WaitForKey,
      ShowFirstRecord;
};

extern ListConfigRecord ListConfig;

// One value of the file, in file order: its field and its default.
struct ConfigValue {
  uint8_t ListConfigRecord::*field;
  uint8_t defaultValue;
  const char* name;
};

constexpr int kConfigValueCount = 28;
extern const ConfigValue kConfigValues[kConfigValueCount];

void LoadConfig();
// The next value line's value, or the default when no value line is left.
uint8_t ReadConfigValue(TextFile& file, uint8_t defaultValue);

}  // namespace peltaris
