// The i2c-dev adapters on a made-up system: the list from sysfs with the adapters' names, and the
// reason in words when an adapter cannot be opened.
#include "link/i2c_dev.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/unprivileged.h"
#include "link/i2c_bus.h"
#include "link_fixture.h"

namespace rv617::test {
namespace {

namespace fs = std::filesystem;

// Builds a made-up system root in a temporary directory; the code under test gets that root as a
// path prefix, so the sysfs and /dev entries the tests write stand in for the real ones.
class MadeUpSystem : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/rv617-i2c-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        root = name;
        // mkdtemp makes the directory readable only by its owner; adding read and search for
        // others lets lookups run through as_unprivileged still reach files under the root.
        fs::permissions(root, fs::perms::others_read | fs::perms::others_exec,
                        fs::perm_options::add);
    }
    void TearDown() override { fs::remove_all(root); }
    // Parent directories are created first, so any path under the root takes one call; an empty
    // text leaves an empty file that serves as a device node.
    void write(const fs::path& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
    // The reason the bus gives for not finding the board at this device.
    std::string search(const std::string& device) {
        SimClock clock;
        I2cDevAdapter adapter(device, root.string());
        I2cBus bus(adapter, clock, "I2C adapter " + adapter.name());
        return bus.search().detail;
    }
    fs::path root;
};

TEST_F(MadeUpSystem, AdaptersAreListedByNumberWithTheirNames) {
    // Bus 10 is written before bus 2 on purpose: the expected order 2 then 10 is numeric, whereas
    // text order would put "i2c-10" first.
    write("sys/class/i2c-dev/i2c-10/name", "i2c-gpio-pager\n");
    write("sys/class/i2c-dev/i2c-2/name", "i2c-tiny-usb at bus 001 device 005\n");
    // A name without a number after "i2c-" is skipped, which leaves two adapters.
    write("sys/class/i2c-dev/i2c-x/name", "not an adapter\n");
    std::string problem;
    const std::vector<I2cAdapterInfo> found = list_i2c_adapters(root.string(), problem);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].device, "/dev/i2c-2");
    EXPECT_EQ(found[0].name, "i2c-tiny-usb at bus 001 device 005");
    EXPECT_EQ(found[1].device, "/dev/i2c-10");
    EXPECT_TRUE(problem.empty());
}

TEST_F(MadeUpSystem, WithoutTheModuleTheAdaptersAreThereButNotTheirDevices) {
    std::string problem;
    EXPECT_TRUE(list_i2c_adapters(root.string(), problem).empty());
    EXPECT_EQ(problem, "The kernel knows no I2C adapter.");
    write("sys/bus/i2c/devices/i2c-1/name", "bcm2835 (i2c@7e804000)\n");
    // Only "i2c-1" counts as an adapter here; the client entry "1-0050" does not, so the message
    // says 1 adapter.
    write("sys/bus/i2c/devices/1-0050/name", "24c08\n");  // a client, not an adapter
    EXPECT_TRUE(list_i2c_adapters(root.string(), problem).empty());
    EXPECT_NE(problem.find("1 I2C adapter(s) but the i2c-dev module is not loaded: load it with "
                           "\"sudo modprobe i2c-dev\""),
              std::string::npos)
        << problem;
    EXPECT_EQ(search("/dev/i2c-1"),
              "I2C adapter /dev/i2c-1 (bcm2835 (i2c@7e804000)): the i2c-dev module is not loaded "
              "(/dev/i2c-1 is missing): load it with \"sudo modprobe i2c-dev\" (add i2c-dev to "
              "/etc/modules-load.d/ to load it at boot).");
    // Bus 4 has no sysfs entry, so the reason given differs from the missing-module case of bus 1.
    EXPECT_NE(search("/dev/i2c-4").find("there is no /dev/i2c-4"), std::string::npos);
}

// The device's group is the one to join; a device of root's group needs a rule instead.
TEST_F(MadeUpSystem, PermissionNamesOwnerGroupModeAndTheGroupToJoin) {
    // Requires a dialout group on the test machine, and the chown calls to root require the test
    // itself to run with privileges.
    const group* dialout = getgrnam("dialout");
    ASSERT_NE(dialout, nullptr);
    write("dev/i2c-1", "");
    write("dev/i2c-2", "");
    // The dev directory is opened to others so that an unprivileged caller is refused at the node
    // itself, not at the directory.
    fs::permissions(root / "dev", fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
    ASSERT_EQ(::chown((root / "dev/i2c-1").c_str(), 0, dialout->gr_gid), 0);
    ASSERT_EQ(::chown((root / "dev/i2c-2").c_str(), 0, 0), 0);
    fs::permissions(root / "dev/i2c-1", fs::perms(0660));
    fs::permissions(root / "dev/i2c-2", fs::perms(0600));
    const std::string seen =
        as_unprivileged([this] { return search("/dev/i2c-1") + "\n" + search("/dev/i2c-2"); });
    EXPECT_NE(
        seen.find("I2C adapter /dev/i2c-1: Permission denied on " + (root / "dev/i2c-1").string() +
                  " (owner root, group dialout, mode 0660): add your user to the group "
                  "dialout (\"sudo adduser $USER dialout\"), then log in again."),
        std::string::npos)
        << seen;
    EXPECT_NE(seen.find("(owner root, group root, mode 0600): ask the administrator for a udev "
                        "rule that gives the group i2c access."),
              std::string::npos)
        << seen;
}

// A node that answers no I2C_FUNCS is no adapter.
TEST_F(MadeUpSystem, ANodeThatIsNoAdapter) {
    // An empty regular file can be opened but does not answer the I2C_FUNCS query.
    write("dev/i2c-5", "");
    EXPECT_EQ(
        search("/dev/i2c-5"),
        "I2C adapter /dev/i2c-5: it does not say what it can do (I2C_FUNCS): no I2C adapter.");
}

}  // namespace
}  // namespace rv617::test
