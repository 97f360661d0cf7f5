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

void WriteHeader() {
  LogLine(Text("Logfile created."));
  LogLine(HeaderBar());
}

bool AppendToLog(const ShortText& name) {
  OpenTextAppend(LogFile, name);
  return TakeIoError() == 0;
}

// A new log is written whole, header and all, before it gets its name, so
// that a run starting at the same moment on another node finds either no
// log or one that begins with its header. Where the file system cannot do
// that, the log is created under its name at once.
bool CreateLog(const ShortText& name) {
  CreateUnnamedText(LogFile, name);
  if (TakeIoError() == 0) {
    WriteHeader();
    NameText(LogFile, name);
    const uint16_t error = TakeIoError();
    if (error == 0) return true;
    CloseText(LogFile);
    TakeIoError();
    if (error == kFileExists) return AppendToLog(name);  // another node was first
  }
  CreateNewText(LogFile, name);
  if (TakeIoError() != 0) return AppendToLog(name);  // another node, a moment ago
  WriteHeader();
  return true;
}

}  // namespace

bool OpenLog(const ShortText& name) {
  LogFile.lineAtOnce = true;
  OpenTextAppend(LogFile, name);
  const uint16_t error = TakeIoError();
  if (error == 0) return true;
  // Only a missing log is created: an existing one is never emptied.
  if (error != kFileNotFound) return false;
  return CreateLog(name);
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
