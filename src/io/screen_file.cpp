#include "io/screen_file.h"

#include "control/errors.h"
#include "control/text_file.h"
#include "io/serial.h"

namespace peltaris {

namespace {

TextFile ScreenFile;

}  // namespace

bool SendFile(uint8_t port, const ShortText& name) {
  OpenTextRead(ScreenFile, name);
  if (TakeIoError() != 0) return false;

  // Each line goes out whole, whatever its length, and then CR LF. Nothing
  // from a Ctrl-Z on is sent: art files carry a record of their own after it.
  static const ShortText kLineEnd = Text("\r\n");
  for (;;) {
    const bool atEnd = EndOfText(ScreenFile);
    CheckIo(CheckSite::kScreenFileEnd);
    if (atEnd) break;
    bool lineComplete = false;
    while (!lineComplete) {
      const ShortText part = ReadLinePart(ScreenFile, kShortTextCapacity, &lineComplete);
      CheckIo(CheckSite::kScreenFileLine);
      SendString(port, part);
    }
    SendString(port, kLineEnd);
  }
  CloseText(ScreenFile);
  CheckIo(CheckSite::kScreenFileClose);
  return true;
}

}  // namespace peltaris
