// The linux-gpib backend against a fake libgpib.so.0 built with the tests: loading, the calls
// and their arguments, and the failures an operator must be able to tell apart.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "instrument/linux_gpib_io.h"
#include "instrument/test_page_run.h"

namespace rv617::test {
namespace {

class LinuxGpibTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Held open for the test, so the fake keeps its state while the backend loads and
        // unloads it around every page.
        lib_ = dlopen(FAKE_LIBGPIB, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib_, nullptr) << dlerror();
        reset = reinterpret_cast<void (*)()>(dlsym(lib_, "fake_gpib_reset"));
        fail_ibdev = reinterpret_cast<void (*)(int)>(dlsym(lib_, "fake_gpib_fail_ibdev"));
        fail_write =
            reinterpret_cast<void (*)(int, int, bool)>(dlsym(lib_, "fake_gpib_fail_write"));
        log = reinterpret_cast<const char* (*)()>(dlsym(lib_, "fake_gpib_log"));
        reset();
    }
    void TearDown() override {
        if (lib_) dlclose(lib_);
    }

    PageTexts page{"462000000HZ", "1234567", "1200", "CAP2:1234567", "ALPH", "NORM"};
    void (*reset)() = nullptr;
    void (*fail_ibdev)(int) = nullptr;
    void (*fail_write)(int, int, bool) = nullptr;
    const char* (*log)() = nullptr;

  private:
    void* lib_ = nullptr;
};

TEST_F(LinuxGpibTest, SendsAPageThroughTheLibrary) {
    LinuxGpibIo io(0, FAKE_LIBGPIB);
    PageFailure failure;
    ASSERT_TRUE(send_page(io, "19", page, &failure)) << failure.text;
    const std::string calls = log();
    // Board 0, primary 19, no secondary, T10s, EOI on the last byte, no EOS; then the timeout
    // of 5000 ms (T10s), the lines, and the unit taken offline.
    EXPECT_EQ(calls.substr(0, calls.find("ibwrt")), "ibdev 0 19 0 13 1 0\nibtmo 0 13\n");
    EXPECT_NE(calls.find("ibwrt 0 FREQ:CW 462000000HZ\nibwrt 0 POW:AMPL"), std::string::npos);
    EXPECT_NE(calls.find("ibwrt 0 INIT:IMM\nibonl 0 0\n"), std::string::npos);
}

TEST_F(LinuxGpibTest, SecondaryAddressAndBoardFromConfiguration) {
    LinuxGpibIo io(1, FAKE_LIBGPIB);
    const int h = io.open("gpib0,5,2");
    ASSERT_NE(h, 0);
    EXPECT_EQ(std::string(log()), "ibdev 1 5 98 13 1 0\n");
    EXPECT_EQ(io.close(h), 0);
}

struct FailureCase {
    const char* name;
    int ibdev_error;  // -1: ibdev succeeds
    int write_error;  // iberr of the failing write, -1: writes succeed
    bool write_timeout;
    int number;
    const char* text;
};

class LinuxGpibFailure : public LinuxGpibTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LinuxGpibFailure, MapsLibraryErrors) {
    const FailureCase& c = GetParam();
    if (c.ibdev_error >= 0) fail_ibdev(c.ibdev_error);
    if (c.write_error >= 0) fail_write(3, c.write_error, c.write_timeout);
    LinuxGpibIo io(0, FAKE_LIBGPIB);
    PageFailure failure;
    EXPECT_FALSE(send_page(io, "19", page, &failure));
    EXPECT_EQ(failure.number, c.number);
    EXPECT_EQ(failure.text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, LinuxGpibFailure,
    ::testing::Values(
        FailureCase{"NoBoard", 7, -1, false, 2, "No GPIB board (ibdev, iberr 7)"},
        FailureCase{"DriverError", 0, -1, false, 2, "GPIB driver error (ibdev, iberr 0)"},
        FailureCase{"NoListener", -1, 2, false, 3, "No listener at the address (ibwrt, iberr 2)"},
        FailureCase{"WriteTimeout", -1, 6, true, 4, "Timeout (ibwrt, iberr 6)"},
        FailureCase{"BusError", -1, 14, false, 5, "GPIB bus error (ibwrt, iberr 14)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinuxGpibTest, MissingLibraryIsReportedAndNothingElseHappens) {
    LinuxGpibIo io(0, "/nonexistent/libgpib.so.0");
    PageFailure failure;
    EXPECT_FALSE(send_page(io, "19", page, &failure));
    EXPECT_EQ(failure.number, static_cast<int>(IoErrorCode::NoLibrary));
    EXPECT_EQ(failure.text, "linux-gpib not installed (/nonexistent/libgpib.so.0)");
}

TEST_F(LinuxGpibTest, LibraryWithoutTheFunctionsIsRefused) {
    LinuxGpibIo io(0, "libc.so.6");
    EXPECT_EQ(io.open("gpib0,19"), 0);
    EXPECT_EQ(io.last_error(), static_cast<int>(IoErrorCode::NoLibrary));
}

TEST_F(LinuxGpibTest, BadAddressIsRefusedBeforeLoading) {
    LinuxGpibIo io(0, FAKE_LIBGPIB);
    EXPECT_EQ(io.open("gpib0,31"), 0);
    EXPECT_EQ(io.last_error(), static_cast<int>(IoErrorCode::BadAddress));
    EXPECT_EQ(std::string(log()), "");
}

TEST(LinuxGpibTimeout, ShortestSettingThatIsLongEnough) {
    EXPECT_EQ(LinuxGpibIo::timeout_code(0), 0);
    EXPECT_EQ(LinuxGpibIo::timeout_code(1), 5);      // 1 ms
    EXPECT_EQ(LinuxGpibIo::timeout_code(3000), 12);  // 3 s
    EXPECT_EQ(LinuxGpibIo::timeout_code(5000), 13);  // 10 s
    EXPECT_EQ(LinuxGpibIo::timeout_code(2'000'000), 17);
}

}  // namespace
}  // namespace rv617::test
