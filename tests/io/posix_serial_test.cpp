// The serial line on real pseudo-terminals: what the door sets and sends
// arrives at the master, and a closed master ends a key wait.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "io/posix_platform.h"
#include "io/platform.h"
#include "io/serial.h"

namespace peltaris {
namespace {

// Gives each test a fresh pseudo-terminal pair. PELTARIS_COM1 names the slave, so port index 0
// opens it as the door's serial line, while the test plays the caller on the master. The test
// keeps its own slave descriptor to read the settings back.
class PtyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    setenv("PELTARIS_COM1", name, 1);
  }
  void TearDown() override {
    // The hang-up test closes the master itself and stores -1, so it must not be closed twice.
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
    unsetenv("PELTARIS_COM1");
  }
  // Collects output until count bytes are there. It waits at most two seconds for more and then
  // returns what it has, so lost bytes fail the comparison and do not hang the test.
  std::string ReadMaster(size_t count) {
    std::string bytes;
    while (bytes.size() < count) {
      pollfd waiter = {master, POLLIN, 0};
      if (poll(&waiter, 1, 2000) <= 0) break;
      char buffer[256];
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
  }
  termios SlaveSettings() {
    termios settings = {};
    // Settings belong to the terminal and not to a descriptor, so this sees what the door set
    // through its own.
    tcgetattr(slave, &settings);
    return settings;
  }

  int master = -1;
  int slave = -1;
  char name[256] = {};
};

// One line format as the door gives it, followed by the termios flags it must lead to.
struct LineCase {
  int32_t speed;
  uint8_t data, parity, stop;
  speed_t expectedSpeed;
  tcflag_t size;
  bool parityOn, odd, twoStops;
};

const LineCase kLineCases[] = {
    {2400, 8, 'N', 1, B2400, CS8, false, false, false},
    {19200, 7, 'E', 2, B19200, CS7, true, false, true},
    {38400, 8, 'O', 1, B38400, CS8, true, true, false},
    {1200, 6, 'N', 2, B1200, CS6, false, false, true},
    {9600, 5, 'E', 1, B9600, CS5, true, false, false},
};

// Any of these flags would change the byte stream: OPOST allows LF to become CR LF, ICRNL turns CR
// into LF, IXON swallows 0x11 and 0x13, and ISTRIP cuts the eighth bit.
void ExpectRaw(const termios& s) {
  EXPECT_EQ(s.c_oflag & OPOST, 0u) << "no output processing";
  EXPECT_EQ(s.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u) << "no line editing, echo or signals";
  EXPECT_EQ(s.c_iflag & (ICRNL | IXON | IXOFF | ISTRIP | INLCR | IGNCR), 0u) << "no byte eaten";
}

TEST(LineSettings, FollowTheLineParameterByte) {
  for (const LineCase& c : kLineCases) {
    termios s = {};
    // Parity, stop bits and text processing start switched on, so the test fails if they are
    // merely left alone. CLOCAL and CRTSCTS are set to show that they survive.
    s.c_cflag = CS8 | PARENB | PARODD | CSTOPB | CLOCAL | CRTSCTS;
    s.c_iflag = ICRNL | IXON;
    s.c_oflag = OPOST | ONLCR;
    s.c_lflag = ICANON | ECHO | ISIG;
    // The last argument says whether to keep the port's present speed; false sets it from the
    // parameter byte.
    MakeLineSettings(s, LineParameters(c.speed, c.data, c.parity, c.stop), false);
    EXPECT_EQ(cfgetospeed(&s), c.expectedSpeed) << c.speed;
    EXPECT_EQ(cfgetispeed(&s), c.expectedSpeed) << c.speed;
    EXPECT_EQ(s.c_cflag & CSIZE, c.size) << c.speed;
    EXPECT_EQ((s.c_cflag & PARENB) != 0, c.parityOn) << c.speed;
    EXPECT_EQ((s.c_cflag & PARODD) != 0, c.odd) << c.speed;
    EXPECT_EQ((s.c_cflag & CSTOPB) != 0, c.twoStops) << c.speed;
    EXPECT_EQ(s.c_cflag & (CLOCAL | CRTSCTS), static_cast<tcflag_t>(CLOCAL | CRTSCTS)) << "modem flags stay";
    ExpectRaw(s);
  }
}

// A pseudo-terminal takes the speed, stop bits and raw mode; Linux keeps
// every pty at 8 bits without parity whatever it is told.
TEST_F(PtyTest, APtyTakesTheSpeedAndRawMode) {
  for (const LineCase& c : kLineCases) {
    PosixPlatform posix;
    posix.SerialInit(0, LineParameters(c.speed, c.data, c.parity, c.stop), !SpeedHasCode(c.speed));
    const termios s = SlaveSettings();
    EXPECT_EQ(cfgetospeed(&s), c.expectedSpeed) << c.speed;
    EXPECT_EQ((s.c_cflag & CSTOPB) != 0, c.twoStops) << c.speed;
    ExpectRaw(s);
  }
}

TEST_F(PtyTest, ASpeedOutsideTheTableKeepsThePortsSpeedAndModemFlagsStay) {
  termios s = SlaveSettings();
  // 57600 has no code in the parameter byte. The port is put at a different speed beforehand, so
  // that keeping it can be told from setting it.
  cfsetospeed(&s, B115200);
  cfsetispeed(&s, B115200);
  s.c_cflag |= CLOCAL | HUPCL;
  tcsetattr(slave, TCSANOW, &s);
  PosixPlatform posix;
  posix.SerialInit(0, LineParameters(57600, 8, 'N', 1), !SpeedHasCode(57600));
  s = SlaveSettings();
  EXPECT_EQ(cfgetospeed(&s), static_cast<speed_t>(B115200));
  EXPECT_EQ(s.c_cflag & (CLOCAL | HUPCL), static_cast<tcflag_t>(CLOCAL | HUPCL));
  EXPECT_EQ(s.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
}

TEST_F(PtyTest, BytesGoOutUnchangedAndKeysComeIn) {
  PosixPlatform posix;
  posix.SerialInit(0, LineParameters(2400, 8, 'N', 1), false);
  // With output processing on, the LF here would reach the master as CR LF.
  const std::string bytes("a\nb\r\x11\x13\x1b[0m\xff\x00", 11);
  for (char byte : bytes) posix.SerialSend(0, static_cast<uint8_t>(byte));
  EXPECT_EQ(ReadMaster(bytes.size()), bytes);

  EXPECT_FALSE(posix.SerialDataReady(0));
  ASSERT_EQ(write(master, "\x03k", 2), 2);
  // Gives the bytes time to cross the pseudo-terminal, because SerialDataReady answers at once and
  // does not wait for them.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(posix.SerialDataReady(0));
  EXPECT_EQ(posix.SerialReceive(0), 3) << "Ctrl-C from the caller is a byte, not a signal";
  EXPECT_EQ(posix.SerialReceive(0), 'k');
}

// ReadKey of a remote run on a real pty, with the keyboard either still open
// and silent or at its end: closing the master (the caller hangs up) ends the
// wait within moments, having slept, not spun.
TEST_F(PtyTest, AHangUpEndsTheKeyWait) {
  for (bool keyboardOpen : {true, false}) {
    int keyboard[2];
    ASSERT_EQ(pipe(keyboard), 0);
    // With its writing end closed, the pipe is at end of file and always counts as readable. A
    // wait that kept watching it would return at once each time and spin.
    if (!keyboardOpen) close(keyboard[1]);
    const int savedInput = dup(0);
    dup2(keyboard[0], 0);

    PosixPlatform posix;
    SetPlatform(&posix);
    // InitPort and ReadKey count ports from 1 and the platform from 0, so port 1 is the index 0
    // used further down.
    InitPort(1, 2400, 8, 'N', 1);
    // ReadKey blocks this thread, so the hang-up has to come from another one. It is joined before
    // master is used again.
    std::thread hangUp([this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      close(master);
      master = -1;
    });
    rusage before, after;
    getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    const uint8_t key = ReadKey(1);
    const auto waited = std::chrono::steady_clock::now() - start;
    getrusage(RUSAGE_SELF, &after);
    hangUp.join();
    SendString(1, ShortText{});
    posix.SerialSend(0, 'x');  // a hung-up line swallows bytes, no error, no signal
    // The platform is local to this round and must be unregistered before it goes out of scope.
    SetPlatform(nullptr);

    dup2(savedInput, 0);
    close(savedInput);
    close(keyboard[0]);
    if (keyboardOpen) close(keyboard[1]);

    EXPECT_EQ(key, 0);
    // The thread starts before the clock does, so the measured wait can fall a little short of its
    // 300 milliseconds.
    EXPECT_GE(waited, std::chrono::milliseconds(250)) << "the wait lasted until the hang-up";
    EXPECT_LT(waited, std::chrono::seconds(1));
    // User and system time of the process in microseconds. The microsecond differences may be
    // negative, which the differences in seconds make up for.
    const long cpuMicros = (after.ru_utime.tv_sec - before.ru_utime.tv_sec) * 1000000L +
                           (after.ru_utime.tv_usec - before.ru_utime.tv_usec) +
                           (after.ru_stime.tv_sec - before.ru_stime.tv_sec) * 1000000L +
                           (after.ru_stime.tv_usec - before.ru_stime.tv_usec);
    EXPECT_LT(cpuMicros, 50000) << "the wait sleeps instead of spinning";

    // A fresh pty for the second round.
    if (slave >= 0) close(slave);
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    setenv("PELTARIS_COM1", name, 1);
  }
}

TEST_F(PtyTest, AKeyFromTheCallerEndsTheWait) {
  PosixPlatform posix;
  SetPlatform(&posix);
  InitPort(1, 2400, 8, 'N', 1);
  // Written after InitPort, because a terminal still in line mode would hold back a single key
  // until a line end came. The key is then already waiting when ReadKey starts.
  ASSERT_EQ(write(master, "q", 1), 1);
  EXPECT_EQ(ReadKey(1), 'q');
  SetPlatform(nullptr);
}

// Index 2 belongs to PELTARIS_COM3 and, without that variable, to /dev/ttyS2. "fd:" with a number
// names an open descriptor, "none" means no port, and other text is a device path. A malformed
// "fd:x" gives no port; it is not tried as a path.
TEST(PortTarget, FollowsTheEnvironment) {
  unsetenv("PELTARIS_COM3");
  EXPECT_STREQ(PortTargetFor(2).path, "/dev/ttyS2");
  setenv("PELTARIS_COM3", "fd:7", 1);
  EXPECT_EQ(PortTargetFor(2).kind, PortTarget::kDescriptor);
  EXPECT_EQ(PortTargetFor(2).descriptor, 7);
  setenv("PELTARIS_COM3", "none", 1);
  EXPECT_EQ(PortTargetFor(2).kind, PortTarget::kNone);
  setenv("PELTARIS_COM3", "fd:x", 1);
  EXPECT_EQ(PortTargetFor(2).kind, PortTarget::kNone);
  setenv("PELTARIS_COM3", "/dev/ttyUSB0", 1);
  EXPECT_STREQ(PortTargetFor(2).path, "/dev/ttyUSB0");
  unsetenv("PELTARIS_COM3");
}

TEST(MissingPort, TakesNoBytesAndGivesNone) {
  // The device does not exist, so the open in SerialInit fails. The door must carry on regardless:
  // sending has no effect, and no key is ever reported as ready.
  setenv("PELTARIS_COM1", "/nonexistent/tty", 1);
  PosixPlatform posix;
  posix.SerialInit(0, 0xA3, false);
  posix.SerialSend(0, 'x');
  EXPECT_FALSE(posix.SerialDataReady(0));
  unsetenv("PELTARIS_COM1");
}

}  // namespace
}  // namespace peltaris
