/*
 * Turns command-line options into an InstrumentIo. parse_instrument_option accepts
 * --instrument-trace= and --instrument=, whose value picks a simulation file ("sim:"), a POCSAG
 * signal file ("pocsag:") or an interface name, and each choice clears the other two, so the last
 * one given wins. make_instrument_io builds the chosen generator, or the interface named in the
 * configuration file, wraps a blocking interface in ResponsiveIo when a Host to yield to is given,
 * and wraps the result in InstrumentTrace last when a trace file is named.
 */
#include "instrument/instrument_backend.h"

#include "instrument/instrument_trace.h"
#include "instrument/linux_gpib_io.h"
#include "instrument/lxi_io.h"
#include "instrument/pocsag_generator.h"
#include "instrument/prologix_io.h"
#include "instrument/responsive_io.h"
#include "instrument/sim_generator.h"

namespace rv617 {

bool parse_instrument_option(std::string_view arg, InstrumentOptions& options) {
    constexpr std::string_view kInstrument = "--instrument=";
    constexpr std::string_view kTrace = "--instrument-trace=";
    constexpr std::string_view kSim = "sim:";
    constexpr std::string_view kPocsag = "pocsag:";
    // An empty file name after the prefix falls through and is not taken as a trace option.
    if (arg.substr(0, kTrace.size()) == kTrace && arg.size() > kTrace.size()) {
        options.trace_file = std::string(arg.substr(kTrace.size()));
        return true;
    }
    // False for any other argument and for a bare "--instrument=", leaving options unchanged.
    if (arg.substr(0, kInstrument.size()) != kInstrument || arg.size() == kInstrument.size())
        return false;
    const std::string_view value = arg.substr(kInstrument.size());
    if (value.substr(0, kSim.size()) == kSim) {
        // "sim:" with no file name is refused.
        if (value.size() == kSim.size()) return false;
        options.sim_file = std::string(value.substr(kSim.size()));
        options.name.clear();
        options.pocsag_file.clear();
    } else if (value.substr(0, kPocsag.size()) == kPocsag) {
        const std::string_view file = value.substr(kPocsag.size());
        // The file name must yield a signal format; the check comes before any field is cleared,
        // so a refused value changes nothing.
        if (!pocsag::signal_format_of(file)) return false;
        options.pocsag_file = std::string(file);
        options.name.clear();
        options.sim_file.clear();
    } else {
        // Any other value is an interface name for choose_interface.
        options.name = std::string(value);
        options.sim_file.clear();
        options.pocsag_file.clear();
    }
    return true;
}

std::unique_ptr<InstrumentIo> make_interface_io(const InterfaceConfig& c) {
    using K = InterfaceConfig::Kind;
    switch (c.kind) {
        case K::LinuxGpib:
            return std::make_unique<LinuxGpibIo>(c.board, c.library);
        case K::Vxi11:
            return std::make_unique<LxiIo>(c.host);
        case K::PrologixLan:
            return std::make_unique<PrologixIo>(PrologixIo::lan(c.host, c.port));
        case K::PrologixUsb:
            return std::make_unique<PrologixIo>(PrologixIo::usb(c.device));
        case K::Simulated:
            return std::make_unique<SimGenerator>(c.file);
        case K::Pocsag:
            return std::make_unique<PocsagGenerator>(c.file, c.sample_rate);
    }
    // Reached only for a Kind value outside the enumerators.
    return nullptr;
}

std::unique_ptr<InstrumentIo> make_instrument_io(const InstrumentOptions& options, Host* yield_to) {
    std::unique_ptr<InstrumentIo> io;
    // A simulation file takes precedence when both file options are set.
    if (!options.sim_file.empty()) {
        io = std::make_unique<SimGenerator>(options.sim_file);
    } else if (!options.pocsag_file.empty()) {
        io = std::make_unique<PocsagGenerator>(options.pocsag_file);
    } else {
        const std::string path =
            options.config_file.empty() ? default_instrument_config_path() : options.config_file;
        const InterfaceConfig config = choose_interface(path, options.name);
        io = make_interface_io(config);
        // The simulated and virtual generators answer at once; the others may block.
        if (yield_to && config.kind != InterfaceConfig::Kind::Simulated &&
            config.kind != InterfaceConfig::Kind::Pocsag)
            io = std::make_unique<ResponsiveIo>(std::move(io), *yield_to);
    }
    // The trace goes on last, so it sits outside any ResponsiveIo.
    if (!options.trace_file.empty())
        io = std::make_unique<InstrumentTrace>(std::move(io), options.trace_file);
    return io;
}

}  // namespace rv617
