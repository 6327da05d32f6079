/*
 * Exercises opening and saving 1024-byte pager tables through a FileChooser and a recording host.
 * Each TableFiles test gets its own temporary folder with state.table_path at the default table
 * there. table_open and table_save_as take their path from ScriptedFiles, while table_save writes
 * to table_path without asking. A refused open or failed save must leave both the image and
 * table_path unchanged, so a later Save does not land on the wrong file. Permission tests switch
 * to an unprivileged user because root ignores file modes.
 */
#include "image/table_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>

#include "common/unprivileged.h"
#include "editors/factory_image.h"

namespace rv617 {
namespace {

namespace fs = std::filesystem;

// Plays back queued answers, one per dialog in order, and records the folder each dialog opened
// in; a test must queue an answer for every dialog it causes.
class ScriptedFiles : public FileChooser {
  public:
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> folders;
    std::optional<std::string> choose_open(const std::string& folder) override {
        return next(folder);
    }
    std::optional<std::string> choose_save(const std::string& folder) override {
        return next(folder);
    }

  private:
    std::optional<std::string> next(const std::string& folder) {
        folders.push_back(folder);
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

class TableFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep runs and tests apart; removing the folder first clears
        // leftovers from an aborted run.
        dir = fs::temp_directory_path() /
              ("rv617-table-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        state.app_dir = dir.string();
        state.table_path = (dir / kDefaultTableName).string();
        image = build_defaults();
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const char* name) const { return (dir / name).string(); }
    void write_raw(const std::string& p, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }
    std::vector<std::uint8_t> read_raw(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir;
    ProgramState state;
    PagerImage image;
    RecordingHost host;
    ScriptedFiles files;
};

TEST_F(TableFiles, SaveAndOpenRoundTripEveryByte) {
    // Bytes 993-997 keep their default values, where the table identity checked on open lives.
    // Every other byte gets the pattern a x 7 + 3, wrapping at 256.
    for (int a = 0; a < PagerImage::kSize; ++a)
        if (a < 993 || a > 997) image[a] = static_cast<std::uint8_t>(a * 7 + 3);
    const PagerImage saved = image;
    files.answers = {path("a.tbl")};
    ASSERT_TRUE(table_save_as(state, image, host, files));
    EXPECT_EQ(state.table_path, path("a.tbl"));
    // Save As opens its dialog in the folder of the current table.
    EXPECT_EQ(files.folders.front(), dir.string());
    EXPECT_EQ(read_raw(path("a.tbl")).size(), 1024u);

    image = build_defaults();
    files.answers = {path("a.tbl")};
    ASSERT_TRUE(table_open(state, image, host, files));
    EXPECT_EQ(image, saved);
    EXPECT_TRUE(host.messages.empty());
}

// A refused file is often a good table of something else: Save must not write over it.
TEST_F(TableFiles, RefusedOpenChangesNothingNotEvenTheSaveTarget) {
    // All zeros lacks the identity bytes, so it is refused as the wrong format; the FIFO is
    // refused as not a regular file.
    write_raw(path("zero.tbl"), std::vector<std::uint8_t>(1024, 0));
    ASSERT_EQ(::mkfifo(path("fifo.tbl").c_str(), 0644), 0);
    struct Case {
        const char* name;
        std::string message;
    };
    const Case cases[] = {
        {"zero.tbl",
         "The [" + path("zero.tbl") + "] is not correct format, the file will discard !"},
        {"fifo.tbl", "The [" + path("fifo.tbl") + "] can not be read: Not a regular file"},
    };
    for (const Case& c : cases) {
        const PagerImage before = image;
        host.messages.clear();
        files.answers = {path(c.name)};
        EXPECT_FALSE(table_open(state, image, host, files)) << c.name;
        EXPECT_EQ(image, before);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, c.message);
        EXPECT_EQ(host.messages[0].title, "RV617T");
        EXPECT_EQ(state.table_path, path(kDefaultTableName)) << c.name;
    }
    // Save after the refused opens writes the default table, showing zero.tbl never became the
    // target.
    EXPECT_TRUE(table_save(state, image, host));
    EXPECT_EQ(read_raw(path("zero.tbl")), std::vector<std::uint8_t>(1024, 0));
    EXPECT_EQ(read_raw(path(kDefaultTableName)).size(), 1024u);
}

// Loaded as they are, with one warning naming the file and its size.
TEST_F(TableFiles, ShortAndLongFiles) {
    struct Case {
        std::size_t size;
        bool accepted;
        const char* warning;
    };
    for (Case c :
         {Case{1000, true, "holds 1000 bytes, not 1024; the missing bytes read as 0."},
          Case{2000, true, "holds 2000 bytes, not 1024; only its first 1024 bytes were used."},
          Case{1024, true, nullptr}, Case{997, false, nullptr}}) {
        std::vector<std::uint8_t> bytes(c.size, 0x5A);
        // The identity bytes sit at 993-997. A 997-byte file holds only four of them and is
        // refused; the larger sizes carry all five and load as they are.
        for (std::size_t i = 0; i < 5 && 993 + i < c.size; ++i) bytes[993 + i] = "RV617"[i];
        write_raw(path("f.tbl"), bytes);
        image = build_defaults();
        host.messages.clear();
        files.answers = {path("f.tbl")};
        EXPECT_EQ(table_open(state, image, host, files), c.accepted) << c.size;
        if (c.accepted) {
            EXPECT_EQ(image[999], 0x5A);
            // A 1000-byte file leaves bytes 1000 to 1023 at 0, while larger files fill them from
            // the file.
            EXPECT_EQ(image[1000], c.size > 1000 ? 0x5A : 0) << c.size;
            EXPECT_EQ(image[1023], c.size > 1000 ? 0x5A : 0) << c.size;
            if (c.warning) {
                ASSERT_EQ(host.messages.size(), 1u) << c.size;
                EXPECT_EQ(host.messages[0].text,
                          "The [" + path("f.tbl") + "] " + std::string(c.warning));
                EXPECT_EQ(host.messages[0].icon, Icon::Warning);
            } else {
                EXPECT_TRUE(host.messages.empty()) << c.size;
            }
        } else {
            EXPECT_EQ(host.texts().size(), 1u);
        }
    }
}

TEST_F(TableFiles, DevicesAreNotOpened) {
    files.answers = {std::string("/dev/zero")};
    const PagerImage before = image;
    EXPECT_FALSE(table_open(state, image, host, files));
    EXPECT_EQ(host.texts(),
              std::vector<std::string>{"The [/dev/zero] can not be read: Not a regular file"});
    EXPECT_EQ(image, before);
}

TEST_F(TableFiles, MissingFileCancelAndOverwriteQuestion) {
    files.answers = {std::nullopt, path("nope.tbl")};
    // A cancelled dialog (nullopt) returns false silently. A missing file gets one message, and
    // table_path stays put.
    EXPECT_FALSE(table_open(state, image, host, files));  // cancelled: nothing said
    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(table_open(state, image, host, files));
    EXPECT_EQ(host.texts(), std::vector<std::string>{"This file is not exit!"});
    EXPECT_EQ(state.table_path, path(kDefaultTableName));

    write_raw(path("old.tbl"), {1, 2, 3});
    host.messages.clear();
    // Answering No to the overwrite question leaves the 3-byte file untouched; the Yes below
    // replaces it with 1024 bytes.
    host.answers = {Answer::No};
    files.answers = {path("old.tbl")};
    EXPECT_FALSE(table_save_as(state, image, host, files));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "This file is arealy exist ! \nAre you sure overwrite this file?");
    EXPECT_EQ(host.messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(read_raw(path("old.tbl")).size(), 3u);

    host.answers = {Answer::Yes};
    files.answers = {path("old.tbl")};
    EXPECT_TRUE(table_save_as(state, image, host, files));
    EXPECT_EQ(read_raw(path("old.tbl")).size(), 1024u);
}

TEST_F(TableFiles, SaveBeforeAnyOpenWritesTheDefaultTableWithoutAsking) {
    // The existing one-byte default table is overwritten with no overwrite question and no dialog.
    write_raw(path(kDefaultTableName), {9});
    EXPECT_TRUE(table_save(state, image, host));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(files.folders.empty());
    auto bytes = read_raw(path(kDefaultTableName));
    ASSERT_EQ(bytes.size(), 1024u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), image.bytes().begin()));

