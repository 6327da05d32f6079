// A stand-in for libgpib.so.0 with the few calls the program makes, for the tests of the
// linux-gpib backend: it records what it is asked and fails where a test tells it to.
#include <string>

namespace {

int status(int value);

constexpr int kError = 0x8000;
constexpr int kTimeout = 0x4000;
constexpr int kComplete = 0x0100;

struct State {
    std::string log;
    int ibdev_error = -1;   // iberr to fail ibdev with, -1 for none
    int write_fail_at = 0;  // the write (1-based) that fails, 0 for none
    int write_error = 0;
    bool write_timeout = false;
    int writes = 0;
    int next_ud = 0;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

extern "C" {
volatile int ibsta = 0;
volatile int iberr = 0;
}

namespace {
int status(int value) {
    ibsta = value;
    return value;
}
}  // namespace

extern "C" {

int ibdev(int board, int pad, int sad, int tmo, int eot, int eos) {
    state().log += "ibdev " + std::to_string(board) + " " + std::to_string(pad) + " " +
                   std::to_string(sad) + " " + std::to_string(tmo) + " " + std::to_string(eot) +
                   " " + std::to_string(eos) + "\n";
    if (state().ibdev_error >= 0) {
        iberr = state().ibdev_error;
        ibsta = kError;
        return -1;
    }
    ibsta = kComplete;
    return state().next_ud++;
}

int ibtmo(int ud, int tmo) {
    state().log += "ibtmo " + std::to_string(ud) + " " + std::to_string(tmo) + "\n";
    return status(kComplete);
}

int ibeot(int ud, int eot) {
    state().log += "ibeot " + std::to_string(ud) + " " + std::to_string(eot) + "\n";
    return status(kComplete);
}

int ibwrt(int ud, const void* data, long count) {
    state().log += "ibwrt " + std::to_string(ud) + " " +
                   std::string(static_cast<const char*>(data), static_cast<std::size_t>(count));
    if (++state().writes == state().write_fail_at) {
        iberr = state().write_error;
        return status(kError | (state().write_timeout ? kTimeout : 0));
    }
    return status(kComplete);
}

int ibonl(int ud, int online) {
    state().log += "ibonl " + std::to_string(ud) + " " + std::to_string(online) + "\n";
    return status(kComplete);
}

// Test controls.
void fake_gpib_reset() {
    state() = State{};
}
void fake_gpib_fail_ibdev(int error) {
    state().ibdev_error = error;
}
void fake_gpib_fail_write(int write_number, int error, bool timeout) {
    state().write_fail_at = write_number;
    state().write_error = error;
    state().write_timeout = timeout;
}
const char* fake_gpib_log() {
    return state().log.c_str();
}
}
