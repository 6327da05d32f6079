// Backups of reads and the production log of writes, on the station's simulated pager: what they
// hold, and that a data folder that cannot be written never makes an operation fail.
#include "station/records.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "editors/capcode.h"
#include "editors/factory_image.h"
#include "station/station.h"

namespace rv617 {
namespace {

namespace fs = std::filesystem;

// Stands in for the editors so the Programmer can run without a window. Every call does nothing
// except capcode_text, which formats the capcode stored at index i of the image it holds by
// reference, so it always shows what the station's image holds at that moment.
class NoEditors : public EditorView {
  public:
    explicit NoEditors(PagerImage& image) : image_(image) {}
    void init_ctl() override {}
    std::string capcode_text(int i) override {
        return rv617::capcode_text(capcode_value(image_, i));
    }
    void set_capcode_text(int, const std::string&) override {}
    void read_capcode() override {}
    void select_band_after_read() override {}
    bool modify_mode() override { return false; }

  private:
    // The station owns this image, so make_station must rebuild the editors right after it
    // replaces the station, before anything calls them.
    PagerImage& image_;
};

// Drops every progress report and status line; the tests check results through the host and the
// records instead.
class NoProgress : public ProgressView {
  public:
    void progress_start(int, int, BarColour) override {}
    void progress(int) override {}
    void status(const std::string&) override {}
};

// Builds a local time on 2026-12-13 at h:m:s. tm_isdst of -1 lets mktime decide daylight saving
// itself. For example, at(10, 15, 0) gives the log time prefix "2026-12-13T10:15:00" and the
// backup name part "2026-12-13T101500".
std::tm at(int h, int m, int s) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 13;
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = s;
    t.tm_isdst = -1;
    std::mktime(&t);  // fills the zone for %z
    return t;
}

// Reads in binary mode, so the bytes of a backup and any CR in the log come back unchanged for
// exact comparison.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets a fresh folder from mkdtemp, with the station's records under dir/data, and
// TearDown removes that folder.
class RecordsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp rewrites the XXXXXX in place, so the name must be a writable array and not a
        // string literal.
        char name[] = "/tmp/rv617-records-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        make_station(dir / "data");
    }
    void TearDown() override {
        station.reset();
        fs::remove_all(dir);
    }

    // The station is built first because the editors and the programmer take references to its
    // image, state, link and records. Passing &station->records() is what makes reads leave
    // backups and writes append log lines.
    void make_station(const fs::path& data, bool window = false) {
        StationOptions o;
        o.link.backend = LinkOptions::Backend::Simulated;
        o.simulated_clock = true;
        o.records_dir = data.string();
        o.window = window;
        station.reset();
        station = std::make_unique<Station>(o, host);
        // A fixed clock makes every backup name and log time known in advance. It also puts two
        // reads in the same second, which forces the name clash tested below.
        station->records().set_clock([] { return at(10, 15, 0); });
        editors = std::make_unique<NoEditors>(station->image());
        programmer =
            std::make_unique<Programmer>(station->link(), station->state(), station->image(), host,
                                         *editors, progress, &station->records());
    }

    fs::path dir;
    RecordingHost host;
    NoProgress progress;
    std::unique_ptr<Station> station;
    std::unique_ptr<NoEditors> editors;
    std::unique_ptr<Programmer> programmer;
};

// A field holding a comma, a quote or a newline is quoted, and each quote inside it is doubled. An
// empty field stays bare. The parser also takes CRLF as a line end.
TEST(RecordsFormat, CsvKeepsEveryFieldThroughARoundTrip) {
    const LogRow row{"plain", "a,b", "say \"hi\"", "two\nlines", ""};
    const std::string line = csv_line(row);
    EXPECT_EQ(line, "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\n");
    EXPECT_EQ(parse_csv(line + "x,y\r\n"), (std::vector<LogRow>{row, {"x", "y"}}));
}

