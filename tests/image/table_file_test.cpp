#include "image/table_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>

#include "editors/factory_image.h"

namespace rv617 {
namespace {

namespace fs = std::filesystem;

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
    for (int a = 0; a < PagerImage::kSize; ++a)
        if (a < 993 || a > 997) image[a] = static_cast<std::uint8_t>(a * 7 + 3);
    const PagerImage saved = image;
    files.answers = {path("a.tbl")};
    ASSERT_TRUE(table_save_as(state, image, host, files));
    EXPECT_EQ(state.table_path, path("a.tbl"));
    EXPECT_EQ(files.folders.front(), dir.string());
    EXPECT_EQ(read_raw(path("a.tbl")).size(), 1024u);

    image = build_defaults();
    files.answers = {path("a.tbl")};
    ASSERT_TRUE(table_open(state, image, host, files));
    EXPECT_EQ(image, saved);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(TableFiles, WrongIdentityIsDiscardedButBecomesTheTablePath) {
    write_raw(path("zero.tbl"), std::vector<std::uint8_t>(1024, 0));
    const PagerImage before = image;
    files.answers = {path("zero.tbl")};
    EXPECT_FALSE(table_open(state, image, host, files));
    EXPECT_EQ(image, before);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "The [" + path("zero.tbl") + "] is not correct format, the file will discard !");
    EXPECT_EQ(host.messages[0].title, "RV617T");
    EXPECT_EQ(state.table_path, path("zero.tbl"));
}

TEST_F(TableFiles, ShortAndLongFiles) {
    struct Case {
        std::size_t size;
        bool accepted;
    };
    for (Case c : {Case{1000, true}, Case{2000, true}, Case{997, false}}) {
        std::vector<std::uint8_t> bytes(c.size, 0x5A);
        for (std::size_t i = 0; i < 5 && 993 + i < c.size; ++i) bytes[993 + i] = "RV617"[i];
        write_raw(path("f.tbl"), bytes);
        image = build_defaults();
        host.messages.clear();
        files.answers = {path("f.tbl")};
        EXPECT_EQ(table_open(state, image, host, files), c.accepted) << c.size;
        if (c.accepted) {
            EXPECT_EQ(image[999], 0x5A);
            EXPECT_EQ(image[1000], c.size > 1000 ? 0x5A : 0) << c.size;
            EXPECT_EQ(image[1023], c.size > 1000 ? 0x5A : 0) << c.size;
        } else {
            EXPECT_EQ(host.texts().size(), 1u);
        }
    }
}

TEST_F(TableFiles, MissingFileCancelAndOverwriteQuestion) {
    files.answers = {std::nullopt, path("nope.tbl")};
    EXPECT_FALSE(table_open(state, image, host, files));  // cancelled: nothing said
    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(table_open(state, image, host, files));
    EXPECT_EQ(host.texts(), std::vector<std::string>{"This file is not exit!"});
    EXPECT_EQ(state.table_path, path(kDefaultTableName));

    write_raw(path("old.tbl"), {1, 2, 3});
    host.messages.clear();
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

TEST_F(TableFiles, FailedWritesAreReportedAndLeaveNoPartialFile) {
    fs::create_directories(dir / "sub");
    files.answers = {(dir / "sub").string()};
    host.answers = {Answer::Yes};
    EXPECT_FALSE(table_save_as(state, image, host, files));
    ASSERT_EQ(host.messages.size(), 2u);  // overwrite question, then the failure
    EXPECT_NE(host.messages[1].text.find("can not be written"), std::string::npos);

    // A folder that cannot take the temporary file: the old table stays whole.
    write_raw(path("keep.tbl"), std::vector<std::uint8_t>(1024, 0x77));
    ::chmod(dir.c_str(), 0500);
    if (::access(dir.c_str(), W_OK) == 0) {
        ::chmod(dir.c_str(), 0700);
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    host.messages.clear();
    state.table_path = path("keep.tbl");
    EXPECT_FALSE(table_save(state, image, host));
    ::chmod(dir.c_str(), 0700);
    EXPECT_EQ(read_raw(path("keep.tbl")), std::vector<std::uint8_t>(1024, 0x77));
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(TableFiles, UnreadableFileIsReported) {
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
    if (::geteuid() != 0) return check();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(TableFiles, ATableBehindAClosedFolderIsUnreadableNotMissing) {
    fs::permissions(dir, fs::perms::all);
    fs::create_directories(dir / "closed");
    write_raw(path("closed/a.tbl"), std::vector<std::uint8_t>(1024, 1));
    fs::permissions(dir / "closed", fs::perms::none);
    files.answers = {path("closed/a.tbl")};
    const bool ok = as_operator([&] {
        const PagerImage before = image;
        const bool refused = !table_open(state, image, host, files) && image == before;
        return refused && host.messages.size() == 1 &&
               host.messages[0].text ==
                   "The [" + path("closed/a.tbl") + "] can not be read: Permission denied" &&
               host.messages[0].icon == Icon::Warning;
    });
    fs::permissions(dir / "closed", fs::perms::owner_all);
    EXPECT_TRUE(ok);
}

TEST(TableCaption, AddsThenReplacesTheBracketedPath) {
    const std::string start = "RV617T Pager Programmer V3.81";
    const std::string one = caption_with_path(start, "/t/a.tbl");
    EXPECT_EQ(one, "RV617T Pager Programmer V3.81 - [/t/a.tbl]");
    EXPECT_EQ(caption_with_path(one, "/t/b.tbl"), "RV617T Pager Programmer V3.81 - [/t/b.tbl]");
}

}  // namespace
}  // namespace rv617
