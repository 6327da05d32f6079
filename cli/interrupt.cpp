#include "cli/interrupt.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace rv617 {
namespace {

// Lock-free atomics: safe in the handler, and read by the threads of several boards at once.
std::atomic<int> received{0};
std::atomic<int> wake_write{-1};
std::atomic<bool> several{false};  // pagers are written on several boards at once
static_assert(std::atomic<int>::is_always_lock_free);

// Only what is safe in a signal handler: a counter and write(2).
void on_signal(int) {
    const int count = ++received;
    const char* text =
        count > 1 ? "\nStopping at the next page\n"
        : several ? "\nStopping after the pagers being written (again: stop at once, leaving "
                    "them partly written)\n"
                  : "\nStopping after the pager being written (again: stop at once, leaving it "
                    "partly written)\n";
    ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    if (const int fd = wake_write; fd >= 0) ignored = ::write(fd, "!", 1);
    (void)ignored;
}

}  // namespace

Interrupts::Interrupts(bool several_boards) {
    received = 0;
    several = several_boards;
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) == 0) wake_write = wake_[1];
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART: a message half-way to the terminal, or a transfer on the bus, that the signal
    // comes in the middle of carries on (without it the error stream would fail with EINTR and
    // lose every later line). A wait for the operator's Enter ends through the wake pipe.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &old_int_);
    sigaction(SIGTERM, &action, &old_term_);
    // A parent may have started us with these signals blocked: Ctrl-C must still reach a write.
    // The threads of several boards start after this and take the same mask.
    sigset_t both;
    sigemptyset(&both);
    sigaddset(&both, SIGINT);
    sigaddset(&both, SIGTERM);
    pthread_sigmask(SIG_UNBLOCK, &both, &old_mask_);
}

Interrupts::~Interrupts() {
    pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGTERM, &old_term_, nullptr);
    wake_write = -1;
    for (int fd : wake_)
        if (fd >= 0) ::close(fd);
}

int Interrupts::count() const {
    return received;
}

}  // namespace rv617
