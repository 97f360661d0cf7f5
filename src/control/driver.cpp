/*
 * Carries a run from the command line to its exit code. RunDoor resets the shared records and has
 * StartDoor read the door information, open the log and prepare the port; then it loads the
 * settings, shows the list and closes down. ShowUsage and a check site that finds an error end the
 * program, so the steps after them can rely on what came before.
 */
#include "control/driver.h"

#include "control/console.h"
#include "control/errors.h"
#include "control/substrings.h"
#include "door/config.h"
#include "door/door_info.h"
#include "io/ansi.h"
#include "io/log.h"
#include "io/platform.h"
#include "io/serial.h"
#include "list/caller_list.h"

namespace peltaris {

bool LocalMode = false;

namespace {

const char kLogName[] = "Ondravek.LOG";

const char* const kUsageLines[] = {
    "Peltaris V1.3        Liste der letzten Anrufer",
    "",
    "Aufruf:  Peltaris.exe DOORINF%.DEF",
    "                      ^^^^^^^^^^^^",
    "                    Die Doorinfodatei f\x81r die",
    "                    Line, von der auch das",
    "                    Programm gestartet wurde.",
};

// A break still closes both consoles, through EndProgram.
void OnBreak() { EndProgram(255); }

}  // namespace

void ResetDoorState() {
  PendingIoError = 0;
  DoorInfo = DoorInfoRecord{};
  ListConfig = ListConfigRecord{};
  LocalMode = false;
  CurrentCaller = CallerRecord{};
  EntryNumber = 0;
  LogFile = TextFile{};
  AttachConsoleToScreen();
}

ShortText StartLine() {
  ShortText line = DoorInfo.UserFirstName;
  // Without a last name the blank is left out too, and the bracket follows the first name
  // directly.
  if (DoorInfo.UserLastName.length != 0) {
    line = AppendText(line, Text(" "));
    line = AppendText(line, DoorInfo.UserLastName);
  }
  line = AppendText(line, Text("("));
  line = AppendText(line, ByteText(DoorInfo.SecurityLevel));
  line = AppendText(line, Text(")"));
  return AppendText(line, Text("  startete Peltaris"));
}

void ShowUsage() {
  Os().ClearLocalScreen();
  for (const char* line : kUsageLines) {
    if (line[0] != '\0') WriteText(ConsoleOutput, Text(line), 0);
    EndLine(ConsoleOutput);
    CheckIo(CheckSite::kUsageLine);
  }
  EndProgram(0);
}

void StartDoor(int argumentCount, const char* const* arguments) {
  // ShowUsage does not return, so arguments[1] is read only when it was given.
  if (argumentCount < 2) ShowUsage();
  const ShortText path = Text(arguments[1]);
  // Comes before the log, so a refused file leaves the log unopened.
  if (!ReadDoorInfo(path)) ShowUsage();
  if (!OpenLog(Text(kLogName))) ShowUsage();
  // Port 0 means there is no caller line to set up. Only the switch to true happens here;
  // ResetDoorState has cleared the flag before.
  if (DoorInfo.ComPort == 0) LocalMode = true;
  if (!LocalMode) {
    InitPort(DoorInfo.ComPort, DoorInfo.BaudRate, DoorInfo.DataBits, DoorInfo.Parity,
             DoorInfo.StopBits);
  }
  LogLine(StartLine());
}

void RunDoor(int argumentCount, const char* const* arguments) {
  ResetDoorState();
  Os().StartRun(OnBreak);

  StartDoor(argumentCount, arguments);
  LoadConfig();
  CreateText(ConsoleOutput, ShortText{});
  CheckIo(CheckSite::kConsoleOpen);

  ShowCallerList();
  const uint8_t port = DoorInfo.ComPort;
  if (ListConfig.WaitForKey != 0) ReadKey(port);
  SetColor(port, ListConfig.ExitFg, ListConfig.ExitBg);
  if (ListConfig.ClearAtExit != 0) SendString(port, Text("\x1b[2J"));

  LogLine(Text(" User beendete das Programm (kein Fehler)"));
  LogLine(Text("------------------------------------------------"));
  // EndProgram closes only the two consoles, so the log has to be closed here.
  CloseLog();
  CloseText(ConsoleOutput);
  // Must come before EndProgram, which exits with its given code without looking at
  // PendingIoError.
  CheckIo(CheckSite::kConsoleClose);
  EndProgram(0);
}

}  // namespace peltaris
