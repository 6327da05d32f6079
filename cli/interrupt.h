// Ctrl-C (SIGINT) and SIGTERM while pagers are written: the first lets the pager being written
// finish its write and verify and then ends the run; the second ends the write at the next page,
// leaving that pager partly written. Counted while an Interrupts object lives, even where the
// program was started with the two signals blocked (they are let through meanwhile); outside it
// the signals do what they always do.
#pragma once

#include <csignal>

namespace rv617 {

class Interrupts {
  public:
    // several_boards: the messages speak of the pagers being written on several boards at once.
    explicit Interrupts(bool several_boards = false);
    ~Interrupts();
    Interrupts(const Interrupts&) = delete;
    Interrupts& operator=(const Interrupts&) = delete;

    // How many interrupts arrived since this object was made.
    int count() const;
    // Readable once an interrupt arrived: a wait can watch it beside its input.
    int wake_fd() const { return wake_[0]; }

  private:
    int wake_[2] = {-1, -1};
    struct sigaction old_int_ {};
    struct sigaction old_term_ {};
    sigset_t old_mask_ {};
};

}  // namespace rv617