TEST(RecordsFormat, LogRowNamesWhatWentIntoThePager) {
    PagerImage image = build_defaults();
    store_capcode(image, 0, 8);
    image.set(mm::capcode_enable(0), 1);
    store_capcode(image, 5, 2097151);
    image.set(mm::capcode_enable(5), 0);
    image.set(mm::kFrequency, 1530125);  // 153.0125 MHz in 100 Hz units
    image.set(mm::kBaudCode, 2);
    const LogRow row = production_log_row(image, "/t/a,b.tbl", "Verify Error!", at(10, 15, 0));
    ASSERT_EQ(row.size(), production_log_header().size());
    EXPECT_EQ(row[0].substr(0, 19), "2026-12-13T10:15:00");
    EXPECT_EQ(row[1], "0000008");
    EXPECT_EQ(row[2], "1");
    // Columns after the time alternate between capcode and enabled: capcode i sits at 1 + 2i and
    // its flag at 2 + 2i, so the sixth capcode (index 5) is at 11 and its flag at 12.
    EXPECT_EQ(row[11], "2097151");
    EXPECT_EQ(row[12], "0");
    EXPECT_EQ(row[13], "153.0125");
    EXPECT_EQ(row[14], "512");
    EXPECT_EQ(row[15], "/t/a,b.tbl");
    EXPECT_EQ(row[16], "Verify Error!");
    // The name is the time with the colons removed, then the first capcode padded to seven digits.
    EXPECT_EQ(backup_file_name(image, at(10, 15, 0)), "2026-12-13T101500-0000008.tbl");
}

TEST_F(RecordsTest, AReadLeavesOneBackupEqualToThePager) {
    // The simulated pager gets known bytes, with capcode 8 and a translation language set, so the
    // read has something to translate.
    SimulatedPager& pager = *station->sim_pager();
    PagerImage in_pager;
    std::copy(pager.memory().begin(), pager.memory().end(), in_pager.bytes().begin());
    store_capcode(in_pager, 0, 8);
    in_pager.set(mm::kTranslationLanguage, 8);  // German: the window shows other bytes
    in_pager[0x120] = 0x5B;                     // the pager's own code for a letter
    std::copy(in_pager.bytes().begin(), in_pager.bytes().end(), pager.memory().begin());

    programmer->start(PagerOp::Read);
    ASSERT_EQ(host.texts(), std::vector<std::string>{"Read success!"});
    ASSERT_NE(station->image()[0x120], 0x5B);  // translated for the editors

    const std::vector<std::string> backups = station->records().backups();
    ASSERT_EQ(backups, std::vector<std::string>{"2026-12-13T101500-0000008.tbl"});
    const std::string bytes = slurp(dir / "data/backups" / backups[0]);
    // The backup holds the pager's raw bytes, not the translated copy the editors see.
    EXPECT_EQ(bytes, std::string(in_pager.bytes().begin(), in_pager.bytes().end()));

    programmer->start(PagerOp::Read);  // the same second: kept beside the first
    EXPECT_EQ(station->records().backups().size(), 2u);
    EXPECT_FALSE(fs::exists(dir / "data/production.csv"));  // reads are not production
}

