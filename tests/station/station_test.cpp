// The station's own workflows on the simulated pager and the simulated clock: start-up, the Pager
// command frame around the programming dialog, and the table files by path.
#include "station/station.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editors/factory_image.h"
#include "image/table_file.h"

namespace rv617 {
namespace {

namespace fs = std::filesystem;

StationOptions simulated() {
    StationOptions o;
    o.link.backend = LinkOptions::Backend::Simulated;
    o.simulated_clock = true;
    return o;
}

class StationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/rv617-station-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override { fs::remove_all(dir); }

    RecordingHost host;
    Station station{simulated(), host};
    fs::path dir;
};

TEST_F(StationTest, StartUpWithoutTableLoadsTheFirstBandAndTheCentredLogo) {
    station.image()[mm::kSpacingCode.address] = 0x55;  // whatever was there goes
    const Station::StartUp s = station.start_up(dir.string());
    EXPECT_TRUE(host.messages.empty());  // the simulated board answers
    EXPECT_FALSE(s.table_loaded);
    EXPECT_TRUE(s.band.refresh);
    EXPECT_EQ(s.band.spacing_items, (std::vector<std::string>{"5K", "6.25K", "Auto"}));
    EXPECT_EQ(station.state().pll_mult, 2);
    EXPECT_EQ(station.state().table_path, (dir / "default.tbl").string());
    // Slot 0: five leading spaces, VESPER, logo mode 2.
    EXPECT_EQ(station.image()[0x100], 0x05);
    EXPECT_EQ(station.image()[0x101], 0x06);
    EXPECT_EQ(station.image().get(mm::kLogoMode), 2);
    EXPECT_GT(station.link_state().port.loop_count, 0);  // calibrated
}

TEST_F(StationTest, StartUpLoadsTheDefaultTableAndNamesItsBand) {
    PagerImage table = build_defaults();
    table[mm::kBandDigit.address] = 4;  // 400-499 MHz
    table[0x200] = 0x42;
    table.set(mm::kAlertTone, 1);  // normalise() stores the factory 0xED as "Tone 1"
    ASSERT_EQ(write_table_file((dir / "default.tbl").string(), table), "");
    const Station::StartUp s = station.start_up(dir.string());
    EXPECT_TRUE(s.table_loaded);
    EXPECT_EQ(s.table_band, 1);
    EXPECT_EQ(station.state().pll_mult, 3);
    EXPECT_EQ(station.image(), table);
}

TEST_F(StationTest, StartUpWithoutBoardReportsAndGoesOn) {
    station.sim_pager()->faults.stuck = SimFaults::Stuck::SdaLow;
    station.start_up(dir.string());
    EXPECT_EQ(host.texts(), std::vector<std::string>{"The Board is not responding!"});
    EXPECT_EQ(station.image()[0x100], 0x05);
}

TEST_F(StationTest, PagerCommandTranslatesAroundTheDialogAndHonoursTheVeto) {
    station.image().set(mm::kTranslationLanguage, 8);  // German
    station.image()[0x120] = 196;                      // Ä in the editor
    int dialogs = 0;
    std::uint8_t seen = 0;
    auto dialog = [&] {
        ++dialogs;
        seen = station.image()[0x120];
    };
    EXPECT_TRUE(station.pager_command(PagerOp::Write, dialog));
    EXPECT_EQ(seen, 91);  // the pager's code while the dialog runs
    EXPECT_EQ(station.image()[0x120], 196);
    EXPECT_EQ(station.state().pager_op, PagerOp::Write);
    EXPECT_EQ(host.yields, 1);

    EXPECT_TRUE(station.pager_command(PagerOp::Read, dialog));
    EXPECT_EQ(seen, 196);  // a read translates nothing around the dialog

    station.state().cmd_veto = true;
    EXPECT_FALSE(station.pager_command(PagerOp::Verify, dialog));
    EXPECT_FALSE(station.state().cmd_veto);  // dropped once
    EXPECT_EQ(dialogs, 2);
}

TEST_F(StationTest, TablesByPathBecomeTheCurrentTable) {
    const std::string a = (dir / "a.tbl").string();
    station.image()[0x200] = 0x11;
    station.image().set(mm::kAlertTone, 1);  // as normalise() stores the factory tone
    EXPECT_TRUE(station.save_table(a));
    EXPECT_EQ(station.state().table_path, a);
    const PagerImage saved = station.image();
    station.image()[0x200] = 0x22;
    EXPECT_TRUE(station.open_table(a));
    EXPECT_EQ(station.image(), saved);
    EXPECT_TRUE(host.messages.empty());

    std::ofstream(dir / "foreign.tbl", std::ios::binary) << std::string(1024, 'x');
    EXPECT_FALSE(station.open_table((dir / "foreign.tbl").string()));
    EXPECT_EQ(station.image(), saved);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("is not correct format"), std::string::npos);
}

