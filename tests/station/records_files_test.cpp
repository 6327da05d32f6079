// The records on the disk when things go wrong: a disk that fills up during a line of the log, a
// backup name already taken, symbolic links planted in place of the folders or the log, folders
// and files that others can read, and a log far larger than any production line writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/unprivileged.h"
#include "editors/capcode.h"
#include "editors/factory_image.h"
#include "station/records.h"

namespace rv617 {
namespace {

namespace fs = std::filesystem;

std::tm noon() {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 13;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    std::mktime(&t);
    return t;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

PagerImage pager(std::uint32_t capcode) {
    PagerImage image = build_defaults();
    store_capcode(image, 0, capcode);
    return image;
}

// What std::cerr receives while it lives.
class CaptureCerr {
  public:
    CaptureCerr() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
    ~CaptureCerr() { std::cerr.rdbuf(old_); }
    std::string text() const { return text_.str(); }

  private:
    std::ostringstream text_;
    std::streambuf* old_;
};

int lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class RecordsFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/rv617-recfiles-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        data = dir / "rv617t";
    }
    void TearDown() override {
        if (!mounted.empty()) ::umount2(mounted.c_str(), MNT_DETACH);
        fs::remove_all(dir);
    }

    Records records() {
        Records r(data.string(), host, false);
        r.set_clock(noon);
        return r;
    }
    // One whole write: begun, then ended.
    static void write(Records& r, std::uint32_t capcode, const std::string& outcome) {
        r.write_begun(pager(capcode), "/t/a.tbl");
        r.pager_written(pager(capcode), "/t/a.tbl", outcome);
    }
    // Gives the test folder to the user the unprivileged pieces run as.
    void give_away(const fs::path& p) const {
        const test::Unprivileged u = test::unprivileged_user();
        ASSERT_EQ(::lchown(p.c_str(), u.uid, u.gid), 0) << p;
    }