TEST_F(RecordsTest, EveryWriteAppendsOneLineWithItsOutcome) {
    station->state().table_path = "/t/line.tbl";
    store_capcode(station->image(), 0, 100);
    programmer->start(PagerOp::Write);

    // The flipped byte makes this second write fail its verify, yet it still adds a log line.
    station->sim_pager()->faults.flip_address = 0x200;  // the verify finds a difference
    programmer->start(PagerOp::Write);

    std::string error;
    const std::vector<LogRow> rows = station->records().log(&error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][1], "0000100");
    EXPECT_EQ(rows[0][15], "/t/line.tbl");
    EXPECT_EQ(rows[0][16], "Verify Success!");
    EXPECT_EQ(rows[1][16], "Verify Error!");
    const std::string text = slurp(dir / "data/production.csv");
    // The log begins with the header line, written when the file is created.
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), csv_line(production_log_header()));

    struct stat st {};
    ASSERT_EQ(stat((dir / "data/production.csv").c_str(), &st), 0);
    // The log can be read and written by its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(RecordsTest, AnAutoIncreaseRunLogsEachPagerWithItsOwnCapcode) {
    station->state().auto_inc1 = true;
    station->state().table_path = "run/t.tbl";  // as a command line names it
    store_capcode(station->image(), 0, 41);
    ASSERT_TRUE(programmer->start(PagerOp::Write));  // the dialog stays open for Write presses
    for (int i = 0; i < 3; ++i) programmer->write_cycle();
    const std::vector<LogRow> rows = station->records().log();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][1], "0000041");
    EXPECT_EQ(rows[1][1], "0000042");
    EXPECT_EQ(rows[2][1], "0000043");
    // A relative table path is stored as an absolute path, joined to the current directory.
    EXPECT_EQ(rows[0][15], (fs::current_path() / "run/t.tbl").string());  // by its whole path
}

TEST_F(RecordsTest, ALineCutOffByACrashStaysOnItsOwn) {
    fs::create_directories(dir / "data");
    // The log ends partway through a line with no line end. The next write must begin a new line,
    // so the broken row reads back as its own two-field row.
    std::ofstream(dir / "data/production.csv")
        << csv_line(production_log_header()) << "2026-12-13T10:14:00+0000,00000";
    programmer->start(PagerOp::Write);
    const std::vector<LogRow> rows = station->records().log();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (LogRow{"2026-12-13T10:14:00+0000", "00000"}));
    EXPECT_EQ(rows[1][16], "Verify Success!");
}

TEST_F(RecordsTest, AnUnwritableDataFolderWarnsOnceAndTheOperationsSucceed) {
    // With a plain file as the parent, the data folder can never be created.
    std::ofstream(dir / "plain-file") << "x";  // a file where the folder should be
    for (bool window : {false, true}) {
        host.messages.clear();
        make_station(dir / "plain-file/rv617t", window);
        ::testing::internal::CaptureStderr();
        programmer->start(PagerOp::Read);
        programmer->start(PagerOp::Write);
        programmer->start(PagerOp::Write);
        const std::string err = ::testing::internal::GetCapturedStderr();

        std::vector<std::string> expected{"Read success!", "Verify Success!", "Verify Success!"};
        // With a window, a warning appears second, between the read's result and the first write's
        // result. Its text is taken from the host itself, so only its icon and part of its wording
        // are checked.
        if (window) expected.insert(expected.begin() + 1, host.messages.at(1).text);
        EXPECT_EQ(host.texts(), expected) << "window " << window;
        if (window) {
            EXPECT_EQ(host.messages[1].icon, Icon::Warning);
            EXPECT_NE(host.messages[1].text.find("can not be kept"), std::string::npos);
        }
        // One line on stderr for the whole run.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        // The message names the path that failed.
        EXPECT_NE(err.find("plain-file"), std::string::npos);
    }
}

// An absolute XDG_DATA_HOME is used as the base, and a relative one falls back to
// HOME/.local/share. The test sets both variables and then puts back the values it found.
TEST(RecordsPlace, FollowsTheBaseDirectoryRules) {
    const char* old_xdg = std::getenv("XDG_DATA_HOME");
    const std::string saved = old_xdg ? old_xdg : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_DATA_HOME", "/x/data", 1);
    EXPECT_EQ(default_records_dir(), "/x/data/rv617t");
    setenv("XDG_DATA_HOME", "relative", 1);  // not a valid setting: ignored
    setenv("HOME", "/home/op", 1);
    EXPECT_EQ(default_records_dir(), "/home/op/.local/share/rv617t");
    setenv("HOME", home.c_str(), 1);
    if (old_xdg)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace rv617
