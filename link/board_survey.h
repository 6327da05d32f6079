// Every I2C adapter and every CH341A the machine has, each opened and its pager looked for, for
// "rv617t-cli detect": what answered, and in words why what did not.
#pragma once

#include <string>
#include <vector>

#include "common/clock.h"
#include "link/backend.h"

namespace rv617 {

struct BoardSeen {
    std::string board;   // "/dev/i2c-1 (i2c-tiny-usb ...)", "3-7 (serial X)"
    std::string result;  // "the pager answered", "no pager answered", or why it could not be used
};

struct BoardKindSurvey {
    std::vector<BoardSeen> boards;
    std::string problem;  // why none could be looked at, when none was
};

// The adapters i2c-dev serves (under options.system_root).
BoardKindSurvey survey_i2c_adapters(const LinkOptions& options, Clock& clock);
// The CH341As on USB (options.usb, or libusb), at options.khz.
BoardKindSurvey survey_ch341(const LinkOptions& options, Clock& clock);

}  // namespace rv617
