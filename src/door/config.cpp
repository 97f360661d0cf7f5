/*
 * Fills the global ListConfig from ONDRAVEK.CFG, taking values in the order of kConfigValues.
 * LoadConfig walks that table and lets ReadConfigValue find the next line that parses as a number;
 * once the file runs out, the remaining fields get their defaults. If the file cannot be opened,
 * the run goes on with the defaults alone.
 */
#include "door/config.h"

#include "control/errors.h"
#include "control/numbers.h"

namespace peltaris {

ListConfigRecord ListConfig;

using R = ListConfigRecord;

// The order of the entries is the file format: moving or removing one shifts the values of the
// fields after it.
const ConfigValue kConfigValues[kConfigValueCount] = {
    {&R::NumberColumn, 4, "NumberColumn"}, {&R::FirstRow, 5, "FirstRow"},
    {&R::NumberFg, 0, "NumberFg"},         {&R::NameFg, 0, "NameFg"},
    {&R::SuffixFg, 0, "SuffixFg"},         {&R::CityFg, 0, "CityFg"},
    {&R::SpeedFg, 0, "SpeedFg"},           {&R::DateFg, 0, "DateFg"},
    {&R::TimeFg, 0, "TimeFg"},             {&R::ExitFg, 7, "ExitFg"},
    {&R::NumberBg, 7, "NumberBg"},         {&R::NameBg, 7, "NameBg"},
    {&R::SuffixBg, 7, "SuffixBg"},         {&R::CityBg, 7, "CityBg"},
    {&R::SpeedBg, 7, "SpeedBg"},           {&R::DateBg, 7, "DateBg"},
    {&R::TimeBg, 7, "TimeBg"},             {&R::ExitBg, 0, "ExitBg"},
    {&R::NameColumn, 12, "NameColumn"},    {&R::CityColumn, 35, "CityColumn"},
    {&R::SpeedColumn, 57, "SpeedColumn"},  {&R::DateColumn, 65, "DateColumn"},
    {&R::EntryCount, 10, "EntryCount"},    {&R::WaitForKey, 0, "WaitForKey"},
    {&R::ReservedValue, 1, "ReservedValue"}, {&R::ShowSuffix, 0, "ShowSuffix"},
    {&R::ClearAtExit, 1, "ClearAtExit"},   {&R::ShowFirstRecord, 0, "ShowFirstRecord"},
};

namespace {

TextFile ConfigFile;

bool AtEnd(TextFile& file) {
  const bool atEnd = EndOfText(file);
  CheckIo(CheckSite::kConfigEnd);
  return atEnd;
}

}  // namespace

uint8_t ReadConfigValue(TextFile& file, uint8_t defaultValue) {
  for (;;) {
    if (AtEnd(file)) return defaultValue;
    const ShortText line = ReadLine(file, kShortTextCapacity);
    CheckIo(CheckSite::kConfigLine);
    const ParsedInteger number = ParseInteger(line);
    // A comment or other line without a number is passed over and uses up no field.
    const bool parsed = number.errorPosition == 0 && ByteAt(line, 1) != ';';
    if (parsed) return static_cast<uint8_t>(number.value);
    if (AtEnd(file)) return defaultValue;
  }
}

void LoadConfig() {
  OpenTextRead(ConfigFile, Text("ONDRAVEK.CFG"));
  const bool opened = TakeIoError() == 0;
  for (const ConfigValue& value : kConfigValues) {
    ListConfig.*value.field = opened ? ReadConfigValue(ConfigFile, value.defaultValue) : value.defaultValue;
  }
  // A failed open leaves the file closed, and CloseText would then raise error 103 for the CheckIo
  // below.
  if (!opened) return;
  CloseText(ConfigFile);
  CheckIo(CheckSite::kConfigClose);
}

}  // namespace peltaris
