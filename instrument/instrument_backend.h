// Chooses the instrument backend for a test-page run: the one the configuration file gives the
// interface (or the one named on the command line), the simulated generator, the virtual
// generator that renders a signal file, optionally wrapped in the instrument trace.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/host.h"
#include "instrument/instrument_config.h"
#include "instrument/instrument_io.h"

namespace rv617 {

struct InstrumentOptions {
    std::string name;         // --instrument=NAME: the configured interface to use this run
    std::string sim_file;     // --instrument=sim:FILE: the simulated generator, lines go to FILE
    std::string pocsag_file;  // --instrument=pocsag:FILE: pages rendered into FILE (.wav/.cs8/.cu8)
    std::string trace_file;   // --instrument-trace=FILE: log every call into FILE
    std::string config_file;  // the configuration file; empty for the user's default location
};

// Takes one command-line argument if it is an instrument option ("--instrument=NAME",
// "--instrument=sim:FILE", "--instrument=pocsag:FILE", "--instrument-trace=FILE") and returns
// whether it was one. A pocsag FILE must end in .wav, .cs8 or .cu8.
bool parse_instrument_option(std::string_view arg, InstrumentOptions& options);

// The backend for one configured interface.
std::unique_ptr<InstrumentIo> make_interface_io(const InterfaceConfig& config);

// The backend the options and the configuration file give, with the trace when asked for.
// yield_to: when given, blocking backends keep calling its yield_once while they wait. Throws
// InstrumentConfigError or std::runtime_error with a message for the operator.
std::unique_ptr<InstrumentIo> make_instrument_io(const InstrumentOptions& options,
                                                 Host* yield_to = nullptr);

}  // namespace rv617
