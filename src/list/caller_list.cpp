/*
 * Shows the recent callers from a file of fixed-size records. ShowCallerList sends the header
 * screen, or a clear-screen sequence when that file cannot be opened, and then the title bar.
 * After that it reads one record at a time into CurrentCaller and hands it to ShowCallerRow.
 * EntryNumber is both the number printed and the source of the screen row, so it must be 1 before
 * the first row; ShowCallerRow moves it on.
 */
#include "list/caller_list.h"

#include "control/errors.h"
#include "control/numbers.h"
#include "control/record_file.h"
#include "control/substrings.h"
#include "door/config.h"
#include "door/door_info.h"
#include "io/ansi.h"
#include "io/screen_file.h"
#include "io/serial.h"

namespace peltaris {

CallerRecord CurrentCaller;
uint8_t EntryNumber = 0;

namespace {

RecordFile CallerFile;

const char kCallerFileName[] = "Ondravek.CAL";
const char kHeaderScreenName[] = "ONDRavek.ANS";
const char kClearScreen[] = "\x1b[2J";
// 21 blanks, "Ondravek V1.3", a blank, a notice of 24, and 21 blanks.
const char kTitleBar[] =
    "\x1b[37;41m"
    "                     "
    "Ondravek V1.3 "
    "   Die letzten Anrufer  "
    "                     ";
// The 8 bytes are the colour sequence, which takes up no column, and the - 1 leaves out the
// closing NUL: 21 + 14 + 24 + 21 = 80.
static_assert(sizeof(kTitleBar) - 1 == 8 + 80, "the title bar fills one 80-column row");

bool AtEnd() {
  const bool atEnd = RecordFileAtEnd(CallerFile);
  CheckIo(CheckSite::kCallerEnd);
  return atEnd;
}

void ReadCaller() {
  uint8_t bytes[kCallerRecordSize] = {};
  ReadRecord(CallerFile, bytes);
  CheckIo(CheckSite::kCallerRead);
  CurrentCaller = DecodeCallerRecord(bytes);
}

void CloseCallerFile() {
  CloseRecordFile(CallerFile);
  CheckIo(CheckSite::kCallerClose);
}

// A number of two digits at least: "0" in front of 0 to 9.
ShortText TwoDigits(uint16_t value) {
  const ShortText digits = FormatInteger(value, 0, kShortTextCapacity);
  return value < 10 ? AppendText(Text("0"), digits) : digits;
}

ShortText SpeedText(const CallerRecord& caller) {
  if (caller.LocalLogon != 0) return Text("LOCAL");
  return FormatInteger(DoorInfo.BaudRate, 5, kShortTextCapacity);
}

ShortText DateText(const CallerRecord& caller) {
  const ShortText year = CopyText(FormatInteger(caller.CallYear, 0, kShortTextCapacity), 3, 2);
  ShortText text = AppendText(TwoDigits(caller.CallDay), Text("."));
  text = AppendText(text, TwoDigits(caller.CallMonth));
  text = AppendText(text, Text("."));
  return AppendText(text, year);
}

// Hour 9 and minute 5 give " 09:05". The leading blank parts the time from the date, because
// ShowCallerRow does not move the cursor between them.
ShortText TimeText(const CallerRecord& caller) {
  ShortText text = AppendText(Text(" "), TwoDigits(caller.CallHour));
  text = AppendText(text, Text(":"));
  return AppendText(text, TwoDigits(caller.CallMinute));
}

}  // namespace

// Each byte is replaced by exactly one, so the length stays the same; bytes from 128 up pass
// unchanged.
ShortText Printable(const ShortText& text) {
  ShortText safe = text;
  for (int i = 0; i < safe.length; ++i) {
    if (safe.bytes[i] < 32 || safe.bytes[i] == 127) safe.bytes[i] = '?';
  }
  return safe;
}

void ShowCallerRow(const CallerRecord& caller) {
  const uint8_t port = DoorInfo.ComPort;
  const ListConfigRecord& c = ListConfig;
  // With FirstRow 5, entry 1 lands on row 5 and entry 2 on row 6.
  const uint8_t row = static_cast<uint8_t>(c.FirstRow + EntryNumber - 1);

  MoveCursor(port, c.NumberColumn, row);
  SetColor(port, c.NumberFg, c.NumberBg);
  SendString(port, AppendText(FormatInteger(EntryNumber, 2, kShortTextCapacity), Text(".")));

  MoveCursor(port, c.NameColumn, row);
  SetColor(port, c.NameFg, c.NameBg);
  SendString(port, Printable(caller.CallerName));

  // The suffix has no column of its own: it follows directly after the name, wherever that ends.
  if (c.ShowSuffix == 1) {
    SetColor(port, c.SuffixFg, c.SuffixBg);
    ShortText suffix = AppendText(Text("("), FormatInteger(caller.SuffixNumber, 0, kShortTextCapacity));
    SendString(port, AppendText(suffix, Text(")")));
  }

  MoveCursor(port, c.CityColumn, row);
  SetColor(port, c.CityFg, c.CityBg);
  SendString(port, Printable(caller.CallerCity));

  MoveCursor(port, c.SpeedColumn, row);
  SetColor(port, c.SpeedFg, c.SpeedBg);
  SendString(port, SpeedText(caller));

  MoveCursor(port, c.DateColumn, row);
  SetColor(port, c.DateFg, c.DateBg);
  SendString(port, DateText(caller));

  SetColor(port, c.TimeFg, c.TimeBg);
  SendString(port, TimeText(caller));

  ++EntryNumber;
}

void ShowCallerList() {
  const uint8_t port = DoorInfo.ComPort;
  if (!SendFile(port, Text(kHeaderScreenName))) SendString(port, Text(kClearScreen));
  MoveCursor(port, 1, 1);
  SendString(port, Text(kTitleBar));
  // A failed console write of the screen so far must end the run, not pass
  // for a missing caller file at the open's test below.
  CheckIo(CheckSite::kListScreen);

  OpenRecordFile(CallerFile, Text(kCallerFileName), kCallerRecordSize);
  if (TakeIoError() != 0) return;
  EntryNumber = 1;

  // A file without records is closed first and then erased, and no rows are shown.
  if (AtEnd()) {
    CloseCallerFile();
    EraseFile(Text(kCallerFileName));
    CheckIo(CheckSite::kCallerDelete);
    return;
  }
  // The first record is read only to step over it. It may have been the only one, so the end is
  // tested again before the loop.
  if (ListConfig.ShowFirstRecord == 0) {
    ReadCaller();
    if (AtEnd()) {
      CloseCallerFile();
      return;
    }
  }
  // Each pass reads before it tests for the end, so it relies on the tests above having left at
  // least one record. With EntryCount 10 and 4 records, the fourth pass breaks out.
  for (int shown = 0; shown < ListConfig.EntryCount; ++shown) {
    ReadCaller();
    ShowCallerRow(CurrentCaller);
    if (AtEnd()) break;
  }
  CloseCallerFile();
}

}  // namespace peltaris
