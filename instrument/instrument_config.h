// The instrument configuration file: which backend serves a GPIB interface, like the interface
// table of a VISA or SICL installation. An INI file at $XDG_CONFIG_HOME/rv617t/instruments.ini
// (~/.config/rv617t/instruments.ini without it); one section per configured interface:
//
//   [gpib0]
//   backend = prologix-lan     ; linux-gpib, vxi11, prologix-lan, prologix-usb, sim, pocsag
//   host = 192.168.1.50
//
//   [sdr]
//   backend = pocsag           ; the virtual generator that renders pages into a signal file
//   file = /tmp/page.cs8       ; .wav, .cs8 or .cu8
//   sample-rate = 2000000      ; of an IQ file
//
// The section [gpib0] serves runs by default; --instrument=NAME picks another section.
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rv617 {

struct InterfaceConfig {
    enum class Kind { LinuxGpib, Vxi11, PrologixLan, PrologixUsb, Simulated, Pocsag };
    Kind kind = Kind::LinuxGpib;
    int board = 0;                         // linux-gpib: board index
    std::string library = "libgpib.so.0";  // linux-gpib: the library to load
    std::string host;                      // vxi11, prologix-lan: host name or address
    int port = 1234;                       // prologix-lan: TCP port
    std::string device;                    // prologix-usb: serial device
    std::string file;                      // sim: where the received lines go; pocsag: the signal
    int sample_rate = 2000000;             // pocsag: samples per second of an IQ file
};

// A file that cannot be used; the message names the file and, for a bad line, the line.
class InstrumentConfigError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

using InstrumentConfig = std::map<std::string, InterfaceConfig>;

// Reads the text of a configuration file; file_name goes into the messages. A ";" or "#" at the
// start of a line or after a space or tab begins a comment. Throws InstrumentConfigError for a
// malformed line, an unknown backend or key, a missing or bad value (input quoted in the message
// is cut after 60 characters).
InstrumentConfig parse_instrument_config(std::string_view text, const std::string& file_name);

// Where the file lives: $XDG_CONFIG_HOME/rv617t/instruments.ini, or
// $HOME/.config/rv617t/instruments.ini when XDG_CONFIG_HOME is unset or empty; empty when neither
// is set.
std::string instrument_config_path(const char* xdg_config_home, const char* home);
// The same from the environment.
std::string default_instrument_config_path();

// The interface a run uses: the section `name` (or "gpib0" when name is empty) of the file at
// path. With no file and no name: linux-gpib board 0. Throws InstrumentConfigError when the file
// cannot be read (a folder or a device in its place included) or parsed, or has no such section.
InterfaceConfig choose_interface(const std::string& path, const std::string& name);

}  // namespace rv617
