// The real i2c-dev code (open, I2C_FUNCS, I2C_RDWR, the sysfs names) against an emulated
// /dev/i2c-1 from umockdev, whose ioctl handler answers as the simulated adapter with the
// simulated pager on it; and the discovery of a CH341A through libusb on an emulated USB device.
// Runs under umockdev-wrapper, which routes /dev, /sys and ioctls into the test bed.
#include <gtest/gtest.h>
#include <linux/i2c-dev.h>
#include <linux/i2c.h>
#include <umockdev.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "cli/cli.h"
#include "link/board.h"
#include "link/board_survey.h"
#include "link/i2c_dev.h"
#include "link/libusb_system.h"
#include "link/sim_i2c_adapter.h"

namespace rv617 {
namespace {

// --- The ioctl handler: I2C_FUNCS and I2C_RDWR answered by a simulated adapter -----------------

SimI2cAdapter* g_adapter = nullptr;  // the adapter the handler answers with (set by the fixture)

// The GObject instance of the ioctl handler. It adds no fields, and its parent must be its first
// member so that G_DEFINE_TYPE can derive it from UMockdevIoctlBase.
struct I2cHandler {
    UMockdevIoctlBase parent;
};
struct I2cHandlerClass {
    UMockdevIoctlBaseClass parent;
};

// umockdev calls this for each ioctl on the attached node, and TRUE means the call was answered
// and completed here. For I2C_FUNCS the adapter's functionality bits are written into the caller's
// unsigned long with result 0. I2C_RDWR becomes a list of I2cMessages for g_adapter. Every other
// request goes back as not handled.
gboolean handle_ioctl(UMockdevIoctlBase*, UMockdevIoctlClient* client) {
    const unsigned long request = umockdev_ioctl_client_get_request(client);
    UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
    GError* error = nullptr;
    if (request == I2C_FUNCS) {
        UMockdevIoctlData* d = umockdev_ioctl_data_resolve(arg, 0, sizeof(unsigned long), &error);
        const unsigned long functions = g_adapter->functionality();
        std::memcpy(d->data, &functions, sizeof functions);
        umockdev_ioctl_client_complete(client, 0, 0);
        return TRUE;
    }
    if (request != I2C_RDWR) return FALSE;
    // The message array and each message's bytes sit behind pointers of the client's: each is
    // fetched on its own.
    UMockdevIoctlData* d = umockdev_ioctl_data_resolve(arg, 0, sizeof(i2c_rdwr_ioctl_data), &error);
    const auto* rdwr = reinterpret_cast<const i2c_rdwr_ioctl_data*>(d->data);
    // The count comes from the client's struct, so the array fetched next is nmsgs entries long:
    // for two messages, 2 * sizeof(i2c_msg) bytes from the offset of msgs.
    const unsigned n = rdwr->nmsgs;
    UMockdevIoctlData* msgs = umockdev_ioctl_data_resolve(d, offsetof(i2c_rdwr_ioctl_data, msgs),
                                                          n * sizeof(i2c_msg), &error);
    std::vector<I2cMessage> messages;
    // The span points here when a message carries no bytes and nothing was fetched for it; with a
    // length of zero, no byte of it is read or written.
    std::uint8_t nothing = 0;
    for (unsigned i = 0; i < n; ++i) {
        // Copied by value for addr, flags and len only. Its buf holds an address in the client's
        // memory, so the bytes are resolved from that field's place in the fetched array instead
        // of being used through it.
        const i2c_msg m = reinterpret_cast<const i2c_msg*>(msgs->data)[i];
        UMockdevIoctlData* buf = umockdev_ioctl_data_resolve(
            msgs, i * sizeof(i2c_msg) + offsetof(i2c_msg, buf), m.len, &error);
        std::uint8_t* bytes = buf ? buf->data : &nothing;  // nothing to fetch for no bytes
        // I2C_M_RD marks a read, whose bytes the adapter fills into the fetched buffer; any other
        // message is a write taken from that buffer.
        messages.push_back({m.addr, (m.flags & I2C_M_RD) != 0, {bytes, m.len}});
    }
    const int err = g_adapter->transfer(messages);
    // As the kernel's I2C_RDWR answers: the number of messages on success, else -1 with the
    // adapter's error as errno, which the i2c-dev code then sees.
    umockdev_ioctl_client_complete(client, err == 0 ? static_cast<long>(n) : -1, err);
    return TRUE;
}

// Registers the handler as a subclass of UMockdevIoctlBase, which gives i2c_handler_get_type and
// calls the two init functions below.
G_DEFINE_TYPE(I2cHandler, i2c_handler, UMOCKDEV_TYPE_IOCTL_BASE)

void i2c_handler_class_init(I2cHandlerClass* klass) {
    // Every handler instance answers through handle_ioctl from this class slot. It keeps no state
    // of its own: the adapter to answer with is the global g_adapter.
    reinterpret_cast<UMockdevIoctlBaseClass*>(klass)->handle_ioctl = handle_ioctl;
}
void i2c_handler_init(I2cHandler*) {}

// A test bed with /dev/i2c-1 (an i2c-tiny-usb adapter) and a CH341A on USB bus 3, address 9.
class Emulated : public ::testing::Test {
  protected:
    // The LD_PRELOAD check stops the test at once outside umockdev-wrapper, where /dev and /sys
    // would be the real machine's.
    void SetUp() override {
        const char* preload = std::getenv("LD_PRELOAD");
        ASSERT_TRUE(preload && std::strstr(preload, "umockdev")) << "run under umockdev-wrapper";
        bed = umockdev_testbed_new();
        GError* error = nullptr;
        // One i2c-dev node in sysfs form: P is the device path, N the node, E its properties and A
        // its attributes. The name attribute is what the adapter list and the board's name report.
        ASSERT_TRUE(umockdev_testbed_add_from_string(
            bed,
            "P: /devices/pci0000:00/usb1/1-1/1-1:1.0/i2c-1/i2c-dev/i2c-1\n"
            "N: i2c-1\n"
            "E: SUBSYSTEM=i2c-dev\n"
            "E: DEVNAME=/dev/i2c-1\n"
            "A: name=i2c-tiny-usb at bus 001 device 005\n"
            "A: dev=89:1\n",
            &error))
            << error->message;
        // Attaching routes every ioctl on /dev/i2c-1 to handle_ioctl.
        handler = static_cast<UMockdevIoctlBase*>(g_object_new(i2c_handler_get_type(), nullptr));
        ASSERT_TRUE(umockdev_testbed_attach_ioctl(bed, "/dev/i2c-1", handler, &error))
            << error->message;
        // The refused() count asserted in WriteReadAndVerifyThroughTheKernelInterface depends on
        // this limit.
        adapter.limits.max_message = 64;  // an adapter shorter than a verify's read
        g_adapter = &adapter;
    }
    // The global is cleared before the objects are released. The null checks cover a SetUp that
    // stopped at one of its ASSERTs before making them.
    void TearDown() override {
        g_adapter = nullptr;
        if (handler) g_object_unref(handler);
        if (bed) g_object_unref(bed);
    }
    // Adds a USB device at bus 3, address 9, with vendor 1a86, product 5512 and serial PAGER-A.
    // Its descriptor bytes are given as the binary descriptors attribute, which libusb's discovery
    // reads from sysfs.
    void add_ch341() {
        static const std::uint8_t descriptors[] = {
            18,   1, 0x10, 0x01, 0xff, 0,  0, 32,   0x86, 0x1a, 0x12, 0x55, 0x04, 0x03, 0,
            2,    0, 1,    9,    2,    39, 0, 1,    1,    0,    0x80, 0x30, 9,    4,    0,
            0,    3, 0xff, 1,    2,    0,  7, 5,    0x82, 2,    32,   0,    0,    7,    5,
            0x02, 2, 32,   0,    0,    7,  5, 0x81, 3,    8,    0,    1};
        // The attribute name and value pairs end at the first nullptr and the property pairs at
        // the second. The returned sysfs path is freed once the descriptors are set on it.
        gchar* path = umockdev_testbed_add_device(
            bed, "usb", "3-2", nullptr, "idVendor", "1a86", "idProduct", "5512", "busnum", "3",
            "devnum", "9", "serial", "PAGER-A", "speed", "12", nullptr, "DEVTYPE", "usb_device",
            "DEVNAME", "/dev/bus/usb/003/009", "BUSNUM", "003", "DEVNUM", "009", nullptr);
        umockdev_testbed_set_attribute_binary(
            bed, path, "descriptors", const_cast<std::uint8_t*>(descriptors), sizeof descriptors);
        g_free(path);
    }

