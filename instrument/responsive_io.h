// Keeps the window alive while an instrument call blocks (a connect, a 5 s timeout): each call
// runs on a helper thread while this thread lets the window repaint. Calls still happen one at a
// time and in order; the caller sees the same results as from the backend itself.
#pragma once

#include <memory>

#include "common/host.h"
#include "instrument/instrument_io.h"

namespace rv617 {

class ResponsiveIo final : public InstrumentIo {
  public:
    ResponsiveIo(std::unique_ptr<InstrumentIo> inner, Host& host);

    int open(const std::string& address) override;
    int set_timeout(int handle, int ms) override;
    int write(int handle, std::string_view data, bool end, std::size_t& written) override;
    int close(int handle) override;
    void cleanup() override;
    int last_error() override { return inner_->last_error(); }
    std::string error_text(int number) override { return inner_->error_text(number); }
    std::vector<std::string> take_notes() override { return inner_->take_notes(); }

  private:
    template <typename F>
    auto run(F&& call);

    std::unique_ptr<InstrumentIo> inner_;
    Host& host_;
};

}  // namespace rv617
