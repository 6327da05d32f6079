// The Prologix backends against stand-ins: a loopback TCP listener for GPIB-ETHERNET and a
// pseudo-terminal for GPIB-USB. They check the setup lines, the escaping and the data bytes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include "instrument/lxi_io.h"
#include "instrument/prologix_io.h"
#include "instrument/test_page_run.h"
#include "loopback_listener.h"

namespace rv617::test {
namespace {

// The one page every backend test sends; page_commands turns these texts into the lines the
// backends get, and expected_page_bytes builds from the same lines.
const PageTexts kPage{"462000000HZ", "1234567", "1200", "CAP2:1234567", "ALPH", "NORM"};

// What the controller must receive for one page to device 19.
std::string expected_page_bytes() {
    // Setup lines for device 19 with no secondary address. They open every connection, before any
    // data line.
    std::string s = "++mode 1\n++addr 19\n++auto 0\n++eoi 1\n++eos 3\n";
    for (const std::string& line : page_commands(kPage)) {
        // Each page_commands line ends in a newline, which is cut here so it can be added back
        // escaped: a line "X\n" becomes "X", ESC, LF, LF.
        s += line.substr(0, line.size() - 1);
        s += "\x1B\n\n";  // the line's own LF as data, escaped; then the terminator
    }
    return s;
}

TEST(PrologixLines, EscapesEveryByteTheControllerWouldTake) {
    // '+', CR, LF and ESC each get an ESC before them, ESC included. One unescaped LF ends the
    // line, and every other byte passes unchanged.
    EXPECT_EQ(PrologixIo::data_line("A+B\rC\x1B"
                                    "D\n"),
              "A\x1B+B\x1B\rC\x1B\x1B"
              "D\x1B\n\n");
    // Empty data still makes a line: just the terminator.
    EXPECT_EQ(PrologixIo::data_line(""), "\n");
    // The second argument appears on the ++addr line offset by 96, so secondary address 2 is sent
    // as 98.
    EXPECT_EQ(PrologixIo::setup_lines(5, 2), "++mode 1\n++addr 5 98\n++auto 0\n++eoi 1\n++eos 3\n");
}

TEST(PrologixLan, SendsOnePageOverTcp) {
    LoopbackListener listener(1);
    ASSERT_NE(listener.port(), 0);
    PrologixIo io = PrologixIo::lan("127.0.0.1", listener.port());
    PageFailure failure;
    ASSERT_TRUE(send_page(io, "19", kPage, &failure)) << failure.text;
    // received() holds one string per accepted connection, so one page gives one entry.
    const auto received = listener.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], expected_page_bytes());
}

TEST(PrologixLan, EachPageIsItsOwnConnection) {
    LoopbackListener listener(2);
    PrologixIo io = PrologixIo::lan("127.0.0.1", listener.port());
    // Each page opens its own connection with its own setup lines, so both entries equal one full
    // page.
    ASSERT_TRUE(send_page(io, "19", kPage));
    ASSERT_TRUE(send_page(io, "19", kPage));
    EXPECT_EQ(listener.received(), std::vector<std::string>(2, expected_page_bytes()));
}

TEST(PrologixLan, NobodyListeningIsNoInterface) {
    int port = 0;
    {
        LoopbackListener closed(0);  // a port that was free a moment ago
        port = closed.port();
    }
    // The listener is gone, so the connect is refused, and this is reported as NoInterface rather
    // than as a write error.
    PrologixIo io = PrologixIo::lan("127.0.0.1", port);
    PageFailure failure;
    EXPECT_FALSE(send_page(io, "19", kPage, &failure));
    EXPECT_EQ(failure.number, static_cast<int>(IoErrorCode::NoInterface));
    // rfind at position 0 is a prefix test: the text must start this way, followed by whatever
    // port was picked.
    EXPECT_EQ(failure.text.rfind("No Prologix at 127.0.0.1:", 0), 0u) << failure.text;
}