    UMockdevTestbed* bed = nullptr;
    UMockdevIoctlBase* handler = nullptr;
    // Declared before pager and adapter, which keep references to it. Members are built in
    // declaration order, so moving this below them would hand out references to an object not yet
    // built.
    SimClock clock;
    RecordingHost host;
    // The memory that the adapter's transfers reach; the tests set its faults and compare its
    // memory.
    SimulatedPager pager{clock, {}};
    SimI2cAdapter adapter{pager, clock, 400, "simulated"};
};

LinkOptions i2c_board() {
    LinkOptions o;
    o.board = LinkOptions::Board::I2cDev;
    o.i2c_device = "/dev/i2c-1";
    return o;
}

// Byte i is (i * 29 + seed) mod 256. For seed 3, bytes 0, 1 and 9 are 3, 32 and 8. Neighbouring
// bytes differ by 29 mod 256, so they are never equal.
PagerMemory pattern(int seed) {
    PagerMemory m{};
    for (std::size_t i = 0; i < m.size(); ++i)
        m[i] = static_cast<std::uint8_t>(i * 29 + static_cast<std::size_t>(seed));
    return m;
}

TEST_F(Emulated, TheAdapterIsListedWithItsName) {
    std::string problem;
    // Reads the emulated sysfs. When no adapter is found, problem holds the reason and is printed
    // with the failure.
    const std::vector<I2cAdapterInfo> adapters = list_i2c_adapters("", problem);
    ASSERT_EQ(adapters.size(), 1u) << problem;
    EXPECT_EQ(adapters[0].device, "/dev/i2c-1");
    EXPECT_EQ(adapters[0].name, "i2c-tiny-usb at bus 001 device 005");
}

TEST_F(Emulated, WriteReadAndVerifyThroughTheKernelInterface) {
    Board board(i2c_board(), clock, host, {});
    // The board's name joins the node with the name attribute from sysfs.
    EXPECT_EQ(board.name(), "I2C adapter /dev/i2c-1 (i2c-tiny-usb at bus 001 device 005)");
    ASSERT_TRUE(board.link().find_board());
    const PagerMemory image = pattern(3);
    board.link().block_write(image, 0, 1023);
    board.link().bus_stop();
    EXPECT_TRUE(board.link().block_verify(image, 0, 1023));
    EXPECT_EQ(pager.memory(), image);
    PagerMemory read{};
    EXPECT_TRUE(board.link().block_read(read, 0, 1023));
    EXPECT_EQ(read, image);
    // Only the verify's message is shown; the write and the read add none.
    EXPECT_EQ(host.texts(), std::vector<std::string>{"Verify Success!"});
    EXPECT_GT(adapter.refused(), 0) << "the verify's long read was refused and split";
}

// ENXIO from the kernel is a select nobody acknowledged; the adapter's own failure is not.
TEST_F(Emulated, MissingAcknowledgesAndFailuresArriveAsErrnos) {
    Board board(i2c_board(), clock, host, {});
    ASSERT_TRUE(board.link().find_board());
    // Enough refusals that every select of the read goes unanswered.
    pager.faults.refuse_selects = 1'000'000;
    EXPECT_EQ(board.link().eep_read1(0x3E1), 0);
    EXPECT_EQ(host.texts(), std::vector<std::string>{"Read error!"});
    pager.faults.refuse_selects = 0;
    pager.faults.stuck = SimFaults::Stuck::SclLow;  // the adapter times out
    // Cleared so that the next check sees only the write's message.
    host.messages.clear();
    EXPECT_FALSE(board.link().block_write(pattern(1), 0, 15));
    EXPECT_EQ(host.texts(), std::vector<std::string>{"Write error!"});
}

TEST_F(Emulated, DetectListsTheAdapterAndWhetherThePagerAnswers) {
    // Runs the command line in-process on the simulated clock. The result is the exit code, a
    // newline, then stdout and stderr, so its first two characters test the code.
    auto detect = [this] {
        std::istringstream in;
        std::ostringstream out, err;
        CliEnvironment env{in, out, err, false, {}, {}};
        env.adjust_options = [](StationOptions& o) { o.simulated_clock = true; };
        const char* argv[] = {"rv617t-cli", "detect", "--board=i2c:/dev/i2c-1"};
        const int code = run_cli(3, argv, env);
        return std::to_string(code) + "\n" + out.str() + err.str();
    };
    const std::string found = detect();
    EXPECT_EQ(found.substr(0, 2), "0\n") << found;
    EXPECT_NE(found.find("Board: I2C adapter /dev/i2c-1 (i2c-tiny-usb at bus 001 device 005)\n"),
              std::string::npos)
        << found;
    EXPECT_NE(found.find("I2C adapters:\n  /dev/i2c-1 (i2c-tiny-usb at bus 001 device 005): the "
                         "pager answered\n"),
              std::string::npos)
        << found;
    EXPECT_NE(found.find("Board found: I2C adapter /dev/i2c-1 (i2c-tiny-usb at bus 001 device "
                         "005), the pager answered."),
              std::string::npos)
        << found;
    // The pager stops answering after the bytes it has already exchanged, so the second detect
    // finds the adapter but no pager.
    pager.faults.remove_after_bytes = pager.bytes_seen();
    const std::string absent = detect();
    EXPECT_NE(absent.find(": no pager answered\n"), std::string::npos) << absent;
}

// libusb finds the CH341A in the emulated sysfs: bus, address and the serial number.
TEST_F(Emulated, ACh341aIsFoundOnUsb) {
    add_ch341();
    LibusbSystem usb;
    std::string problem;
    const std::vector<UsbDeviceInfo> found = usb.list(0x1a86, 0x5512, problem);
    ASSERT_EQ(found.size(), 1u) << problem;
    EXPECT_EQ(found[0].bus, 3);
    EXPECT_EQ(found[0].address, 9);
    EXPECT_EQ(found[0].serial, "PAGER-A");
    EXPECT_EQ(found[0].node, "/dev/bus/usb/003/009");
    LinkOptions options;
    // The survey names each CH341A as bus-address, with its serial in brackets.
    const BoardKindSurvey survey = survey_ch341(options, clock);
    ASSERT_EQ(survey.boards.size(), 1u);
    EXPECT_EQ(survey.boards[0].board, "3-9 (serial PAGER-A)");
    EXPECT_TRUE(usb.list(0x1a86, 0x5523, problem).empty()) << "only its vendor and product";
}

}  // namespace
}  // namespace rv617