// A refused table, or one that could not be written, leaves the current table as it was: the
// start-up's default.tbl stays the file Save writes.
TEST_F(StationTest, RefusedTablesKeepTheCurrentTable) {
    station.start_up(dir.string());
    const std::string default_table = (dir / kDefaultTableName).string();
    ASSERT_EQ(station.state().table_path, default_table);
    std::ofstream(dir / "foreign.tbl", std::ios::binary) << std::string(1024, 'x');
    fs::create_directories(dir / "folder.tbl");
    host.messages.clear();
    EXPECT_FALSE(station.open_table((dir / "foreign.tbl").string()));
    EXPECT_FALSE(station.open_table((dir / "folder.tbl").string()));
    EXPECT_FALSE(station.save_table((dir / "folder.tbl").string()));
    EXPECT_FALSE(station.save_table((dir / "missing" / "a.tbl").string()));
    EXPECT_EQ(host.messages.size(), 4u);
    EXPECT_EQ(station.state().table_path, default_table);
}

// `rv617t FILE.tbl`: the table opens in place of default.tbl, with File, Open's messages; a
// refused one leaves default.tbl loaded and the file Save writes.
TEST(StationStartUpTable, OpensInPlaceOfTheDefaultTable) {
    char name[] = "/tmp/rv617-station-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const fs::path dir = name;
    PagerImage mine = build_defaults();
    mine[0x200] = 0x22;
    mine[mm::kBandDigit.address] = 4;
    PagerImage fallback = build_defaults();
    fallback[0x200] = 0x11;
    ASSERT_EQ(write_table_file((dir / "mine.tbl").string(), mine), "");
    ASSERT_EQ(write_table_file((dir / "default.tbl").string(), fallback), "");
    std::ofstream(dir / "foreign.tbl", std::ios::binary) << std::string(1024, 'x');
    const struct {
        std::string table;
        std::uint8_t shown;
        std::string current;
        std::vector<std::string> messages;
    } cases[] = {
        {(dir / "mine.tbl").string(), 0x22, (dir / "mine.tbl").string(), {}},
        {(dir / "gone.tbl").string(),
         0x11,
         (dir / "default.tbl").string(),
         {"This file is not exit!"}},
        {(dir / "foreign.tbl").string(),
         0x11,
         (dir / "default.tbl").string(),
         {"The [" + (dir / "foreign.tbl").string() +
          "] is not correct format, the file will discard !"}},
    };
    for (const auto& c : cases) {
        StationOptions o = simulated();
        o.table = c.table;
        RecordingHost host;
        Station station(o, host);
        const Station::StartUp s = station.start_up(dir.string());
        EXPECT_TRUE(s.table_loaded) << c.table;
        EXPECT_EQ(station.image()[0x200], c.shown) << c.table;
        EXPECT_EQ(station.state().table_path, c.current) << c.table;
        EXPECT_EQ(host.texts(), c.messages) << c.table;
        if (c.shown == 0x22) {
            EXPECT_EQ(s.table_band, 1);
        }
    }
    fs::remove_all(dir);
}

// A simulated pager whose memory file stops taking saves tells the operator once.
TEST(StationSimulator, FailedMemorySaveIsTold) {
    char name[] = "/tmp/rv617-station-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const fs::path dir = name;
    fs::create_directories(dir / "sub");
    const std::string file = (dir / "sub" / "pager.bin").string();
    StationOptions o = simulated();
    o.link.sim_file = file;
    RecordingHost host;
    {
        Station station(o, host);
        station.start_up(dir.string());
        host.messages.clear();
        fs::remove_all(dir / "sub");
        ASSERT_TRUE(station.link().find_board());
        station.link().block_write(station.image().bytes(), 0, 31);
        station.link().bus_stop();
    }
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "The pager memory file [" + file + "] can not be written: No such file or directory");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace rv617

namespace rv617 {
namespace {

// Every kind of board starts up on its simulation and takes the Pager commands the same way.
TEST(StationBoards, EveryKindStartsUpAndWrites) {
    for (auto kind :
         {LinkOptions::Board::Parport, LinkOptions::Board::I2cDev, LinkOptions::Board::Ch341a}) {
        StationOptions o;
        o.link.backend = LinkOptions::Backend::Simulated;
        o.link.board = kind;
        o.link.i2c_device = "/dev/i2c-0";
        o.simulated_clock = true;
        RecordingHost host;
        Station station(o, host);
        ASSERT_NE(station.sim_pager(), nullptr);
        station.start_up("/nonexistent");
        EXPECT_TRUE(host.messages.empty()) << station.board().name();
        ASSERT_TRUE(station.link().find_board());
        station.link().block_write(station.image().bytes(), 0, 31);
        station.link().bus_stop();
        EXPECT_TRUE(std::equal(station.image().bytes().begin(),
                               station.image().bytes().begin() + 32,
                               station.sim_pager()->memory().begin()));
    }
}

// A real adapter that is not there: "The Board is not responding!" names it and the reason.
TEST(StationBoards, AMissingAdapterIsNamedInTheDetails) {
    StationOptions o;
    o.link.board = LinkOptions::Board::I2cDev;
    o.link.i2c_device = "/dev/i2c-99";
    o.link.system_root = "/nonexistent";
    o.simulated_clock = true;
    RecordingHost host;
    Station station(o, host);
    EXPECT_FALSE(station.link().find_board());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "The Board is not responding!");
    EXPECT_EQ(host.messages[0].detail.rfind("I2C adapter /dev/i2c-99: there is no /dev/i2c-99", 0),
              0u)
        << host.messages[0].detail;
}

}  // namespace
}  // namespace rv617