TEST(PrologixLan, EndOffSwitchesEoiForThatLineOnly) {
    LoopbackListener listener(1);
    PrologixIo io = PrologixIo::lan("127.0.0.1", listener.port());
    const int h = io.open("gpib0,3");
    ASSERT_NE(h, 0);
    std::size_t written = 0;
    // A write with end false is wrapped: ++eoi 0 goes before it and ++eoi 1 before the next line,
    // so only that line lacks EOI.
    EXPECT_EQ(io.write(h, "A", false, written), 0);
    EXPECT_EQ(io.write(h, "B", true, written), 0);
    EXPECT_EQ(io.close(h), 0);
    EXPECT_EQ(listener.received().at(0),
              "++mode 1\n++addr 3\n++auto 0\n++eoi 1\n++eos 3\n++eoi 0\nA\n++eoi 1\nB\n");
}

class PseudoTerminal : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[128] = {};
        int slave = -1;
        // Only the slave's name is kept; the backend opens that path itself as its serial device.
        ASSERT_EQ(openpty(&master_, &slave, name, nullptr, nullptr), 0);
        ::close(slave);
        device_ = name;
        // A non-blocking master lets drain() stop once nothing is waiting, instead of hanging in
        // read.
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    void TearDown() override { ::close(master_); }
    std::string drain() {
        std::string out;
        char buf[512];
        ssize_t n;
        while ((n = ::read(master_, buf, sizeof buf)) > 0)
            out.append(buf, static_cast<std::size_t>(n));
        return out;
    }
    int master_ = -1;
    std::string device_;
};

TEST_F(PseudoTerminal, UsbSendsTheSameBytesOverARawSerialLine) {
    PrologixIo io = PrologixIo::usb(device_);
    const int h = io.open("gpib0,19");
    ASSERT_NE(h, 0) << io.error_text(io.last_error());
    EXPECT_EQ(io.set_timeout(h, 5000), 0);
    for (const std::string& line : page_commands(kPage)) {
        std::size_t written = 0;
        // written counts the caller's bytes, not the setup lines or escapes that reach the wire.
        ASSERT_EQ(io.write(h, line, true, written), 0);
        EXPECT_EQ(written, line.size());
    }
    // Read before the close: a pseudo-terminal drops what is unread when its last user leaves.
    EXPECT_EQ(drain(), expected_page_bytes());
    EXPECT_EQ(io.close(h), 0);
}

TEST(PrologixUsb, MissingDeviceIsNoInterface) {
    // A path that cannot be opened makes open return 0, and the error text carries the system's
    // reason.
    PrologixIo io = PrologixIo::usb("/nonexistent/ttyUSB9");
    EXPECT_EQ(io.open("gpib0,19"), 0);
    EXPECT_EQ(io.last_error(), static_cast<int>(IoErrorCode::NoInterface));
    EXPECT_EQ(io.error_text(io.last_error()),
              "No Prologix at /nonexistent/ttyUSB9 (No such file or directory)");
}

TEST(PrologixUsb, FileThatIsNoSerialDeviceIsRefused) {
    // /dev/null opens but is not a terminal, so it is refused with a message of its own.
    PrologixIo io = PrologixIo::usb("/dev/null");
    EXPECT_EQ(io.open("gpib0,19"), 0);
    EXPECT_EQ(io.error_text(io.last_error()), "/dev/null is not a serial device");
}

// liblxi's raw-socket path: the same bytes, unchanged, over a plain TCP connection.
TEST(LxiRawSocket, SendsTheLinesUnchanged) {
    LoopbackListener listener(1);
    LxiIo io("127.0.0.1", LxiIo::Protocol::RawSocket, listener.port());
    PageFailure failure;
    ASSERT_TRUE(send_page(io, "19", kPage, &failure)) << failure.text;
    std::string expected;
    // The expected bytes are the command lines simply joined, with no ++ setup lines and no
    // escaping.
    for (const std::string& line : page_commands(kPage)) expected += line;
    EXPECT_EQ(listener.received().at(0), expected);
}

TEST(LxiRawSocket, WriteWithoutEndIsRefused) {
    LoopbackListener listener(1);
    LxiIo io("127.0.0.1", LxiIo::Protocol::RawSocket, listener.port());
    const int h = io.open("gpib0,19");
    ASSERT_NE(h, 0);
    std::size_t written = 0;
    // This backend rejects a write with end false as BadArgument instead of sending it.
    EXPECT_NE(io.write(h, "X", false, written), 0);
    EXPECT_EQ(io.last_error(), static_cast<int>(IoErrorCode::BadArgument));
    io.close(h);
}

}  // namespace
}  // namespace rv617::test
