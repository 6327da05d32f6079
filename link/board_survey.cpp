/*
 * Lists every board of one kind for a detect report: each i2c-dev adapter under the system root,
 * or each CH341A on USB, is opened as a bus, searched for and probed for a pager at address 0.
 * Each board gets a one-sentence result, and problem says why none could be listed.
 */
#include "link/board_survey.h"

#include <memory>

#include "link/ch341_bus.h"
#include "link/i2c_bus.h"
#include "link/i2c_dev.h"
#include "link/libusb_system.h"

namespace rv617 {

namespace {

// Used when options.khz is zero or negative.
constexpr int kDefaultKhz = 100;

// The search's reason without the board's name in front, which the listing shows already.
std::string reason(const BoardSearch& search, const std::string& name) {
    // Strips the prefix only when the detail starts with exactly "NAME: "; e.g. name "CH341A 3-7"
    // and detail "CH341A 3-7: busy" leaves "busy".
    const std::string prefix = name + ": ";
    if (search.detail.compare(0, prefix.size(), prefix) == 0)
        return search.detail.substr(prefix.size());
    return search.detail;
}

std::string look(PagerBus& bus) {
    const BoardSearch search = bus.search();
    if (!search.found) return reason(search, bus.name());
    const bool answered = bus.answers(0);
    bus.release();
    return answered ? "the pager answered" : "no pager answered";
}

}  // namespace

BoardKindSurvey survey_i2c_adapters(const LinkOptions& options, Clock& clock) {
    BoardKindSurvey out;
    for (const I2cAdapterInfo& info : list_i2c_adapters(options.system_root, out.problem)) {
        I2cDevAdapter adapter(info.device, options.system_root);
        I2cBus bus(adapter, clock, "I2C adapter " + adapter.name());
        out.boards.push_back({adapter.name(), look(bus)});
    }
    return out;
}

BoardKindSurvey survey_ch341(const LinkOptions& options, Clock& clock) {
    BoardKindSurvey out;
    std::shared_ptr<UsbSystem> usb =
        options.usb ? options.usb : std::make_shared<LibusbSystem>(options.system_root);
    const std::vector<UsbDeviceInfo> devices = usb->list(kCh341Vendor, kCh341Product, out.problem);
    // A problem from list() is kept as it is; only an empty list with no problem becomes this
    // sentence.
    if (devices.empty() && out.problem.empty())
        out.problem = "No CH341A (USB 1a86:5512) is plugged in.";
    for (const UsbDeviceInfo& device : devices) {
        Ch341Bus bus(*usb, clock, std::to_string(device.bus) + "-" + std::to_string(device.address),
                     options.khz > 0 ? options.khz : kDefaultKhz);
        out.boards.push_back({ch341_label(device), look(bus)});
    }
    return out;
}

}  // namespace rv617
