// rv617t-cli's verbs run in-process on the simulated pager and the simulated clock: what each verb
// does to the pager and to files, what it prints, and its exit code.
#include "cli/cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <optional>
#include <set>
#include <sstream>

#include "common/unprivileged.h"
#include "editors/capcode.h"
#include "editors/factory_image.h"
#include "editors/prompt_encode.h"
#include "image/table_file.h"
#include "link/sim_ch341.h"

namespace rv617 {
namespace {

namespace fs = std::filesystem;

// Input that calls `before_line` each time the program asks for a line, then gives it "\n":
// the operator pressing Enter, with a look at the pager in the board first.
class EnterKeys : public std::streambuf {
  public:
    EnterKeys(int lines, std::function<void()> before_line)
        : lines_(lines), before_line_(std::move(before_line)) {}

  protected:
    // Called when the get area is empty. It points the get area at the single newline and returns
    // that character, so each refill yields exactly one line.
    int_type underflow() override {
        if (lines_ == 0) return traits_type::eof();
        --lines_;
        if (before_line_) before_line_();
        setg(&newline_, &newline_, &newline_ + 1);
        return traits_type::to_int_type(newline_);
    }

  private:
    int lines_;
    std::function<void()> before_line_;
    // The one-character get area. It is a member rather than a local because the pointers given to
    // setg must stay valid after underflow returns.
    char newline_ = '\n';
};

// What a run left behind: its exit code and everything written to stdout and stderr.
struct Result {
    int code;
    std::string out, err;
};

class CliTest : public ::testing::Test {
  protected:
    // Each test works in its own temporary folder, removed in TearDown. The simulated pager's
    // memory file lives there, so the runs of one test share one pager while separate tests do
    // not.
    void SetUp() override {
        char name[] = "/tmp/rv617-cli-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        pager_file = path("pager.bin");
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }
    // The simulated board with its memory file, in the only form the command line accepts: joined
    // by "=" (see ShellUsersGetTheWordsTheyNeed).
    std::string simulate() const { return "--simulate=" + pager_file; }

    // Runs rv617t-cli in-process as a shell would call it: the program name first, then args.
    // Input defaults to an empty stream, so any prompt meets end of input. Every run uses the
    // simulated clock and keeps its records under the test folder.
    Result run(std::initializer_list<std::string> args, std::istream* in = nullptr,
               bool terminal = false) {
        std::vector<std::string> words{"rv617t-cli"};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<const char*> argv;
        // The pointers stay valid because words lives until run_cli returns.
        for (const auto& w : words) argv.push_back(w.c_str());
        std::istringstream no_input;
        std::ostringstream out, err;
        CliEnvironment env{in ? *in : no_input, out, err, terminal, {}, {}};
        env.adjust_options = [this](StationOptions& o) {
            o.simulated_clock = true;
            o.records_dir = path("records");
        };
        // Keeps the station for the run and lets the test's prepare hook set faults on it. The
        // pointer is cleared once run_cli returns.
        env.prepare_station = [this](Station& s) {
            station = &s;
            if (prepare) prepare(s);
        };
        const int code = run_cli(static_cast<int>(argv.size()), argv.data(), env);
        station = nullptr;
        return {code, out.str(), err.str()};
    }

    void save(const std::string& file, const PagerImage& image) {
        // write_table_file returns an empty string on success, else the reason, which the
        // assertion prints.
        ASSERT_EQ(write_table_file(path(file), image), "");
    }
    // A failed read is reported with the file name, and the test goes on with whatever bytes came
    // back.
    PagerImage load(const std::string& file) {
        const TableRead r = read_table_file(path(file));
        EXPECT_EQ(r.status, TableRead::Status::Ok) << file;
        return PagerImage(r.bytes);
    }
    // The simulated pager's memory as stored in its file. Any bytes that a short or missing file
    // does not supply stay zero.
    PagerImage pager_now() const {
        std::ifstream f(pager_file, std::ios::binary);
        PagerImage::Bytes b{};
        f.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
        return PagerImage(b);
    }

    // A table as the window would save it: its own capcodes, options and prompts, a character
    // the German translation changes, and the mark a write sets.
    static PagerImage crafted() {
        PagerImage t = build_defaults();
        // The capcode and enable helpers count from 0. Index 0 is capcode_record_1 in a dump, and
        // capcode_enable(1) and mail_drop_enable(2) show as capcode_enable_2 and
        // mail_drop_enable_3.
        store_capcode(t, 0, 1000);
        store_capcode(t, 1, 654321);
        t.set(mm::capcode_enable(1), 1);
        // These stored codes show in a dump as Vibration, 1.24V and 16 sec.
        t.set(mm::kAlertTone, 32);
        t.set(mm::kBatteryLow, 124);
        t.set(mm::kBatteryLowCopy, 124);  // the window keeps the copy with the level
        t.set(mm::mail_drop_enable(2), 1);
        t.set(mm::mail_drop_alert(2), 16);
        t.set(mm::kPassword, 1234);
        t.set(mm::kTranslationLanguage, 8);  // German
        // The literal is split after \xDF because a hex escape takes every hex digit that follows,
        // so \xDFe would be one escape. The prompt index matches the dump's name, here prompt_5.
        EXPECT_EQ(store_prompt(t, 5,
                               "  Gr\xFC\xDF"
                               "e"),
                  PromptStore::Stored);
        t.set(mm::kWrittenMark, 1);
        return t;
    }

