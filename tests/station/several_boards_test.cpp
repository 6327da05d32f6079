// A run on several simulated boards at once (one of each kind): the capcodes go out in the order
// of the boards and never twice, each pager gets its own log line naming its board, and a failed
// pager, a refused one, a silent board or an interrupt each end the run cleanly.
#include "station/several_boards.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "editors/capcode.h"
#include "editors/factory_image.h"
#include "station/records.h"

namespace rv617 {
namespace {

namespace fs = std::filesystem;

class SeveralBoardsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/rv617-several-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        PagerImage table = build_defaults();
        store_capcode(table, 0, 1000);
        store_capcode(table, 1, 2000);
        const std::pair<LinkOptions::Board, const char*> kinds[] = {
            {LinkOptions::Board::Parport, "0x378"},
            {LinkOptions::Board::I2cDev, "/dev/i2c-1"},
            {LinkOptions::Board::Ch341a, ""}};
        for (const auto& [kind, where] : kinds) {
            StationOptions o;
            o.link.backend = LinkOptions::Backend::Simulated;
            o.link.board = kind;
            if (kind == LinkOptions::Board::Parport) o.link.port = where;
            if (kind == LinkOptions::Board::I2cDev) o.link.i2c_device = where;
            o.simulated_clock = true;
            o.records_dir = (dir / "records").string();
            hosts.push_back(std::make_unique<RecordingHost>());
            stations.push_back(std::make_unique<Station>(o, *hosts.back()));
            stations.back()->link().calibrate_delay();
            stations.back()->use_table(table, (dir / "t.tbl").string());
            list.push_back(stations.back().get());
            views.push_back(&view);
        }
        run.next_pagers = [this](const std::vector<int>& boards) {
            asked.push_back(boards);
            return true;
        };
        run.pager_done = [this](const BoardPager& p) { done.push_back(p); };
        run.pager_failed = [this](const BoardPager& p) { failed.push_back(p); };
        run.pager_refused = [this](const BoardPager& p) { refused.push_back(p.board); };
    }
    void TearDown() override { fs::remove_all(dir); }

    SimulatedPager& pager(int board) {
        return *stations[static_cast<std::size_t>(board)]->sim_pager();
    }
    std::uint32_t capcode_in(int board, int index) {
        return capcode_value(PagerImage(pager(board).memory()), index);
    }
    // The production log's rows: board -> the 1st capcodes written through it, with outcomes.
    std::multimap<std::string, std::pair<std::string, std::string>> log_rows() {
        RecordingHost quiet;
        const Records records((dir / "records").string(), quiet, false);
        std::multimap<std::string, std::pair<std::string, std::string>> rows;
        for (const LogRow& row : records.log())
            rows.insert({row[LogColumns::kBoard],
                         {row[LogColumns::capcode(0)], row[LogColumns::kOutcome]}});
        return rows;
    }

    // Progress goes nowhere: the boards' threads may all report at once.
    class NoView : public ProgressView {
        void progress_start(int, int, BarColour) override {}
        void progress(int) override {}
        void status(const std::string&) override {}
    } view;
    fs::path dir;
    std::vector<std::unique_ptr<RecordingHost>> hosts;
    std::vector<std::unique_ptr<Station>> stations;
    std::vector<Station*> list;
    std::vector<ProgressView*> views;
    SeveralBoardsRun run;
    std::vector<std::vector<int>> asked;
    std::vector<BoardPager> done, failed;
    std::vector<int> refused;
};

TEST_F(SeveralBoardsTest, CapcodesGoOutInTheOrderOfTheBoardsAndNeverTwice) {
    run.count = 7;
    run.auto_inc1 = run.auto_inc2 = true;
    const SeveralBoardsResult r = write_on_several_boards(list, views, run);
    EXPECT_EQ(r.outcome, RunOutcome::Done);
    EXPECT_EQ(r.written, 7);
    EXPECT_EQ(r.next.first, 1007u);
    EXPECT_EQ(r.next.second, 2007u);
    // Three rounds; the last one has a pager for the first board only.
    EXPECT_EQ(asked, (std::vector<std::vector<int>>{{0, 1, 2}, {0}}));
    ASSERT_EQ(done.size(), 7u);
    for (std::size_t i = 0; i < done.size(); ++i) {
        EXPECT_EQ(done[i].n, static_cast<int>(i) + 1);
        EXPECT_EQ(done[i].board, static_cast<int>(i % 3));
        EXPECT_EQ(done[i].capcodes.first, 1000 + i);
        EXPECT_EQ(done[i].capcodes.second, 2000 + i);
    }
    // What each board's pager holds now: the last capcodes it was given.
    EXPECT_EQ(capcode_in(0, 0), 1006u);
    EXPECT_EQ(capcode_in(1, 0), 1004u);
    EXPECT_EQ(capcode_in(2, 1), 2005u);
    EXPECT_EQ(capcode_value(stations[0]->image(), 2), capcode_in(1, 2));  // the rest is the table's
    using Row = std::pair<std::string, std::pair<std::string, std::string>>;
    const std::multimap<std::string, std::pair<std::string, std::string>> expected{
        Row{"parport:0x378", {"0001000", "Verify Success!"}},
        Row{"i2c:/dev/i2c-1", {"0001001", "Verify Success!"}},
        Row{"ch341a", {"0001002", "Verify Success!"}},
        Row{"parport:0x378", {"0001003", "Verify Success!"}},
        Row{"i2c:/dev/i2c-1", {"0001004", "Verify Success!"}},
        Row{"ch341a", {"0001005", "Verify Success!"}},
        Row{"parport:0x378", {"0001006", "Verify Success!"}}};
    EXPECT_EQ(log_rows(), expected);
}

