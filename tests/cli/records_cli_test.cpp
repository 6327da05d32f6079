// `rv617t-cli log` and `backups` on records that something went wrong with: a write that never
// ended, a line a crash cut short, a symbolic link in place of the log or the backups folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/cli.h"
#include "editors/capcode.h"
#include "editors/factory_image.h"
#include "station/records.h"

namespace rv617 {
namespace {

namespace fs = std::filesystem;

// Captures one CLI invocation: its exit code and everything it wrote to stdout and stderr.
struct Result {
    int code;
    std::string out, err;
};

class RecordsCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp rewrites the trailing XXXXXX in place, so the template must be a writable array
        // rather than a string literal.
        char name[] = "/tmp/rv617-reccli-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        // The records path is only named here; the first test's Records writes go there, and the
        // second test creates it itself.
        data = dir / "records";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the CLI with argc 2 (program name and verb) and empty input; adjust_options points
    // records_dir at the test's data, so the CLI reads exactly what the test wrote.
    Result run(const std::string& verb) {
        const char* argv[] = {"rv617t-cli", verb.c_str()};
        std::istringstream in;
        std::ostringstream out, err;
        CliEnvironment env{in, out, err, false, {}, {}};
        env.adjust_options = [this](StationOptions& o) { o.records_dir = data.string(); };
        const int code = run_cli(2, argv, env);
        return {code, out.str(), err.str()};
    }

    fs::path dir, data;
    RecordingHost host;
};

TEST_F(RecordsCliTest, LogTellsAWriteThatNeverEndedAndALineCutShort) {
    {
        // Each Records lives in its own scope, so it is destroyed before the next step touches the
        // same files.
        Records records(data.string(), host, false);
        PagerImage image = build_defaults();
        store_capcode(image, 0, 41);
        records.write_begun(image, "/t/a.tbl");
        records.pager_written(image, "/t/a.tbl", "Verify Success!");
        store_capcode(image, 0, 42);
        // Capcode 42 is begun but never followed by pager_written, as if the process had died
        // mid-write.
        records.write_begun(image, "/t/a.tbl");  // and the process was killed
    }
    // Appended without a trailing newline, so the log ends in a partial line.
    std::ofstream(data / "production.csv", std::ios::app) << "2026-12-13T10:14:00+0000,00000";
    {
        Records records(data.string(), host, false);  // the next run's first write
        PagerImage image = build_defaults();
        store_capcode(image, 0, 43);
        records.write_begun(image, "/t/a.tbl");
        records.pager_written(image, "/t/a.tbl", "Verify Error!");
    }
    const Result log = run("log");
    ASSERT_EQ(log.code, 0) << log.err;
    std::vector<std::string> lines;
    std::istringstream text(log.out);
    for (std::string l; std::getline(text, l);) lines.push_back(l);
    // Five lines: the first is not checked here, then 41 succeeded, 42 unfinished, the cut line,
    // and 43 from the next run, in file order.
    ASSERT_EQ(lines.size(), 5u) << log.out;
    EXPECT_NE(lines[1].find("0000041"), std::string::npos) << lines[1];
    // The suffix length passed to substr equals the length of the expected literal, so each line's
    // tail is compared exactly.
    EXPECT_EQ(lines[1].substr(lines[1].size() - 15), "Verify Success!");
    EXPECT_NE(lines[2].find("0000042"), std::string::npos) << lines[2];
    EXPECT_EQ(lines[2].substr(lines[2].size() - 25), "Write begun, not finished");
    EXPECT_EQ(lines[3].substr(0, 24), "2026-12-13T10:14:00+0000");
    EXPECT_EQ(lines[3].substr(lines[3].size() - 14), "(line cut off)");
    EXPECT_NE(lines[4].find("0000043"), std::string::npos) << lines[4];
    EXPECT_EQ(lines[4].substr(lines[4].size() - 13), "Verify Error!");
}

TEST_F(RecordsCliTest, ALinkInPlaceOfTheLogOrTheBackupsIsNotFollowed) {
    fs::create_directories(data);
    const fs::path elsewhere = dir / "elsewhere";
    // The real log and backups each hold one entry, so following either link would produce output.
    fs::create_directories(elsewhere / "backups");
    std::ofstream(elsewhere / "backups/2026-12-13T101500-0000008.tbl") << "x";
    std::ofstream(elsewhere / "production.csv")
        << csv_line(production_log_header()) << "2026-12-13T10:14:00+0000,0000008\n";
    fs::create_symlink(elsewhere / "backups", data / "backups");
    fs::create_symlink(elsewhere / "production.csv", data / "production.csv");
    for (const char* verb : {"log", "backups"}) {
        const Result r = run(verb);
        EXPECT_EQ(r.code, 5) << verb;
        EXPECT_EQ(r.out, "") << verb;
        const std::string link =
            (data / (verb == std::string("log") ? "production.csv" : "backups")).string();
        EXPECT_NE(r.err.find(link + " is a symbolic link"), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace rv617
