/*
 * Reads the caller's details into the global DoorInfo, with the place of a line in the file
 * deciding its meaning. ReadDoorInfo takes the lines strictly in order through NextLine, which
 * checks for errors after each read, so adding or dropping a call shifts the fields after it. When
 * it returns false for a missing "COM", the first three names are already stored.
 */
#include "door/door_info.h"

#include "control/errors.h"
#include "control/numbers.h"
#include "control/substrings.h"
#include "control/text_file.h"

namespace peltaris {

DoorInfoRecord DoorInfo;

namespace {

TextFile DoorInfoFile;

ShortText NextLine() {
  const ShortText line = ReadLine(DoorInfoFile, kShortTextCapacity);
  CheckIo(CheckSite::kDoorInfoLine);
  return line;
}

int32_t NumberOf(const ShortText& line) { return ParseInteger(line).value; }

bool Contains(const char* pattern, const ShortText& text) {
  return FindText(Text(pattern), text) != 0;
}

// "2400 BAUD,N,8,1": the speed before the first blank, the rest searched
// anywhere for the parity letter, the data bits and the stop bits.
void ReadSpeedLine(const ShortText& line) {
  // In "2400 BAUD,N,8,1" the blank is at 5, so the first 4 bytes are the speed. The rest starts at
  // the blank, which keeps the digits of the speed out of the searches for data and stop bits.
  const uint16_t blank = FindText(Text(" "), line);
  const ShortText digits = blank == 0 ? ShortText{} : CopyText(line, 1, static_cast<int16_t>(blank - 1));
  DoorInfo.BaudRate = NumberOf(digits);
  const ShortText rest = blank == 0 ? line : CopyText(line, static_cast<int16_t>(blank), kShortTextCapacity);

  if (Contains("N", rest)) DoorInfo.Parity = 'N';
  if (Contains("E", rest)) DoorInfo.Parity = 'E';
  if (Contains("O", rest)) DoorInfo.Parity = 'O';
  DoorInfo.DataBits = Contains("8", rest) ? 8 : 7;
  if (Contains("1", rest)) DoorInfo.StopBits = 1;
  if (Contains("2", rest)) DoorInfo.StopBits = 2;
}

}  // namespace

bool ReadDoorInfo(const ShortText& path) {
  OpenTextRead(DoorInfoFile, path);
  if (TakeIoError() != 0) return false;

  DoorInfo.BbsName = NextLine();
  DoorInfo.SysopFirstName = NextLine();
  DoorInfo.SysopLastName = NextLine();

  const ShortText portLine = NextLine();
  if (!Contains("COM", portLine)) {
    CloseText(DoorInfoFile);
    // The result is false already, so an error from closing is taken and dropped.
    TakeIoError();
    return false;
  }
  DoorInfo.ComPort = static_cast<uint8_t>(ParseInteger(CopyText(portLine, 4, 1)).value);

  ReadSpeedLine(NextLine());
  NextLine();  // line 6 is not used
  DoorInfo.UserFirstName = NextLine();
  DoorInfo.UserLastName = NextLine();
  DoorInfo.UserCity = NextLine();

  const ShortText graphicsLine = NextLine();
  DoorInfo.GraphicsMode = static_cast<uint8_t>(NumberOf(graphicsLine));
  // A first byte other than '1' or '0' leaves GraphicsFlag as it was.
  if (ByteAt(graphicsLine, 1) == '1') DoorInfo.GraphicsFlag = 1;
  if (ByteAt(graphicsLine, 1) == '0') DoorInfo.GraphicsFlag = 0;

  DoorInfo.SecurityLevel = static_cast<uint8_t>(NumberOf(NextLine()));
  DoorInfo.MinutesLeft = static_cast<uint16_t>(NumberOf(NextLine()));

  const bool atEnd = EndOfText(DoorInfoFile);
  CheckIo(CheckSite::kDoorInfoEnd);
  // The last line is optional, and without it the flag keeps its value. An empty line gives byte
  // 0, not the digit '0', and so sets the flag to 1.
  if (!atEnd) DoorInfo.Line13Flag = ByteAt(NextLine(), 1) == '0' ? 0 : 1;

  CloseText(DoorInfoFile);
  CheckIo(CheckSite::kDoorInfoClose);
  return true;
}

}  // namespace peltaris