    fs::path dir;
    std::string pager_file;
    Station* station = nullptr;
    std::function<void(Station&)> prepare;
};

// A write followed by a read gives back every byte of the table, including the written mark, since
// crafted() already sets it. It also leaves one log line and one backup.
TEST_F(CliTest, WrittenTableReadsBackByteForByteAndVerifies) {
    save("t.tbl", crafted());
    const Result w = run({"write", path("t.tbl"), simulate()});
    // Writing Now....... followed by Verify Success! shows that the write ran its verify after
    // writing.
    ASSERT_EQ(w.code, 0) << w.err;
    EXPECT_NE(w.err.find("Writing Now......."), std::string::npos);
    EXPECT_NE(w.err.find("Verify Success!"), std::string::npos);

    const Result r = run({"read", "-o", path("back.tbl"), simulate()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("Read success!"), std::string::npos);
    EXPECT_EQ(load("back.tbl"), crafted());
    // The station's records: the write's line in the production log, the read's backup.
    std::ifstream log(path("records/production.csv"));
    std::string header, line;
    // The first line is the log's header; the second is this write's.
    EXPECT_TRUE(std::getline(log, header) && std::getline(log, line));
    EXPECT_NE(line.find("Verify Success!"), std::string::npos) << line;
    EXPECT_EQ(
        std::distance(fs::directory_iterator(path("records/backups")), fs::directory_iterator()),
        1);

    // Both forms of verify pass: the plain one against the table, and --exact against the bytes
    // read back.
    EXPECT_EQ(run({"verify", path("t.tbl"), simulate()}).code, 0);
    EXPECT_EQ(run({"verify", "--exact", path("back.tbl"), simulate()}).code, 0);
}

TEST_F(CliTest, VerifyFailsOnOneChangedByte) {
    save("t.tbl", crafted());
    ASSERT_EQ(run({"write", path("t.tbl"), simulate()}).code, 0);
    // Each address is paired with the setting the message names for it: the first byte, a byte of
    // prompt 1, and the last byte, which no setting covers.
    for (const auto& [address, owner] : {std::pair{0x000, "signature_head"},
                                         std::pair{0x123, "prompt_1"},
                                         std::pair{0x3FF, "no setting"}}) {
        PagerImage changed = crafted();
        // Flipping bit 0 changes exactly one byte, so the message must say 1 byte.
        changed[address] ^= 0x01;
        save("changed.tbl", changed);
        const Result v = run({"verify", "--exact", path("changed.tbl"), simulate()});
        EXPECT_EQ(v.code, 1) << address;
        EXPECT_NE(v.err.find("Verify Error!"), std::string::npos);
        // The command line says what differs, and where.
        char where[32];
        // For 0x123 the text reads ": 0x123 table XX pager YY", where XX is the changed byte and
        // YY the written one, each as two hex digits.
        std::snprintf(where, sizeof where, ": 0x%03X table %02X pager %02X", address, changed[address],
                      crafted()[address]);
        EXPECT_NE(v.err.find(std::string("1 byte differs from the table") + where + " (" + owner + ")"),
                  std::string::npos) << v.err;
    }
}

// Plain verify accepts a pager whose contrast and written mark differ from the table; --exact does
// not. Here the table is changed in both after the write.
TEST_F(CliTest, VerifyComparesAsWriteLeavesThePager) {
    // The pager keeps its own contrast and gets the written mark; the table has neither.
    PagerImage t = crafted();
    save("t.tbl", t);
    ASSERT_EQ(run({"write", path("t.tbl"), simulate()}).code, 0);
    t.set(mm::kContrast, static_cast<std::uint8_t>(t.get(mm::kContrast) + 3));
    t.set(mm::kWrittenMark, 0);
    save("t.tbl", t);
    EXPECT_EQ(run({"verify", path("t.tbl"), simulate()}).code, 0);
    EXPECT_EQ(run({"verify", "--exact", path("t.tbl"), simulate()}).code, 1);
}

// With --auto-inc 1 the first capcode goes up by one per pager, starting from the table's 1000;
// the second capcode is left alone.
TEST_F(CliTest, ProductionRunCountsTheFirstCapcodeUp) {
    save("t.tbl", crafted());
    std::vector<std::uint32_t> written;  // capcode 1 of the pager in the board at each Enter
    // Two Enters for three pagers. The program asks before the second and the third, and each
    // answer first records capcode 1 of the pager written just before it.
    EnterKeys keys(2, [&] { written.push_back(capcode_value(pager_now(), 0)); });
    std::istream in(&keys);
    const Result w =
        run({"write", path("t.tbl"), "--auto-inc", "1", "--count", "3", simulate()}, &in);
    ASSERT_EQ(w.code, 0) << w.err;
    // The third pager's capcode is read after the run ends.
    written.push_back(capcode_value(pager_now(), 0));
    EXPECT_EQ(written, (std::vector<std::uint32_t>{1000, 1001, 1002}));
    EXPECT_EQ(capcode_value(pager_now(), 1), 654321u);  // the 2nd stays
    std::size_t asked = 0;
    // Counts each occurrence, moving one character past it so the same one is not found again.
    for (std::size_t at = 0;
         (at = w.err.find("Insert the next pager and press Enter", at)) != std::string::npos; ++at)
        ++asked;
    EXPECT_EQ(asked, 2u);
    EXPECT_NE(w.err.find("Pager 2 of 3 written and verified. Next 1st capcode: 0001002."),
              std::string::npos);
    // After the last pager there is no next one to name.
    EXPECT_NE(w.err.find("Pager 3 of 3 written and verified.\n"), std::string::npos) << w.err;
    EXPECT_EQ(load("t.tbl"), crafted());  // the table itself is left as it was
}

// Two boards at once: each simulated pager in its own memory file, the capcodes counted over
// both in the order of the boards, one question a round, a log line per pager naming its board.
TEST_F(CliTest, SeveralBoardsWriteOnePagerEachWithCapcodesFromOneCounter) {
    save("t.tbl", crafted());
    // One Enter is enough. Both boards take a pager each round, so three pagers need two rounds
    // with one question between them.
    std::istringstream enters("\n");
    const Result w = run({simulate(), "--board=parport:0x378", "--board=i2c:/dev/i2c-1", "write",
                          path("t.tbl"), "--count", "3", "--auto-inc", "1"},
                         &enters);
    ASSERT_EQ(w.code, 0) << w.err;
    auto pager_in = [this](const std::string& file) {
        std::ifstream f(file, std::ios::binary);
        PagerImage::Bytes b{};
        f.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
        return PagerImage(b);
    };
    // Capcodes go out in board order over the rounds: 1000 to the parallel board, 1001 to I2C,
    // then 1002 to the parallel board again, which keeps it. Each board's pager lives in the
    // memory file plus .1 or .2, and the plain file is never made.
    EXPECT_EQ(capcode_value(pager_in(pager_file + ".1"), 0), 1002u);
    EXPECT_EQ(capcode_value(pager_in(pager_file + ".2"), 0), 1001u);
    EXPECT_FALSE(fs::exists(pager_file));
    EXPECT_NE(w.err.find("Insert the next pager into parport:0x378 and press Enter"),
              std::string::npos) << w.err;
    EXPECT_NE(w.err.find("i2c:/dev/i2c-1: pager 2 of 3 written and verified (1st capcode "
                         "0001001).\n"),
              std::string::npos) << w.err;
    EXPECT_NE(w.err.find("3 of 3 pagers written.\n"), std::string::npos) << w.err;

    // The log holds a header and three lines. The last word of each line is the board its pager
    // was written on, parport twice.
    const Result log = run({"log"});
    ASSERT_EQ(log.code, 0) << log.err;
    std::vector<std::string> lines;
    std::istringstream text(log.out);
    for (std::string l; std::getline(text, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 4u) << log.out;
    EXPECT_NE(lines[0].find("Outcome"), std::string::npos);
    EXPECT_EQ(lines[0].substr(lines[0].rfind(' ') + 1), "Board");
    std::multiset<std::string> boards;
    for (std::size_t i = 1; i < lines.size(); ++i)
        boards.insert(lines[i].substr(lines[i].rfind(' ') + 1));
    EXPECT_EQ(boards, (std::multiset<std::string>{"parport:0x378", "parport:0x378",
                                                  "i2c:/dev/i2c-1"}));

    // Without --count, one pager on each board.
    const Result each = run({simulate(), "--board=parport:0x378", "--board=i2c:/dev/i2c-1",
                             "write", path("t.tbl")});
    EXPECT_EQ(each.code, 0) << each.err;
    EXPECT_NE(each.err.find("2 of 2 pagers written."), std::string::npos) << each.err;

    // A pager that fails: the other board's pager is finished, the run ends and says so.
    prepare = [](Station& s) {
        if (s.board().name().find("i2c") != std::string::npos)
            s.sim_pager()->faults.flip_address = 0x200;
    };
    const Result f = run({simulate(), "--board=parport:0x378", "--board=i2c:/dev/i2c-1", "write",
                          path("t.tbl"), "--count", "4", "--auto-inc", "1"});
    prepare = nullptr;
    // Exit 1: the run ended on the failed pager, after the parallel board's first pager was
    // finished.
    EXPECT_EQ(f.code, 1) << f.err;
    EXPECT_NE(f.err.find("i2c:/dev/i2c-1: Verify Error!"), std::string::npos) << f.err;
    EXPECT_NE(f.err.find("i2c:/dev/i2c-1: pager 2 of 4 failed; its 1st capcode 0001001 will "
                         "not be handed out again (the pager may hold it)."),
              std::string::npos) << f.err;
    EXPECT_NE(f.err.find("1 of 4 pagers written.\nThe next pager would get 1st capcode 0001002."),
              std::string::npos) << f.err;
}

// Ctrl-C while two boards write: the first lets both pagers finish, the second stops the writes
// at their next page. (The other board may be done before the signals come; only the board that
// takes them is asserted page by page.)
TEST_F(CliTest, InterruptsEndEveryBoardCleanly) {
    save("t.tbl", crafted());
    for (int signals : {1, 2}) {
        // The hook runs on the parallel board only. It fires on the commit of the page at address
        // 160 (10 × 16), after which the pager holds 176 bytes, the count the two-signal message
        // names. One signal is SIGINT; two are SIGINT then SIGTERM.
        prepare = [signals](Station& s) {
            if (s.board().name() != "parallel-port board") return;
            s.sim_pager()->on_commit = [signals](int page) {
                if (page != 10 * 16) return;
                for (int i = 0; i < signals; ++i) std::raise(i == 0 ? SIGINT : SIGTERM);
            };
        };
        const Result w = run({simulate(), "--board=parport:0x378", "--board=i2c:/dev/i2c-1",
                              "write", path("t.tbl"), "--count", "4"});
        EXPECT_EQ(w.code, 130) << w.err;
        // One signal lets both pagers of the round finish and verify, so 2 of 4 are written and
        // the exit code is 130.
        if (signals == 1) {
            EXPECT_NE(w.err.find("Stopped at your request after the pagers being written were "
                                 "verified.\n2 of 4 pagers written.\n"),
                      std::string::npos) << w.err;
        } else {
            // Two signals stop the parallel board's pager after the page that raised them. That
            // pager must be written again, and no next pager is asked for.
            EXPECT_NE(w.err.find("parport:0x378: pager 1 of 4 stopped at your request: it holds "
                                 "176 of the table's 1024 bytes; write it again."),
                      std::string::npos) << w.err;
            EXPECT_EQ(w.err.find("Insert the next pager"), std::string::npos) << w.err;
        }
    }
    prepare = nullptr;
}

TEST_F(CliTest, LogAndBackupsShowWhatTheRunsLeft) {
    // Before any write, the log verb prints nothing on stdout and explains on stderr, and the
    // backups verb names the empty folder.
    const Result none = run({"log"});
    EXPECT_EQ(none.code, 0);
    EXPECT_EQ(none.out, "");
    EXPECT_NE(none.err.find("No pager has been written yet"), std::string::npos);
    EXPECT_NE(run({"backups"}).err.find("No backups in " + path("records/backups")),
              std::string::npos);

    save("t.tbl", crafted());
    std::istringstream enters("\n\n");
    ASSERT_EQ(
        run({"write", path("t.tbl"), "--auto-inc", "1", "--count", "3", simulate()}, &enters).code,
        0);
    // A fourth write fails its verify and is logged as such.
    prepare = [](Station& s) { s.sim_pager()->faults.flip_address = 0x200; };
    EXPECT_EQ(run({"write", path("t.tbl"), simulate()}).code, 1);
    prepare = nullptr;

    const Result log = run({"log"});
    ASSERT_EQ(log.code, 0) << log.err;
    std::vector<std::string> lines;
    std::istringstream text(log.out);
    for (std::string l; std::getline(text, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 5u) << log.out;  // the header and one line per pager
    EXPECT_EQ(lines[0].rfind("Time", 0), 0u);
    for (std::size_t i = 1; i <= 3; ++i) {
        // Line i holds capcode 000100(i-1): 0001000, 0001001 and 0001002.
        EXPECT_NE(lines[i].find("000100" + std::to_string(i - 1)), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find("Verify Success!"), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find(path("t.tbl")), std::string::npos) << lines[i];
    }
    EXPECT_NE(lines[4].find("Verify Error!"), std::string::npos) << lines[4];

    ASSERT_EQ(run({"read", "-o", path("back.tbl"), simulate()}).code, 0);
    const Result backups = run({"backups"});
    ASSERT_EQ(backups.code, 0);
    // Exactly one newline: the read made the only backup, which is listed by its full path under
    // records/backups/.
    ASSERT_EQ(std::count(backups.out.begin(), backups.out.end(), '\n'), 1) << backups.out;
    const std::string listed = backups.out.substr(0, backups.out.size() - 1);
    EXPECT_EQ(listed.rfind(path("records/backups/"), 0), 0u);
    std::ifstream f(listed, std::ios::binary);
    PagerImage::Bytes b{};
    f.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
    EXPECT_EQ(PagerImage(b), pager_now());  // as it came from the pager
}

TEST_F(CliTest, TestPagesGoToTheTablesCapcodesThroughTheNamedInstrument) {
    PagerImage t = crafted();
    // Capcode 3 is stored and enabled, yet the first run names no CAP3. With --all it is paged
    // too, as 0004242.
    store_capcode(t, 2, 4242);
    t.set(mm::capcode_enable(2), 1);
    save("t.tbl", t);
    const std::string lines = path("8648a.txt");
    const Result one = run({"page", path("t.tbl"), "--instrument=sim:" + lines});
    ASSERT_EQ(one.code, 0) << one.err;
    EXPECT_NE(one.err.find("Transmit Success !"), std::string::npos) << one.err;

    std::ifstream in(lines);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The sim instrument writes its lines to the named file; capcode 1 appears after CAP1: as its
    // seven-digit text.
    EXPECT_NE(all.find("CAP1:" + capcode_text(capcode_value(t, 0))), std::string::npos) << all;
    EXPECT_EQ(all.find("CAP3:"), std::string::npos) << all;

    const Result every = run({"page", path("t.tbl"), "--all", "--instrument=sim:" + lines});
    ASSERT_EQ(every.code, 0) << every.err;
    std::ifstream again(lines);
    all.assign(std::istreambuf_iterator<char>(again), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("CAP3:0004242"), std::string::npos) << all;

    // A generator that refuses the page: the error box's text, exit 1.
    t.set(mm::kFrequency, 0);
    store_capcode(t, 0, 2097151);
    save("t.tbl", t);
    const Result refused = run({"page", path("t.tbl"), "--instrument=pocsag:" + path("p.wav")});
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("Capcode1Transmit Error!"), std::string::npos) << refused.err;
    EXPECT_EQ(run({"page", path("missing.tbl")}).code, 5);
}

// Only one Enter. The second pager is written after it, then the input ends at the next question
// and the run stops with exit 1. --auto-inc=both has raised each capcode by one.
TEST_F(CliTest, ProductionRunOfBothCapcodesStopsWhenTheInputEnds) {
    save("t.tbl", crafted());
    std::istringstream one_enter("\n");
    const Result w =
        run({"write", path("t.tbl"), "--auto-inc=both", "--count=3", simulate()}, &one_enter);
    EXPECT_EQ(w.code, 1);
    EXPECT_NE(w.err.find("2 of 3 pagers written."), std::string::npos);
    EXPECT_EQ(capcode_value(pager_now(), 0), 1001u);
    EXPECT_EQ(capcode_value(pager_now(), 1), 654322u);
}

TEST_F(CliTest, DumpJsonNamesTheCraftedFields) {
    save("t.tbl", crafted());
    // The JSON's fields object maps each setting's name to its shown value. Only the crafted
    // settings are checked by value; the rest are checked for presence.
    const Result d = run({"dump", path("t.tbl"), "--json"});
    ASSERT_EQ(d.code, 0) << d.err;
    const auto doc = nlohmann::json::parse(d.out);
    const auto& f = doc.at("fields");
    EXPECT_EQ(f.at("capcode_record_1"), 1000);
    EXPECT_EQ(f.at("capcode_record_2"), 654321);
    EXPECT_EQ(f.at("capcode_enable_2"), true);
    EXPECT_EQ(f.at("alert_tone"), "Vibration");
    EXPECT_EQ(f.at("battery_low"), "1.24V");
    EXPECT_EQ(f.at("mail_drop_enable_3"), true);
    EXPECT_EQ(f.at("mail_drop_alert_3"), "16 sec");
    EXPECT_EQ(f.at("password"), "1234");
    EXPECT_EQ(f.at("prompt_5"), "  Gr\u00FC\u00DFe");
    EXPECT_EQ(f.at("frequency"), 1530000);
    EXPECT_EQ(f.at("band_digit"), "130-180MHz");
    EXPECT_EQ(f.at("baud_code"), "1200 bps");
    EXPECT_EQ(f.at("id_model"), "RV617");
    EXPECT_TRUE(f.contains("main_word") && f.contains("ref_word") && f.contains("contrast") &&
                f.contains("pager_menu") && f.contains("lockout_time") &&
                f.contains("prompt_language") && f.contains("function_enables_4"));

    const Result text = run({"dump", path("t.tbl")});
    ASSERT_EQ(text.code, 0);
    // The text form pads each name to one column, so capcode_record_1 is followed by spaces up to
    // its value.
    EXPECT_NE(text.out.find("capcode_record_1       0001000\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("alert_tone             Vibration\n"), std::string::npos);
}

// Four settings and one byte that no setting owns are changed. The fields list names exactly those
// four settings, and the byte appears under bytes with its address and its new value b.
TEST_F(CliTest, DiffListsExactlyTheChangedFieldsThenOtherBytes) {
    const PagerImage a = crafted();
    PagerImage b = a;
    b.set(mm::kContrast, 9);
    store_capcode(b, 2, 42);
    ASSERT_EQ(store_prompt(b, 7, "HELLO"), PromptStore::Stored);
    b.set(mm::kManualAlertOverride, 1);
    b[0x350] = 0x77;  // no setting lives there
    save("a.tbl", a);
    save("b.tbl", b);

    const Result d = run({"diff", path("a.tbl"), path("b.tbl"), "--json"});
    ASSERT_EQ(d.code, 0) << d.err;
    const auto doc = nlohmann::json::parse(d.out);
    std::set<std::string> names;
    for (const auto& f : doc.at("fields")) names.insert(f.at("name").get<std::string>());
    EXPECT_EQ(names, (std::set<std::string>{"contrast", "capcode_record_3", "prompt_7",
                                            "manual_alert_override"}));
    ASSERT_EQ(doc.at("bytes").size(), 1u);
    EXPECT_EQ(doc.at("bytes")[0].at("address"), 0x350);
    EXPECT_EQ(doc.at("bytes")[0].at("b"), 0x77);

    const Result text = run({"diff", path("a.tbl"), path("b.tbl")});
    // The text form shows old -> new; the defaults' third capcode reads 1234561.
    EXPECT_NE(text.out.find("1234561 -> 0000042\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("\nOther bytes that differ:\n0x350 "), std::string::npos) << text.out;
    EXPECT_TRUE(text.out.ends_with(" -> 77\n")) << text.out;
    // Identical files give a single line and no field list.
    EXPECT_EQ(run({"diff", path("a.tbl"), path("a.tbl")}).out, "The tables hold the same bytes.\n");
}

TEST_F(CliTest, DetectListsEveryPortProbed) {
    // With --port=0x278 the board is found at that port.
    const Result found = run({"detect", simulate(), "--port=0x278"});
    EXPECT_EQ(found.code, 0);
    EXPECT_NE(found.out.find("Backend: simulated board, pager memory in " + pager_file),
              std::string::npos);
    EXPECT_NE(found.out.find("Port 0x278 (simulated board): the board answered\n"),
              std::string::npos)
        << found.out;
    EXPECT_NE(found.out.find("Board found at 0x278."), std::string::npos);

    // With SDA held low nothing answers. Each of the three ports is listed, in the order 0x378,
    // 0x278, 0x3BC, and detect exits 3.
    prepare = [](Station& s) { s.sim_pager()->faults.stuck = SimFaults::Stuck::SdaLow; };
    const Result none = run({"detect", simulate()});
    EXPECT_EQ(none.code, 3);
    EXPECT_NE(none.out.find("Port 0x378 (simulated board): no answer\nPort 0x278: no answer\n"
                            "Port 0x3BC: no answer\n"),
              std::string::npos)
        << none.out;
    EXPECT_NE(none.err.find("The Board is not responding!"), std::string::npos);
}

// detect through ppdev on a made-up system: each reason a port is out of reach is named.
TEST_F(CliTest, DetectNamesWhyEachPortIsOutOfReach) {
    // Each case builds a made-up system root. proc says whether the kernel lists a parallel port,
    // device whether /dev/parport0 exists, and unprivileged whether detect runs without root. says
    // is the reason expected in the output.
    struct Case {
        const char* name;
        bool proc, device;
        bool unprivileged;
        const char* says;
    };
    const Case cases[] = {
        {"no parport driver", false, false, false, "modprobe parport_pc ppdev"},
        {"no ppdev", true, false, false, "The ppdev module is not loaded"},
        {"port held by another driver", true, true, false, "is held by another driver"},
        {"permission", true, true, true, "add your user to that group"},
    };
    for (const Case& c : cases) {
        const fs::path root = dir / c.name;
        fs::create_directories(root / "dev");
        if (c.proc) {
            fs::create_directories(root / "proc/sys/dev/parport/parport0");
            // 888 in decimal is 0x378, the port the output must name.
            std::ofstream(root / "proc/sys/dev/parport/parport0/base-addr") << "888\t1912\n";
        }
        if (c.device) std::ofstream(root / "dev/parport0") << "";  // no port behind it
        // mkdtemp makes the folder for its owner alone. Read and search rights for others are
        // therefore added from root/dev up through the test folder, so the unprivileged run can
        // reach the files.
        for (fs::path p = root / "dev"; p != dir.parent_path(); p = p.parent_path())
            fs::permissions(p, fs::perms::others_read | fs::perms::others_exec,
                            fs::perm_options::add);
        if (c.proc)
            for (const fs::path& p : fs::recursive_directory_iterator(root / "proc"))
                fs::permissions(p, fs::perms::others_read | fs::perms::others_exec,
                                fs::perm_options::add);
        auto detect = [&] {
            std::istringstream no_input;
            std::ostringstream out, err;
            CliEnvironment env{no_input, out, err, false, {}, {}};
            env.adjust_options = [&](StationOptions& o) {
                o.simulated_clock = true;
                o.records_dir = path("records");
                o.link.system_root = root.string();
            };
            const char* argv[] = {"rv617t-cli", "detect"};
            const int code = run_cli(2, argv, env);
            return std::to_string(code) + "\n" + out.str();
        };
        // Every case must end in exit 3 (no board), name the ppdev backend and give its own
        // reason.
        const std::string seen = c.unprivileged ? test::as_unprivileged(detect) : detect();
        EXPECT_EQ(seen.substr(0, 2), "3\n") << c.name << "\n" << seen;
        EXPECT_NE(seen.find("Backend: ppdev"), std::string::npos) << c.name << "\n" << seen;
        EXPECT_NE(seen.find("Port 0x378"), std::string::npos) << c.name << "\n" << seen;
        EXPECT_NE(seen.find(c.says), std::string::npos) << c.name << "\n" << seen;
    }
}

// The same table written through each kind of simulated board leaves the same pager.
TEST_F(CliTest, EveryKindOfBoardWritesTheSamePager) {
    save("t.tbl", crafted());
    std::optional<PagerImage> first;
    // Four ways to name a board. Removing the memory file first gives each write a fresh pager,
    // and every result must equal the first.
    for (const char* board : {"--board=parport", "--board=i2c:/dev/i2c-1@400", "--board=ch341a",
                              "--board=ch341a:2-9@750"}) {
        fs::remove(pager_file);
        const Result r = run({"write", path("t.tbl"), simulate(), board});
        EXPECT_EQ(r.code, 0) << board << r.err;
        EXPECT_NE(r.err.find("Verify Success!"), std::string::npos) << board;
        if (!first) first = pager_now();
        EXPECT_EQ(pager_now(), *first) << board;
    }
}

TEST_F(CliTest, DetectNamesTheSimulatedAdapterAndWhetherThePagerAnswered) {
    struct Case {
        const char* board;
        const char* named;
    };
    for (const Case& c :
         {Case{"--board=i2c:/dev/i2c-4", "I2C adapter /dev/i2c-4 (simulated adapter)"},
          Case{"--board=ch341a:3-7", "CH341A 3-7"}}) {
        prepare = nullptr;
        // When the pager is found, the whole output is the board's name and the found line. With
        // every select refused the board is still found, so detect exits 0 but says no pager
        // answered.
        const Result found = run({"detect", simulate(), c.board});
        EXPECT_EQ(found.code, 0) << found.err;
        EXPECT_EQ(found.out, std::string("Board: ") + c.named + "\nBoard found: " + c.named +
                                 ", the pager answered.\n");
        prepare = [](Station& s) { s.sim_pager()->faults.refuse_selects = 1'000'000; };
        const Result pulled = run({"detect", simulate(), c.board});
        EXPECT_EQ(pulled.code, 0);
        EXPECT_NE(pulled.out.find(", no pager answered."), std::string::npos) << pulled.out;
    }
}

// On a real machine detect looks at every kind: here a made-up system whose I2C adapters lack
// their module, and CH341As on a simulated USB, one of them claimed by another program.
TEST_F(CliTest, DetectListsEveryKindWithItsReasons) {
    // A sysfs with one I2C adapter and no i2c-dev nodes, plus a simulated USB with two CH341As:
    // one at 3-7, and one at 3-9 with serial B2 that another program has claimed.
    const fs::path root = dir / "system";
    fs::create_directories(root / "sys/bus/i2c/devices/i2c-0");
    SimClock usb_clock;
    SimulatedPager first(usb_clock, {}), second(usb_clock, {});
    auto usb = std::make_shared<SimUsbSystem>();
    usb->add(first, usb_clock, {3, 7, {}, {}});
    // claimed is set on the entry that add returns, before the run sees it.
    usb->add(second, usb_clock, {3, 9, "B2", {}}).claimed = true;
    std::istringstream no_input;
    std::ostringstream out, err;
    CliEnvironment env{no_input, out, err, false, {}, {}};
    env.adjust_options = [&](StationOptions& o) {
        o.simulated_clock = true;
        o.records_dir = path("records");
        o.link.system_root = root.string();
        o.link.usb = usb;
    };
    const char* argv[] = {"rv617t-cli", "detect", "--board=ch341a:3-7"};
    // The chosen board, 3-7, answers, so detect exits 0 even though the other kinds report their
    // reasons.
    EXPECT_EQ(run_cli(3, argv, env), 0) << err.str();
    const std::string text = out.str();
    for (const char* line : {"Board: CH341A 3-7\n",
                             "Parallel ports (ppdev (/dev/parportN)):\nPort 0x378: no answer - The "
                             "kernel knows no parallel port",
                             "I2C adapters:\n  none - The kernel has 1 I2C adapter(s) but the "
                             "i2c-dev module is not loaded",
                             "CH341A programmers:\n  3-7: the pager answered\n  3-9 (serial B2): "
                             "it is busy: another program has claimed it.\n",
                             "Board found: CH341A 3-7, the pager answered.\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n---\n" << text;
}

// Off a terminal each status ends its own line. On a terminal the status is redrawn after a
// carriage return with a bar up to 100%, and ESC [K clears the rest of the line before the newline
// ends it.
TEST_F(CliTest, ProgressIsABarOnATerminalAndStatusLinesElsewhere) {
    save("t.tbl", crafted());
    const Result plain = run({"write", path("t.tbl"), simulate()});
    EXPECT_EQ(plain.err.find('\r'), std::string::npos);
    EXPECT_NE(plain.err.find("Writing Now.......\n"), std::string::npos);
    const Result bar = run({"write", path("t.tbl"), simulate()}, nullptr, true);
    EXPECT_NE(bar.err.find("\rWriting Now....... ["), std::string::npos);
    EXPECT_NE(bar.err.find("100%"), std::string::npos);
    EXPECT_NE(bar.err.find("%\x1b[K\nVerify Success!\n"), std::string::npos);  // bar line ended
}

// One run per case, checking its exit code and a piece of stderr: 0 done, 2 usage, 3 no board, 4
// another model in the board, 5 a file problem.
TEST_F(CliTest, ExitCodes) {
    save("t.tbl", crafted());
    PagerImage foreign = build_defaults();
    // Writing XY999 over the model bytes makes a table of another model.
    std::ranges::copy(std::string("XY999"), foreign.region(mm::kIdModel).begin());
    save("foreign.bin", foreign);
    struct Case {
        const char* what;
        std::vector<std::string> args;
        bool no_board;
        int code;
        const char* message;  // on stderr
    };
    const std::string sim = simulate();
    const std::vector<Case> cases = {
        {"dump", {"dump", path("t.tbl")}, false, 0, ""},
        {"write", {"write", path("t.tbl"), sim}, false, 0, "Verify Success!"},
        {"no verb", {sim}, false, 2, "A subcommand is required"},
        {"unknown option", {"dump", path("t.tbl"), "--bogus"}, false, 2, "--bogus"},
        {"bad --auto-inc", {"write", path("t.tbl"), "--auto-inc", "3", sim}, false, 2, "auto-inc"},
        {"bad --count", {"write", path("t.tbl"), "--count", "0", sim}, false, 2, "count"},
        {"read without -o", {"read", sim}, false, 2, "--output is required"},
        {"no board", {"read", "-o", path("r.tbl"), sim}, true, 3, "The Board is not responding!"},
        {"no board to write",
         {"write", path("t.tbl"), sim},
         true,
         3,
         "The Board is not responding!"},
        {"another model",
         {"read", "-o", path("r.tbl"), "--simulate=" + path("foreign.bin")},
         false,
         4,
         "This pager is not RV-617 !\n\nIt is XY999"},
        {"missing table", {"dump", path("none.tbl")}, false, 5, "none.tbl: no such file"},
        {"missing table to write",
         {"write", path("none.tbl"), sim},
         false,
         5,
         "none.tbl: no such file (check its name"},
        {"unwritable output",
         {"read", "-o", path("no/such/dir/r.tbl"), sim},
         false,
         5,
         "can not be written"},
        {"unusable pager file",
         {"detect", "--simulate=" + path("no/dir/p.bin")},
         false,
         5,
         "p.bin"},
    };
    for (const Case& c : cases) {
        // c is captured by reference; it stays valid for each run because cases lives until the
        // loop ends.
        prepare = [&c](Station& s) {
            // The board stays silent for the no-board cases.
            if (c.no_board) s.sim_pager()->faults.stuck = SimFaults::Stuck::SdaLow;
        };
        std::vector<std::string> words{"rv617t-cli"};
        words.insert(words.end(), c.args.begin(), c.args.end());
        std::vector<const char*> argv;
        for (const auto& w : words) argv.push_back(w.c_str());
        std::istringstream in;
        std::ostringstream out, err;
        CliEnvironment env{in, out, err, false, {}, {}};
        env.adjust_options = [this](StationOptions& o) {
            o.simulated_clock = true;
            o.records_dir = path("records");
        };
        // The hook goes straight into the environment here, without run()'s station pointer.
        env.prepare_station = prepare;
        EXPECT_EQ(run_cli(static_cast<int>(argv.size()), argv.data(), env), c.code)
            << c.what << err.str();
        // Each case's message must appear in stderr; the empty one for dump always matches.
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.what << ": " << err.str();
    }
    // Help and version need nothing and list the exit codes.
    const Result help = run({"--help"});
    // --help lists the exit codes, 4 among them. A verb's help shows its own options in plain
    // words, with no ":{" or REQUIRED in its text.
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("4  the pager is not an RV-617"), std::string::npos);
    // A verb's help: its own options in plain words, then those every verb takes.
    const Result write_help = run({"write", "--help"});
    EXPECT_NE(write_help.out.find("--auto-inc 1|2|both "), std::string::npos) << write_help.out;
    EXPECT_NE(write_help.out.find("--count N "), std::string::npos) << write_help.out;
    EXPECT_NE(write_help.out.find("  FILE  "), std::string::npos) << write_help.out;
    EXPECT_EQ(write_help.out.find(":{"), std::string::npos) << write_help.out;
    EXPECT_EQ(write_help.out.find("REQUIRED"), std::string::npos) << write_help.out;
    EXPECT_NE(write_help.out.find("Options of every verb (before or after it):\n  --simulate [=FILE]"),
              std::string::npos) << write_help.out;
    EXPECT_NE(run({"read", "--help"}).out.find("-o,--output FILE (required)"), std::string::npos);
    EXPECT_EQ(run({"--version"}).out, "rv617t-cli 3.81\n");
}


TEST_F(CliTest, ShellUsersGetTheWordsTheyNeed) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"wirte", "t.tbl"}, "unknown command 'wirte'; did you mean 'write'?"},
        {{"--port", "0x378", "dmup", "t.tbl"}, "unknown command 'dmup'; did you mean 'dump'?"},
        {{"--simulate", "pager.bin", "read", "-o", "x.tbl"},
         "--simulate takes its file after \"=\": --simulate=pager.bin"},
        {{"--board=parport", "--board=i2c:/dev/i2c-1", "read", "-o", "x.tbl"},
         "read works through one board; several --board options are for write"},
        {{"--board=ch341a", "--board=ch341a", "write", "t.tbl"},
         "--board=ch341a: names the same board as another --board (boards of one kind are told "
         "apart by their port, device or BUS-ADDR)"},
        {{"--board=parport:0x378", "--board=parport:0x278", "--trace=x.vcd", "write", "t.tbl"},
         "--trace records the lines of one board; give one --board with it"},
    };
    // Each mistyped command line exits 2 with a hint: a near verb is suggested, --simulate's "="
    // form is shown, read and --trace take one board, and no board may be named twice.
    for (const auto& c : cases) {
        std::vector<const char*> argv{"rv617t-cli"};
        for (const auto& a : c.args) argv.push_back(a.c_str());
        std::istringstream in;
        std::ostringstream out, err;
        CliEnvironment env{in, out, err, false, {}, {}};
        EXPECT_EQ(run_cli(static_cast<int>(argv.size()), argv.data(), env), 2) << c.message;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }

    // Whatever goes wrong inside a verb ends with a message and an exit code.
    prepare = [](Station&) { throw std::runtime_error("the board's driver went away"); };
    // A throw inside the run, here from the station hook, becomes exit 1 and a single line
    // starting with the program's name.
    const Result thrown = run({"detect", simulate()});
    EXPECT_EQ(thrown.code, 1);
    EXPECT_EQ(thrown.err, "rv617t-cli: the board's driver went away\n");
}

TEST_F(CliTest, OutputStaysOneSettingALineAndValidJson) {
    PagerImage t = crafted();
    // A prompt holding a newline. The text dump shows it escaped as \x0A inside quotes, so each
    // setting keeps to one line, while the JSON keeps the real newline.
    ASSERT_EQ(store_prompt(t, 9, "A\nB"), PromptStore::Stored);
    const std::string odd = path("lat\xE9.tbl");  // a name that is not UTF-8
    ASSERT_EQ(write_table_file(odd, t), "");
    const Result text = run({"dump", odd});
    ASSERT_EQ(text.code, 0) << text.err;
    EXPECT_NE(text.out.find("\"A\\x0AB\"\n"), std::string::npos) << text.out;
    const Result json = run({"dump", odd, "--json"});
    ASSERT_EQ(json.code, 0) << json.err;
    const auto doc = nlohmann::json::parse(json.out);
    // The byte that is not UTF-8 becomes U+FFFD in the JSON file name, which keeps the document
    // valid.
    EXPECT_EQ(doc.at("file"), path("lat\uFFFD.tbl"));
    EXPECT_EQ(doc.at("fields").at("prompt_9"), "A\nB");
    save("b.tbl", crafted());
    EXPECT_EQ(run({"diff", odd, path("b.tbl"), "--json"}).code, 0);
}

TEST_F(CliTest, TheProductionPromptTakesEnterAndStopsOnQ) {
    save("t.tbl", crafted());
    // yes does not start a pager. With yes, Enter and q, the run writes 2 of 5 pagers and exits 1.
    std::istringstream answers("yes\n\nq\n");
    const Result w = run({"write", path("t.tbl"), "--count", "5", simulate()}, &answers);
    EXPECT_EQ(w.code, 1);
    EXPECT_NE(w.err.find("Press Enter to write the next pager, or q and Enter to stop."),
              std::string::npos) << w.err;
    EXPECT_NE(w.err.find("2 of 5 pagers written."), std::string::npos) << w.err;
}

TEST_F(CliTest, OnlyAWholeTableGoesIntoAPager) {
    PagerImage t = crafted();
    save("t.tbl", t);
    // The first 1000 bytes of a good table: too short to write, so the run exits 5 and the pager
    // is untouched.
    std::ofstream(path("short.tbl"), std::ios::binary)
        .write(reinterpret_cast<const char*>(t.bytes().data()), 1000);
    const PagerImage before = pager_now();
    const Result w = run({"write", path("short.tbl"), simulate()});
    // The message names the size found and the 1024 bytes a table needs, and says nothing was
    // written.
    EXPECT_EQ(w.code, 5);
    EXPECT_NE(w.err.find("short.tbl: holds 1000 bytes, not the 1024 of a table; nothing was written"),
              std::string::npos) << w.err;
    PagerImage foreign = t;
    std::ranges::copy(std::string("XY999"), foreign.region(mm::kIdModel).begin());
    save("foreign.tbl", foreign);
    const Result f = run({"write", path("foreign.tbl"), simulate()});
    // A whole table of another model is refused the same way, with exit 5, naming its model bytes.
    EXPECT_EQ(f.code, 5);
    EXPECT_NE(f.err.find("foreign.tbl: not a table of an RV-617 (its model bytes hold \"XY999\""),
              std::string::npos) << f.err;
    EXPECT_EQ(pager_now(), before);
    // Dump still shows a short table, with the window's warning.
    EXPECT_EQ(run({"dump", path("short.tbl")}).code, 0);
}

TEST_F(CliTest, AWriteNeverMakesAnotherModelOrABlankPagerWorse) {
    save("t.tbl", crafted());
    PagerImage foreign = build_defaults();
    std::ranges::copy(std::string("XY999"), foreign.region(mm::kIdModel).begin());
    PagerImage blank;
    blank.bytes().fill(0xFF);
    // Another model and an erased pager (every byte 0xFF, shown as five ÿ) are refused with exit
    // 4, and not a byte is written. --force writes the table over either.
    for (const auto& [name, pager, shown] :
         {std::tuple{"foreign", foreign, "It is XY999"},
          std::tuple{"blank", blank, "It is \u00FF\u00FF\u00FF\u00FF\u00FF"}}) {
        save("pager.bin", pager);
        const Result w = run({"write", path("t.tbl"), simulate()});
        EXPECT_EQ(w.code, 4) << name;
        EXPECT_NE(w.err.find("This pager is not RV-617 !"), std::string::npos) << w.err;
        EXPECT_NE(w.err.find(shown), std::string::npos) << w.err;
        EXPECT_EQ(pager_now(), pager) << name;  // not a byte written
        const Result forced = run({"write", path("t.tbl"), "--force", simulate()});
        EXPECT_EQ(forced.code, 0) << name << forced.err;
        // capcode_enable(1), set by crafted(), shows that the table was written.
        EXPECT_EQ(pager_now().get(mm::capcode_enable(1)), 1);  // the table's, written
    }
}

// Ctrl-C as the operator's signal reaches the program in the middle of a write: the simulated
// pager raises it after its tenth page.
TEST_F(CliTest, InterruptsEndTheRunAfterThePagerOrAtTheNextPage) {
    // The SIGINT disposition before the runs, compared at the end to show that a write restores
    // it.
    struct sigaction before {};
    sigaction(SIGINT, nullptr, &before);
    save("t.tbl", crafted());
    for (int signals : {1, 2}) {
        // Each round starts from a fresh default pager.
        save("pager.bin", build_defaults());
        prepare = [signals](Station& s) {
            s.sim_pager()->on_commit = [signals](int page) {
                if (page != 10 * 16) return;
                for (int i = 0; i < signals; ++i) std::raise(i == 0 ? SIGINT : SIGTERM);
            };
        };
        const Result w = run({"write", path("t.tbl"), "--count", "3", simulate()});
        EXPECT_EQ(w.code, 130) << w.err;
        // With one signal, the pager in hand finishes and verifies, and the run stops before the
        // second pager. With two, the write stops mid-pager and there is no Verify Success!.
        if (signals == 1) {
            EXPECT_NE(w.err.find("Verify Success!"), std::string::npos) << w.err;
            EXPECT_NE(w.err.find("Stopped at your request after a pager written and verified."),
                      std::string::npos) << w.err;
            EXPECT_NE(w.err.find("1 of 3 pagers written."), std::string::npos) << w.err;
        } else {
            EXPECT_EQ(w.err.find("Verify Success!"), std::string::npos) << w.err;
            EXPECT_NE(w.err.find("Stopped at your request during pager 1: it holds 176 of the "
                                 "table's 1024 bytes; write it again."),
                      std::string::npos) << w.err;
            const PagerImage now = pager_now();
            // After two signals the pager holds the table's first 176 bytes, up to and including
            // the page whose commit raised them.
            EXPECT_TRUE(std::equal(now.bytes().begin(), now.bytes().begin() + 176,
                                   crafted().bytes().begin()));
        }
        // The log has the write, as it ended.
        const Result log = run({"log"});
        // The log records how the write ended: success after one signal, the partial write after
        // two.
        EXPECT_NE(log.out.find(signals == 1 ? "Verify Success!" : "Write stopped: the pager holds 176 of 1024 bytes"),
                  std::string::npos) << log.out;
    }
    prepare = nullptr;

    // Ctrl-C typed on the terminal while the run waits for the next pager, in a program whose
    // parent started it with both signals blocked (as some job runners do).
    save("pager.bin", build_defaults());
    int master = -1;
    const pid_t parent = ::getpid();
    // The child gets a new pseudo-terminal as its controlling terminal. A Ctrl-C byte written to
    // master therefore arrives as SIGINT through the terminal's line discipline, as a typed one
    // would.
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    if (child == 0) {
        test::die_with_parent(parent);
        sigset_t both;
        sigemptyset(&both);
        sigaddset(&both, SIGINT);
        sigaddset(&both, SIGTERM);
        // The run must still stop with 130 on the Ctrl-C, as asserted below, even though these
        // signals are blocked.
        pthread_sigmask(SIG_BLOCK, &both, nullptr);
        const std::string file = path("t.tbl"), sim = simulate(), records = path("records");
        const char* argv[] = {"rv617t-cli", "write", file.c_str(), "--count", "2", sim.c_str()};
        CliEnvironment env{std::cin, std::cout, std::cerr, false, {}, {}};
        // The real standard input, the pty, is also given as a descriptor.
        env.in_fd = STDIN_FILENO;
        env.adjust_options = [&records](StationOptions& o) {
            o.simulated_clock = true;
            o.records_dir = records;
        };
        const int code = run_cli(6, argv, env);
        // The terminal stays open until the test has read everything (a pty may drop what is
        // left unread when its last writer goes).
        std::cerr << "[ended]" << std::endl;
        char ack = 0;
        const ssize_t got = ::read(STDIN_FILENO, &ack, 1);
        (void)got;
        // _exit ends the forked copy without running the parent's exit handlers and static
        // destructors, GoogleTest's among them.
        _exit(code);
    }
    std::string seen;
    char buf[512];
    bool typed = false;
    for (;;) {
        // A child that has stopped talking for a minute is stuck: end it rather than wait on.
        pollfd p{master, POLLIN, 0};
        // After sixty seconds of silence the child is killed, so the read below ends the loop
        // instead of waiting on.
        if (::poll(&p, 1, 60'000) == 0) {
            ::kill(child, SIGKILL);
            ADD_FAILURE() << "the program stopped answering:\n" << seen;
        }
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0) break;  // the child has ended and closed the terminal
        seen.append(buf, static_cast<std::size_t>(n));
        // Ctrl-C is sent once, when the run waits for the next pager after the first.
        if (!typed && seen.find("Insert the next pager") != std::string::npos) {
            ASSERT_EQ(::write(master, "\x03", 1), 1);
            typed = true;
        }
        // The newline is the byte the child waits for after [ended]; it then exits and the
        // terminal closes.
        if (seen.find("[ended]") != std::string::npos) {
            ASSERT_EQ(::write(master, "\n", 1), 1);
            typed = true;
        }
    }
    int status = 0;
    // Reaps the child; its exit status is the run's code, passed through _exit.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ::close(master);
    EXPECT_TRUE(WIFEXITED(status)) << seen;
    // 130 and the message show that the Ctrl-C ended the run after the first pager: 1 of 2
    // written.
    EXPECT_EQ(WEXITSTATUS(status), 130) << seen;
    EXPECT_NE(seen.find("Stopped at your request after a pager written and verified."),
              std::string::npos) << seen;
    EXPECT_NE(seen.find("1 of 2 pagers written."), std::string::npos) << seen;

    // Outside a write the signals are as they were before it.
    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, before.sa_handler);
}

TEST_F(CliTest, EncodeTurnsADumpBackIntoTheTable) {
    PagerImage t = crafted();
    t[0x350] = 0x77;            // a byte no setting reads
    t.set(mm::kAlertTone, 7);   // a code without a list entry of its own
    save("t.tbl", t);
    const Result d = run({"dump", path("t.tbl"), "--json"});
    ASSERT_EQ(d.code, 0) << d.err;
    // The dump's JSON becomes encode's input. The table made from it must equal t byte for byte,
    // including the unowned byte and the alert code with no list entry.
    std::ofstream(path("t.json")) << d.out;
    const Result e = run({"encode", path("t.json"), "-o", path("back.tbl")});
    ASSERT_EQ(e.code, 0) << e.err;
    EXPECT_EQ(load("back.tbl"), t);

    // A hand-written template: what it leaves out comes from the base table.
    std::ofstream(path("two.json")) << R"({"fields": {"capcode_record_1": 2000, "baud_code": "2400 bps"}})";
    // With --base, the given table fills whatever the template leaves out; 2400 bps is stored as
    // baud code 1. Without --base the defaults fill it, as the contrast shows.
    ASSERT_EQ(run({"encode", path("two.json"), "-o", path("two.tbl"), "--base", path("t.tbl")}).code, 0);
    PagerImage expected = t;
    store_capcode(expected, 0, 2000);
    expected.set(mm::kBaudCode, 1);
    EXPECT_EQ(load("two.tbl"), expected);
    ASSERT_EQ(run({"encode", path("two.json"), "-o", path("plain.tbl")}).code, 0);
    EXPECT_EQ(load("plain.tbl").get(mm::kContrast), build_defaults().get(mm::kContrast));
}

TEST_F(CliTest, EncodeRefusesBadInputWithOneLineAndWritesNothing) {
    const struct {
        const char* what;
        const char* json;  // nullptr: no file
        std::vector<std::string> more;
        int code;
        const char* message;
    } cases[] = {
        {"malformed", "{\n  \"fields\": {\n    \"contrast\": 4,\n  }\n}\n", {}, 5,
         "in.json: line 4, column 3: malformed JSON: "},
        {"unknown setting", R"({"fields": {"contrat": 4}})", {}, 5,
         "in.json: unknown setting \"contrat\" (did you mean \"contrast\"?)"},
        {"wrong type", R"({"fields": {"capcode_enable_1": "yes"}})", {}, 5,
         "in.json: capcode_enable_1: expected true or false"},
        {"outside limits", R"({"fields": {"contrast": 12}})", {}, 5,
         "in.json: contrast: 12 is outside 1 to 8"},
        {"not a choice", R"({"fields": {"alert_tone": "Tone 5"}})", {}, 5,
         "in.json: alert_tone: \"Tone 5\" is not one of \"Tone 1\", \"Tone 2\", \"Tone 3\", "
         "\"Tone 4\", \"Vibration\""},
        {"missing file", nullptr, {}, 5, "in.json: can not be read: no such file"},
        {"short base", R"({})", {"--base", "short.tbl"}, 5, "short.tbl: holds 1000 bytes, not the 1024 of a table"},
        {"no output", R"({})", {"-o"}, 2, "-o"},
    };
    // Not a table: 1000 bytes, used as the short base.
    std::ofstream(path("short.tbl")) << std::string(1000, 'x');
    for (const auto& c : cases) {
        // Each case starts with no in.json; the missing-file case writes none.
        std::remove(path("in.json").c_str());
        if (c.json) std::ofstream(path("in.json")) << c.json;
        std::vector<std::string> args{"encode", path("in.json")};
        // Every case gets -o out.tbl unless it supplies its own -o, which in the no-output case
        // has no value after it.
        if (c.more.empty() || c.more[0] != "-o") {
            args.push_back("-o");
            args.push_back(path("out.tbl"));
        }
        // short.tbl is turned into its path in the test folder; other extras pass as given.
        for (std::string m : c.more) args.push_back(m == "short.tbl" ? path(m) : m);
        std::vector<const char*> argv{"rv617t-cli"};
        for (const auto& a : args) argv.push_back(a.c_str());
        std::istringstream in;
        std::ostringstream out, err;
        CliEnvironment env{in, out, err, false, {}, {}};
        EXPECT_EQ(run_cli(static_cast<int>(argv.size()), argv.data(), env), c.code) << c.what;
        const std::string said = err.str();
        EXPECT_NE(said.find(c.message), std::string::npos) << c.what << ": " << said;
        // A refused file gets exactly one line of stderr.
        if (c.code == 5) {
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": " << said;
        }
        // No case, not even a usage error, leaves an output table behind.
        EXPECT_FALSE(fs::exists(path("out.tbl"))) << c.what;
    }
}

}  // namespace
}  // namespace rv617
