// The VXI-11 gateway backend (liblxi) against a minimal VXI-11 instrument on loopback: the device
// name, one device_write per line with END, the link torn down after the page, and a gateway
// that cannot reach the device.
#include <gtest/gtest.h>

#include "instrument/lxi_io.h"
#include "instrument/test_page_run.h"
#include "vxi11_responder.h"

namespace rv617::test {
namespace {

const PageTexts kPage{"462000000HZ", "1234567", "1200", "CAP2:1234567", "ALPH", "NORM"};
constexpr std::uint32_t kEndFlag = 0x08;

TEST(Vxi11, SendsAPageThroughTheGateway) {
    Vxi11Responder gateway;
    if (!gateway.ok()) GTEST_SKIP() << "port 111 on loopback is not available";
    LxiIo io("127.0.0.1");
    PageFailure failure;
    ASSERT_TRUE(send_page(io, "19", kPage, &failure)) << failure.text;
    EXPECT_EQ(gateway.devices(), std::vector<std::string>{"gpib0,19"});
    const auto writes = gateway.writes();
    const auto lines = page_commands(kPage);
    ASSERT_EQ(writes.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(writes[i].data, lines[i]);
        EXPECT_TRUE(writes[i].flags & kEndFlag) << "line " << i + 1;
        EXPECT_EQ(writes[i].link, 1u);
    }
    EXPECT_EQ(gateway.destroyed(), 1);
}

TEST(Vxi11, DeviceTheGatewayCannotReachFailsThePage) {
    Vxi11Responder gateway(15);  // every write times out on the GPIB side
    if (!gateway.ok()) GTEST_SKIP() << "port 111 on loopback is not available";
    LxiIo io("127.0.0.1");
    PageFailure failure;
    EXPECT_FALSE(send_page(io, "19", kPage, &failure));
    EXPECT_EQ(failure.number, static_cast<int>(IoErrorCode::NoListener));
    EXPECT_EQ(failure.text, "Gateway 127.0.0.1 took 0 of 20 bytes");
}

}  // namespace
}  // namespace rv617::test