    // The built-in default image carries its identity and opens again without complaint.
    EXPECT_TRUE(table_open_path(image, host, state.table_path));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(TableFiles, FailedSaveAsIsReportedAndKeepsTheTarget) {
    fs::create_directories(dir / "sub");
    // The chosen path is a folder that exists, so the overwrite question comes first and then the
    // write fails.
    files.answers = {(dir / "sub").string()};
    host.answers = {Answer::Yes};
    EXPECT_FALSE(table_save_as(state, image, host, files));
    ASSERT_EQ(host.messages.size(), 2u);  // overwrite question, then the failure
    EXPECT_NE(host.messages[1].text.find("can not be written"), std::string::npos);

    EXPECT_EQ(state.table_path, path(kDefaultTableName)) << "a failed Save As keeps the target";
}

// Save As over tables of an ordinary operator (CI runs as root: the saves run as nobody).
TEST_F(TableFiles, SaveAsRespectsWhatTheOperatorMayWrite) {
    // Handing files to another owner and switching to the unprivileged user both need root.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to another owner";
    const test::Unprivileged me = test::unprivileged_user();
    fs::create_directories(dir / "mine");
    fs::create_directories(dir / "theirs");
    ASSERT_EQ(::chown((dir / "mine").c_str(), me.uid, me.gid), 0);
    ::chmod(dir.c_str(), 0755);
    const std::vector<std::uint8_t> old(1024, 0x77);
    // Someone else's table in the operator's folder, and the operator's table in someone
    // else's folder.
    const std::string protected_table = (dir / "mine" / "theirs.tbl").string();
    const std::string own_table = (dir / "theirs" / "mine.tbl").string();
    write_raw(protected_table, old);
    write_raw(own_table, old);
    // protected_table is root's file in the operator's folder; own_table is the operator's file in
    // root's folder. The expected results follow the file's own permission, not the folder's: the
    // first is refused and the target kept, the second is written and becomes the target.
    ASSERT_EQ(::chown(own_table.c_str(), me.uid, me.gid), 0);

    struct Case {
        std::string file;
        std::string result;  // messages, then the table path
    };
    for (const Case& c : {
             Case{protected_table,
                  "This file is arealy exist ! \nAre you sure overwrite this "
                  "file?|The [" +
                      protected_table + "] can not be written: Permission denied|" +
                      path(kDefaultTableName)},
             Case{own_table,
                  "This file is arealy exist ! \nAre you sure overwrite this "
                  "file?|" +
                      own_table},
         }) {
        // as_unprivileged hands back a string, so the messages and resulting table path are joined
        // with | into one comparable result.
        const std::string result = test::as_unprivileged([&] {
            files.answers = {c.file};
            host.messages.clear();
            table_save_as(state, image, host, files);
            std::string out;
            for (const auto& t : host.texts()) out += t + "|";
            return out + state.table_path;
        });
        EXPECT_EQ(result, c.result);
    }
    // Read back as root: the refused table keeps its old bytes, and the operator's table now holds
    // the image.
    EXPECT_EQ(read_raw(protected_table), old);
    const auto saved = read_raw(own_table);
    EXPECT_TRUE(std::equal(saved.begin(), saved.end(), image.bytes().begin()));
}

TEST_F(TableFiles, UnreadableFileIsReported) {
    // A folder named like a table cannot be read as one, and the image must stay unchanged.
    fs::create_directories(dir / "folder.tbl");
    state.table_path = (dir / "folder.tbl").string();
    const PagerImage before = image;
    EXPECT_FALSE(table_open_path(image, host, state.table_path));
    EXPECT_EQ(image, before);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("can not be read"), std::string::npos);
}

// Runs check() as an unprivileged user when the tests run as root (root ignores permissions);
// true when it returned true.
bool as_operator(const std::function<bool()>& check) {
    // The bool travels through the string result of as_unprivileged as "yes" or "no".
    return test::as_unprivileged([&] { return std::string(check() ? "yes" : "no"); }) == "yes";
}

TEST_F(TableFiles, ATableBehindAClosedFolderIsUnreadableNotMissing) {
    // Full permissions on dir let the operator reach closed, whose own permissions are then
    // removed so the table inside cannot be reached.
    fs::permissions(dir, fs::perms::all);
    fs::create_directories(dir / "closed");
    write_raw(path("closed/a.tbl"), std::vector<std::uint8_t>(1024, 1));
    fs::permissions(dir / "closed", fs::perms::none);
    files.answers = {path("closed/a.tbl")};
    // The whole check runs as the operator and must get Permission denied rather than the
    // missing-file message.
    const bool ok = as_operator([&] {
        const PagerImage before = image;
        const bool refused = !table_open(state, image, host, files) && image == before;
        return refused && host.messages.size() == 1 &&
               host.messages[0].text ==
                   "The [" + path("closed/a.tbl") + "] can not be read: Permission denied" &&
               host.messages[0].icon == Icon::Warning;
    });
    // Permissions are restored so TearDown's remove_all can delete the folder.
    fs::permissions(dir / "closed", fs::perms::owner_all);
    EXPECT_TRUE(ok);
}

TEST(TableCaption, AddsThenReplacesTheBracketedPath) {
    const std::string start = "RV617T Pager Programmer V3.81";
    // caption_with_path appends " - [path]", and a later call replaces the bracketed part instead
    // of adding another.
    const std::string one = caption_with_path(start, "/t/a.tbl");
    EXPECT_EQ(one, "RV617T Pager Programmer V3.81 - [/t/a.tbl]");
    EXPECT_EQ(caption_with_path(one, "/t/b.tbl"), "RV617T Pager Programmer V3.81 - [/t/b.tbl]");
}

}  // namespace
}  // namespace rv617
