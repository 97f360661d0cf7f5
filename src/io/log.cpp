#include "io/log.h"

#include "control/errors.h"
#include "control/numbers.h"
#include "io/platform.h"

namespace peltaris {

TextFile LogFile;

namespace {

constexpr uint16_t kFileNotFound = 2;

ShortText HeaderBar() {
  ShortText bar;
  for (int i = 0; i < 8; ++i) bar.bytes[bar.length++] = 0xAF;  // »
  for (int i = 0; i < 8; ++i) bar.bytes[bar.length++] = 0xAE;  // «
  return bar;
}

// The year in two digits: 80 to 99 for the years up to 1999, then the last
// two digits of the year, zero-filled, so that the stamp keeps its width.
void WriteYear(uint16_t year) {
  if (year < 2000) {
    WriteInteger(LogFile, year - 1900, 2);
    return;
  }
  WriteChar(LogFile, static_cast<uint8_t>('0' + year / 10 % 10), 0);
  WriteChar(LogFile, static_cast<uint8_t>('0' + year % 10), 0);
}

bool CreateLog(const ShortText& name) {
  CreateNewText(LogFile, name);
  return TakeIoError() == 0;
}

}  // namespace

bool OpenLog(const ShortText& name) {
  LogFile.lineAtOnce = true;
  OpenTextAppend(LogFile, name);
  uint16_t error = TakeIoError();
  if (error == 0) return true;
  if (error != kFileNotFound) return false;

  if (!CreateLog(name)) {
    // Another node may have created it a moment ago.
    OpenTextAppend(LogFile, name);
    return TakeIoError() == 0;
  }
  LogLine(Text("Logfile created."));
  LogLine(HeaderBar());
  return true;
}

void LogLine(const ShortText& text) {
  const DateTime now = Os().Now();
  WriteInteger(LogFile, now.day, 2);
  WriteChar(LogFile, '.', 0);
  WriteInteger(LogFile, now.month, 2);
  WriteChar(LogFile, '.', 0);
  WriteYear(now.year);
  WriteChar(LogFile, ' ', 0);
  WriteInteger(LogFile, now.hour, 2);
  WriteChar(LogFile, ':', 0);
  WriteInteger(LogFile, now.minute, 2);
  WriteChar(LogFile, '.', 0);
  WriteInteger(LogFile, now.second, 2);
  WriteText(LogFile, Text(" : "), 0);
  WriteText(LogFile, text, 0);
  EndLine(LogFile);
  CheckIo(CheckSite::kLogLine);
}

void CloseLog() {
  CloseText(LogFile);
  CheckIo(CheckSite::kLogClose);
}

ShortText ByteText(uint8_t value) { return FormatInteger(value, 0, kShortTextCapacity); }

}  // namespace peltaris