// The pager on the I2C adapter is pulled out midway through the second round: the other two
// finish theirs, the run ends, and its capcode is not given to any later pager.
TEST_F(SeveralBoardsTest, AFailedPagerEndsTheRunAndItsCapcodeIsNotHandedOutAgain) {
    run.count = 9;
    run.auto_inc1 = true;
    run.next_pagers = [this](const std::vector<int>&) {
        pager(1).faults.remove_after_bytes = pager(1).bytes_seen() + 300;
        return true;
    };
    const SeveralBoardsResult r = write_on_several_boards(list, views, run);
    EXPECT_EQ(r.outcome, RunOutcome::Failed);
    EXPECT_EQ(r.written, 5);
    EXPECT_EQ(r.next.first, 1006u);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].board, 1);
    EXPECT_EQ(failed[0].n, 5);
    EXPECT_EQ(failed[0].capcodes.first, 1004u);
    EXPECT_EQ(done.back().capcodes.first, 1005u);
    EXPECT_EQ(done.back().board, 2);
    EXPECT_EQ(hosts[1]->texts().back(), "Write error!");
    // One log line per pager, the failed one with its error; no capcode twice.
    std::set<std::string> capcodes;
    int successes = 0;
    for (const auto& [board, row] : log_rows()) {
        EXPECT_TRUE(capcodes.insert(row.first).second) << row.first;
        successes += row.second == "Verify Success!";
        if (row.first == "0001004") {
            EXPECT_EQ(row.second, "Write error!") << board;
        }
    }
    EXPECT_EQ(capcodes.size(), 6u);
    EXPECT_EQ(successes, 5);
}

TEST_F(SeveralBoardsTest, EveryBoardAnswersBeforeAnyPagerIsWritten) {
    pager(0).faults.stuck = SimFaults::Stuck::SdaLow;
    const PagerMemory before = pager(1).memory();
    const SeveralBoardsResult r = write_on_several_boards(list, views, run);
    EXPECT_EQ(r.outcome, RunOutcome::NoBoard);
    EXPECT_EQ(r.written, 0);
    EXPECT_EQ(pager(1).memory(), before);
    EXPECT_TRUE(log_rows().empty());
    ASSERT_FALSE(hosts[0]->messages.empty());
    EXPECT_EQ(hosts[0]->messages[0].text, "The Board is not responding!");
    EXPECT_TRUE(hosts[1]->messages.empty());
}

// A blank pager in one board gets no capcode: the others of its round take them in order and are
// written, then the run ends.
TEST_F(SeveralBoardsTest, APagerOfAnotherModelGetsNoCapcode) {
    PagerMemory blank;
    blank.fill(0xFF);
    pager(1).memory() = blank;
    run.count = 6;
    run.auto_inc1 = true;
    const SeveralBoardsResult r = write_on_several_boards(list, views, run);
    EXPECT_EQ(r.outcome, RunOutcome::WrongModel);
    EXPECT_EQ(refused, std::vector<int>{1});
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[1].board, 2);
    EXPECT_EQ(done[1].capcodes.first, 1001u);
    EXPECT_EQ(pager(1).memory(), blank);
    EXPECT_EQ(r.next.first, 1002u);
}

TEST_F(SeveralBoardsTest, AnInterruptEndsTheRunWithEveryPagerOfTheRoundWhole) {
    run.count = 9;
    run.auto_inc1 = true;
    run.interrupted = [this] { return !done.empty(); };
    const SeveralBoardsResult r = write_on_several_boards(list, views, run);
    EXPECT_EQ(r.outcome, RunOutcome::Interrupted);
    EXPECT_EQ(r.written, 3);
    EXPECT_TRUE(asked.empty());
    for (int b = 0; b < 3; ++b) EXPECT_EQ(capcode_in(b, 0), 1000u + static_cast<unsigned>(b));
}

TEST_F(SeveralBoardsTest, NoMorePagersEndsTheRunAfterTheRound) {
    run.count = 9;
    run.next_pagers = [](const std::vector<int>&) { return false; };
    const SeveralBoardsResult r = write_on_several_boards(list, views, run);
    EXPECT_EQ(r.outcome, RunOutcome::Stopped);
    EXPECT_EQ(r.written, 3);
    EXPECT_EQ(log_rows().size(), 3u);
}

TEST(CapcodeCounter, CountsOnlyWhatIsAskedAndStopsAtTheLargestCapcode) {
    PagerImage table = build_defaults();
    store_capcode(table, 0, kCapcodeMax - 1);
    store_capcode(table, 1, 77);
    CapcodeCounter counter(table, true, false);
    ASSERT_EQ(counter.take()->first, kCapcodeMax - 1);
    const CapcodePair last = *counter.take();
    EXPECT_EQ(last.first, kCapcodeMax);
    EXPECT_EQ(last.second, 77u);
    EXPECT_EQ(counter.exhausted(), 0);
    EXPECT_FALSE(counter.take());
}

}  // namespace
}  // namespace rv617