    fs::path dir, data;
    fs::path mounted;  // a small file system the test mounted
    RecordingHost host;
};

TEST_F(RecordsFiles, AnAppendTheDiskCutsShortLeavesTheLogAsItWas) {
    // Which write(2) calls fail (counted from 1 for each case): the first one writes a few bytes
    // and the next says the disk is full, as a full file system does.
    struct Case {
        const char* name;
        int fail_from, fail_to;
        std::vector<std::string> outcomes;  // of the log's rows afterwards
    };
    const Case cases[] = {
        {"begun line cut, the end writes the whole line", 1, 2, {"Verify Success!"}},
        {"both lines cut", 1, 100, {}},
    };
    for (const Case& c : cases) {
        fs::remove_all(data);
        Records r = records();
        write(r, 1, "Verify Success!");
        const std::string before = slurp(data / "production.csv");
        int call = 0;
        r.set_write_call([&](int fd, const void* bytes, std::size_t size) -> ssize_t {
            ++call;
            if (call < c.fail_from || call > c.fail_to) return ::write(fd, bytes, size);
            if (call == c.fail_from) return ::write(fd, bytes, std::min<std::size_t>(size, 10));
            errno = ENOSPC;
            return -1;
        });
        CaptureCerr err;
        write(r, 2, "Verify Success!");
        EXPECT_EQ(lines(err.text()), 1) << c.name << ": " << err.text();
        EXPECT_NE(err.text().find("No space left on device"), std::string::npos) << c.name;

        const std::string after = slurp(data / "production.csv");
        EXPECT_EQ(after.substr(0, before.size()), before) << c.name;
        std::vector<std::string> outcomes;
        for (const LogRow& row : r.log()) {
            ASSERT_EQ(row.size(), LogColumns::kCount) << c.name;
            outcomes.push_back(row[LogColumns::kOutcome]);
        }
        std::vector<std::string> expected{"Verify Success!"};
        expected.insert(expected.end(), c.outcomes.begin(), c.outcomes.end());
        EXPECT_EQ(outcomes, expected) << c.name;

        // With room again, the next write is a line of its own.
        r.set_write_call(::write);
        write(r, 3, "Verify Error!");
        const std::vector<LogRow> rows = r.log();
        ASSERT_EQ(rows.size(), expected.size() + 1) << c.name;
        EXPECT_EQ(rows.back()[LogColumns::capcode(0)], "0000003");
        EXPECT_EQ(rows.back()[LogColumns::kOutcome], "Verify Error!");
    }
}

TEST_F(RecordsFiles, AFullFileSystemCutsNoLineIntoTheLog) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    const fs::path small = dir / "small";
    fs::create_directory(small);
    if (::mount("none", small.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    mounted = small;
    data = small / "rv617t";
    {
        Records r = records();
        write(r, 1, "Verify Success!");
        // The log made to end 40 bytes before the end of its page (the next line does not fit),
        // then every other page of the file system taken.
        const fs::path log = data / "production.csv";
        const std::size_t size = fs::file_size(log);
        const std::size_t pad = 4096 - 40 - size;
        const std::size_t bare = csv_line(production_log_row(pager(2), "", "x", noon())).size();
        std::ofstream(log, std::ios::app)
            << csv_line(production_log_row(pager(2), std::string(pad - bare, 'x'), "x", noon()));
        ASSERT_EQ(fs::file_size(log), 4096u - 40);
        {
            std::ofstream filler(small / "filler", std::ios::binary);
            const std::string block(4096, 'f');
            while (filler.write(block.data(), block.size())) filler.flush();
        }
        const std::string before = slurp(log);
        CaptureCerr err;
        write(r, 3, "Verify Success!");
        r.pager_read(pager(3));  // a backup cut short is not left either
        EXPECT_NE(err.text().find("No space left on device"), std::string::npos) << err.text();
        EXPECT_EQ(slurp(log), before);
        EXPECT_TRUE(r.backups().empty());
    }
}

TEST_F(RecordsFiles, EveryReadKeepsItsOwnBackupAndNoneIsOverwritten) {
    Records r = records();
    fs::create_directories(data / "backups");
    // A file already there under the name the next read would take, and the 9th of a second.
    std::ofstream(data / "backups/2026-12-13T120000-0000008.tbl") << "someone else's";
    for (int n = 2; n <= 9; ++n)
        std::ofstream(data / ("backups/2026-12-13T120000-0000008-" + std::to_string(n) + ".tbl"))
            << n;
    r.pager_read(pager(8));
    r.pager_read(pager(8));
    EXPECT_EQ(slurp(data / "backups/2026-12-13T120000-0000008.tbl"), "someone else's");
    EXPECT_EQ(slurp(data / "backups/2026-12-13T120000-0000008-9.tbl"), "9");
    const std::vector<std::string> names = r.backups();
    ASSERT_EQ(names.size(), 11u);
    EXPECT_EQ(names[0], "2026-12-13T120000-0000008.tbl");
    EXPECT_EQ(names[1], "2026-12-13T120000-0000008-2.tbl");
    EXPECT_EQ(names[9], "2026-12-13T120000-0000008-10.tbl");  // after -9, as they were made
    EXPECT_EQ(names[10], "2026-12-13T120000-0000008-11.tbl");
    const PagerImage expected = pager(8);
    EXPECT_EQ(slurp(data / "backups" / names[10]),
              std::string(expected.bytes().begin(), expected.bytes().end()));
}

// A symbolic link where the records folder, the backups folder or the log should be, pointing
// at a place the operator could write: nothing goes through it, and the message names it.
struct LinkCase {
    const char* name;
    const char* link;  // under the test folder
    bool to_folder;
};

class RecordsLinks : public RecordsFiles, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(RecordsLinks, ARecordsPathThatIsALinkIsRefusedByName) {
    const LinkCase& c = GetParam();
    fs::create_directories(data);
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    const fs::path target = c.to_folder ? elsewhere : elsewhere / "file.csv";
    if (!c.to_folder) std::ofstream(target) << "not a log\n";
    const fs::path link = dir / c.link;
    fs::remove_all(link);
    fs::create_symlink(target, link);
    for (const fs::path& p : {dir, data, elsewhere, target, link}) give_away(p);

    const std::string seen = test::as_unprivileged([&] {
        std::string out;
        {
            CaptureCerr err;
            Records r = records();
            r.pager_read(pager(8));
            write(r, 8, "Verify Success!");
            std::string error;
            r.log(&error);
            r.backups(&error);
            out = err.text() + "read: " + error + "\n";
        }
        return out;
    });
    const std::string refusal = link.string() + " is a symbolic link";
    EXPECT_NE(seen.find(refusal), std::string::npos) << seen;
    EXPECT_NE(seen.find("read: " + refusal), std::string::npos) << seen;
    // Nothing went to the link's target.
    if (c.to_folder)
        EXPECT_TRUE(fs::is_empty(elsewhere)) << fs::directory_iterator(elsewhere)->path();
    else
        EXPECT_EQ(slurp(target), "not a log\n");
}

INSTANTIATE_TEST_SUITE_P(Places, RecordsLinks,
                         ::testing::Values(LinkCase{"records folder", "rv617t", true},
                                           LinkCase{"backups", "rv617t/backups", true},
                                           LinkCase{"log", "rv617t/production.csv", false}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

TEST_F(RecordsFiles, FoldersAndFilesAreMadeForTheOperatorAlone) {
    give_away(dir);
    const std::string seen = test::as_unprivileged([&] {
        ::umask(0);  // the modes asked for, not the ones a umask leaves
        CaptureCerr err;
        Records r = records();
        r.pager_read(pager(8));
        write(r, 8, "Verify Success!");
        std::ostringstream out;
        for (const fs::path& p : {data, data / "backups", data / "production.csv",
                                  data / "backups/2026-12-13T120000-0000008.tbl"}) {
            struct stat st {};
            ::lstat(p.c_str(), &st);
            out << p.filename().string() << " " << std::oct << (st.st_mode & 07777) << "\n";
        }
        return out.str() + err.text();
    });
    EXPECT_EQ(seen,
              "rv617t 700\nbackups 700\nproduction.csv 600\n"
              "2026-12-13T120000-0000008.tbl 600\n");
}

TEST_F(RecordsFiles, WhatOthersCanReadIsToldOncePerRunWithItsMode) {
    fs::create_directories(data / "backups");
    std::ofstream(data / "production.csv") << csv_line(production_log_header());
    ::chmod(data.c_str(), 0755);
    ::chmod((data / "backups").c_str(), 0750);
    ::chmod((data / "production.csv").c_str(), 0644);
    for (const fs::path& p : {dir, data, data / "backups", data / "production.csv"}) give_away(p);
    const std::string seen = test::as_unprivileged([&] {
        CaptureCerr err;
        Records r = records();
        for (int i = 0; i < 2; ++i) {
            r.pager_read(pager(8));
            write(r, 8, "Verify Success!");
        }
        return std::to_string(r.log().size()) + " rows\n" + err.text();
    });
    // The records still go on.
    EXPECT_EQ(seen.substr(0, seen.find('\n')), "2 rows") << seen;
    EXPECT_EQ(lines(seen), 4) << seen;
    for (const std::string& told :
         {"[" + data.string() + "] can be read by other users (mode 0755)",
          "[" + (data / "backups").string() + "] can be read by other users (mode 0750)",
          "[" + (data / "production.csv").string() + "] can be read by other users (mode 0644)"})
        EXPECT_NE(seen.find(told), std::string::npos) << seen;
}

TEST_F(RecordsFiles, ALogOfAnySizeIsReadToItsEnd) {
    // Beyond 64 MiB, where reading once stopped without a word; long table paths make it quick.
    fs::create_directories(data);
    const std::string row =
        csv_line(production_log_row(pager(5), "/t/" + std::string(4000, 'a'), "x", noon()));
    const std::size_t count = (65u << 20) / row.size() + 1;
    {
        std::ofstream log(data / "production.csv", std::ios::binary);
        log << csv_line(production_log_header());
        std::string block;
        for (int i = 0; i < 100; ++i) block += row;
        for (std::size_t i = 0; i < count / 100; ++i) log << block;
        for (std::size_t i = 0; i < count % 100; ++i) log << row;
    }
    Records r = records();
    write(r, 6, "Verify Success!");
    std::size_t rows = 0;
    LogRow last;
    ASSERT_TRUE(r.read_log([&](LogRow&& row) {
        ++rows;
        last = std::move(row);
    }));
    EXPECT_EQ(rows, count + 1);
    EXPECT_EQ(last[LogColumns::capcode(0)], "0000006");
    EXPECT_EQ(last[LogColumns::kOutcome], "Verify Success!");
}

}  // namespace
}  // namespace rv617
