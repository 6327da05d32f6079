#include "link/backend.h"

#include "link/bus_trace.h"
#include "link/direct_port_io.h"
#include "link/ppdev_port_io.h"

namespace rv617 {

LinkBackend make_port_io(const LinkOptions& options, Clock& clock,
                         const PagerMemory& factory_image) {
    LinkBackend backend;
    switch (options.backend) {
        case LinkOptions::Backend::Ppdev:
            backend.io = std::make_unique<PpdevPortIo>();
            break;
        case LinkOptions::Backend::Direct:
            backend.io = std::make_unique<DirectPortIo>();
            break;
        case LinkOptions::Backend::Simulated: {
            auto pager = std::make_unique<SimulatedPager>(clock, factory_image, options.sim_file);
            backend.pager = pager.get();
            backend.io = std::move(pager);
            break;
        }
    }
    if (!options.trace_file.empty()) {
        backend.io = std::make_unique<BusTrace>(std::move(backend.io), clock, options.trace_file);
    }
    return backend;
}

}  // namespace rv617
