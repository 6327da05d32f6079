// Saving whole files: permissions, links, owners, killed saves; and reading only regular files.
#include "common/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/regular_file.h"
#include "unprivileged.h"

namespace rv617::test {
namespace {

namespace fs = std::filesystem;

// Both buffers are 1024 bytes with different fill bytes, so a partial or mixed write shows up as
// wrong content rather than as a wrong size.
const std::vector<std::uint8_t> kOld(1024, 0x11);
const std::vector<std::uint8_t> kNew(1024, 0x22);

// Each test gets a fresh directory from mkdtemp, and TearDown removes it with everything inside.
class FileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so the name must be a writable array rather than a
        // pointer to a literal.
        char name[] = "/tmp/rv617-files-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        // The directory is set to 0755 after this, so a child running as nobody can still search a
        // root-owned folder. TearDown sets 0755 again in case a test changed it, and then removes
        // the tree.
        dir = name;
        ::chmod(dir.c_str(), 0755);
    }
    void TearDown() override {
        ::chmod(dir.c_str(), 0755);
        fs::remove_all(dir);
    }

    std::string path(const std::string& name) const { return (dir / name).string(); }
    // The temporary ofstream is destroyed at the end of the full expression, which closes and
    // flushes it, so the bytes are in the file when put returns.
    static void put(const std::string& p, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }
    // Reads the whole file. A missing or unreadable file gives an empty vector.
    static std::vector<std::uint8_t> get(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // lstat reports a symbolic link itself, not its target. When the call fails, st stays
    // zero-filled, so a missing file reads as inode 0 and mode 0.
    static struct stat info(const std::string& p) {
        struct stat st {};
        ::lstat(p.c_str(), &st);
        return st;
    }
    // The names are sorted so comparisons with expected lists do not depend on directory order.
    // Dot-prefixed temporaries are included.
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir;
};

// Who owns the folder and the file, and the file's mode (0 for no file); what a save by the
// unprivileged user gives.
struct PermissionCase {
    const char* name;
    bool folder_mine;
    bool file_mine;
    mode_t file_mode;   // 0: no file yet
    const char* error;  // "" when the save succeeds
    bool same_inode;    // the file was written in place
};

class PermissionTest : public FileTest, public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(PermissionTest, SaveAsAnOrdinaryUser) {
    const PermissionCase& c = GetParam();
    // chown to another user needs root, so without root the whole suite is skipped rather than run
    // with the wrong owners.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to another owner";
    const Unprivileged me = unprivileged_user();
    const std::string file = path("t.tbl");
    // When the folder is not given to the user, it stays root's with mode 0755, so the user cannot
    // create or rename entries in it.
    if (c.folder_mine) {
        ASSERT_EQ(::chown(dir.c_str(), me.uid, me.gid), 0);
    }
    ino_t inode = 0;
    if (c.file_mode) {
        put(file, kOld);
        if (c.file_mine) {
            ASSERT_EQ(::chown(file.c_str(), me.uid, me.gid), 0);
        }
        ASSERT_EQ(::chmod(file.c_str(), c.file_mode), 0);
        // The inode is recorded only when a file was made. Otherwise it stays 0 and is never
        // compared.
        inode = info(file).st_ino;
    }
    // When no file exists, lstat fails and before stays zeroed. It is only compared in branches
    // where the file existed.
    const struct stat before = info(file);

    // The save runs in a forked child with dropped rights and returns its error text. An empty
    // string means it succeeded.
    const std::string error = as_unprivileged([&] { return write_file_atomically(file, kNew); });
    EXPECT_EQ(error, c.error);
    if (*c.error) {
        // Left exactly as it was.
        if (c.file_mode) {
            EXPECT_EQ(get(file), kOld);
            EXPECT_EQ(info(file).st_ino, inode);
            EXPECT_EQ(info(file).st_uid, before.st_uid);
            EXPECT_EQ(info(file).st_mode, before.st_mode);
        } else {
            EXPECT_FALSE(fs::exists(file));
        }
    } else {
        EXPECT_EQ(get(file), kNew);
        if (c.file_mode) {
            // OthersWritableFileInOwnFolder expects an in-place write, because the file belongs to
            // another owner whom a new file could not be given to.
            EXPECT_EQ(info(file).st_ino == inode, c.same_inode);
            EXPECT_EQ(info(file).st_uid, before.st_uid) << "owner kept";
            EXPECT_EQ(info(file).st_mode, before.st_mode) << "mode kept";
        }
    }
    // After success or failure, the folder must hold only the target, or nothing when no file
    // exists, with no temporary left.
    EXPECT_EQ(entries().size(), fs::exists(file) ? 1u : 0u) << "nothing left beside it";
}

// The last argument names each instantiation after its case so failures show which case failed.
INSTANTIATE_TEST_SUITE_P(
    Files, PermissionTest,
    ::testing::Values(
        PermissionCase{"ReadOnlyFileInOwnFolder", true, true, 0444, "Permission denied", true},
        PermissionCase{"OthersFileInOwnFolder", true, false, 0644, "Permission denied", true},
        PermissionCase{"OwnFileInOthersFolder", false, true, 0644, "", true},
        PermissionCase{"OthersWritableFileInOwnFolder", true, false, 0666, "", true},
        PermissionCase{"OwnFileInOwnFolder", true, true, 0640, "", false},
        PermissionCase{"NewFileInOthersFolder", false, false, 0, "Permission denied", false},
        PermissionCase{"NewFileInOwnFolder", true, false, 0, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileTest, ReplacementIsAtomicAndKeepsOwnerGroupAndMode) {
    const std::string file = path("t.tbl");
    put(file, kOld);
    ::chmod(file.c_str(), 0640);
    const Unprivileged other = unprivileged_user();
    // Only root can hand the file to another user. Without root, other is the test's own user, and
    // the owner checks still hold.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(file.c_str(), other.uid, other.gid), 0);
    }
    // A reader that has the old file open keeps reading the old content.
    std::ifstream reader(file, std::ios::binary);
    // The reader opened the old file before the save, so it still holds the old inode.
    EXPECT_EQ(write_file_atomically(file, kNew), "");
    std::vector<std::uint8_t> seen(kOld.size());
    reader.read(reinterpret_cast<char*>(seen.data()), static_cast<long>(seen.size()));
    // The open reader still sees kOld, so the name was moved to new content instead of the old
    // file being overwritten.
    EXPECT_EQ(seen, kOld);
    EXPECT_EQ(get(file), kNew);
    const struct stat st = info(file);
    // st_mode also carries the file-type bits, so it is masked to the permission bits before
    // comparing.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_uid, other.uid);
    EXPECT_EQ(st.st_gid, other.gid);
    EXPECT_EQ(entries(), std::vector<std::string>{"t.tbl"});
}

// A second hard link must see the new bytes, and the link count must stay 2. Both only hold if the
// save writes into the existing inode.
TEST_F(FileTest, FileWithSeveralLinksIsWrittenInPlace) {
    const std::string file = path("t.tbl");
    put(file, kOld);
    ASSERT_EQ(::link(file.c_str(), path("other.tbl").c_str()), 0);
    EXPECT_EQ(write_file_atomically(file, kNew), "");
    EXPECT_EQ(get(path("other.tbl")), kNew);
    EXPECT_EQ(info(file).st_nlink, 2u);
}

TEST_F(FileTest, LinksAreFollowedToTheirTarget) {
    fs::create_directories(dir / "real");
    const std::string target = path("real/t.tbl");
    put(target, std::vector<std::uint8_t>(2000, 0x11));
    // Symlink targets are relative and resolve from the link's own folder. link2.tbl points to
    // link.tbl, which points to real/t.tbl.
    ASSERT_EQ(::symlink("real/t.tbl", path("link.tbl").c_str()), 0);
    ASSERT_EQ(::symlink("link.tbl", path("link2.tbl").c_str()), 0);
    EXPECT_EQ(write_target(path("link2.tbl")), target);
    EXPECT_EQ(write_file_atomically(path("link2.tbl"), kNew), "");
    EXPECT_TRUE(fs::is_symlink(path("link.tbl")));
    EXPECT_TRUE(fs::is_symlink(path("link2.tbl")));
    // The old file was 2000 bytes and kNew is 1024. Equality shows the old tail was cut off.
    EXPECT_EQ(get(target), kNew) << "a longer file ends with the new content";

    // A link to a file not there yet creates it.
    ASSERT_EQ(::symlink("real/new.tbl", path("dangling.tbl").c_str()), 0);
    // The link points at a name that does not exist yet. The save creates the file at the link's
    // target and leaves the link in place.
    EXPECT_EQ(write_file_atomically(path("dangling.tbl"), kNew), "");
    EXPECT_EQ(get(path("real/new.tbl")), kNew);
    EXPECT_TRUE(fs::is_symlink(path("dangling.tbl")));
}

TEST_F(FileTest, OnlyRegularFilesAreWritten) {
    ASSERT_EQ(::mkfifo(path("fifo.tbl").c_str(), 0644), 0);
    fs::create_directories(dir / "folder.tbl");
    struct Case {
        std::string path;
        const char* error;
    };
    // The cases are a fifo, a character device, a directory and a path under a missing folder.
    // write_problem must report the same text the save returns.
    for (const Case& c :
         {Case{path("fifo.tbl"), "Not a regular file"}, Case{"/dev/null", "Not a regular file"},
          Case{path("folder.tbl"), "Is a directory"},
          Case{path("missing/t.tbl"), "No such file or directory"}}) {
        EXPECT_EQ(write_problem(c.path), c.error) << c.path;
        EXPECT_EQ(write_file_atomically(c.path, kNew), c.error) << c.path;
    }
    // The rejected save must leave the fifo as a fifo, not replace it with a regular file.
    EXPECT_TRUE(fs::is_fifo(path("fifo.tbl")));
}

// A save killed after its new content is complete but before it took the file's name leaves
// the old file whole and nothing beside it: an unnamed temporary vanishes with the process, and a
// named one is removed by the next save.
TEST_F(FileTest, KilledSaveLeavesNothingBehind) {
    const std::string file = path("t.tbl");
    for (bool unnamed : {true, false}) {
        put(file, kOld);
        AtomicWriteOptions options;
        options.unnamed_temporary = unnamed;
        // _exit(7) skips destructors and exit handlers, much as a kill would. 7 is the status
        // in_killed_child checks for.
        options.before_publish = [] { ::_exit(7); };
        ASSERT_TRUE(in_killed_child([&] { write_file_atomically(file, kNew, options); }));
        EXPECT_EQ(get(file), kOld) << unnamed;
        // Only the unnamed temporary is checked right after the kill. A named one may still sit
        // beside the file until the next save.
        if (unnamed) {
            EXPECT_EQ(entries(), std::vector<std::string>{"t.tbl"});
        }
        // The next ordinary save succeeds, and afterwards the folder holds only t.tbl in both
        // modes.
        EXPECT_EQ(write_file_atomically(file, kNew), "");
        EXPECT_EQ(get(file), kNew);
        EXPECT_EQ(entries(), std::vector<std::string>{"t.tbl"}) << unnamed;
    }
}

TEST_F(FileTest, TemporariesOfARunningSaveOrOfOtherFilesAreLeftAlone) {
    const std::string file = path("t.tbl");
    put(file, kOld);
    // Process 1 always runs; the other names are not temporaries of t.tbl.
    for (const char* name : {".t.tbl.tmp-1-abcdefgh", ".u.tbl.tmp-999999-x", ".t.tbl.tmp-x-y"})
        put(path(name), kOld);
    // All three planted names must still be there after the save, next to t.tbl, in sorted order.
    EXPECT_EQ(write_file_atomically(file, kNew), "");
    EXPECT_EQ(entries(), (std::vector<std::string>{".t.tbl.tmp-1-abcdefgh", ".t.tbl.tmp-x-y",
                                                   ".u.tbl.tmp-999999-x", "t.tbl"}));
}

// The limit is 1024. big.tbl returns only 1024 bytes but reports its full 3000 in size. A fifo
// without a writer would block a plain read-only open, and /dev/zero never ends, so both must be
// refused.
TEST_F(FileTest, ReadingTakesOnlyRegularFilesAndNeverBlocks) {
    ASSERT_EQ(::mkfifo(path("fifo.tbl").c_str(), 0644), 0);
    fs::create_directories(dir / "folder.tbl");
    put(path("big.tbl"), std::vector<std::uint8_t>(3000, 0x5A));
    struct Case {
        std::string path;
        FileRead::Status status;
        std::string reason;
        std::size_t bytes;
        std::uint64_t size;
    };
    for (const Case& c : {
             Case{path("fifo.tbl"), FileRead::Status::Unreadable, "Not a regular file", 0, 0},
             Case{"/dev/zero", FileRead::Status::Unreadable, "Not a regular file", 0, 0},
             Case{path("folder.tbl"), FileRead::Status::Unreadable, "Is a directory", 0, 0},
             Case{path("none.tbl"), FileRead::Status::Missing, "", 0, 0},
             Case{path("big.tbl"), FileRead::Status::Ok, "", 1024, 3000},
         }) {
        const FileRead r = read_regular_file(c.path, 1024);
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_EQ(r.reason, c.reason) << c.path;
        EXPECT_EQ(r.bytes.size(), c.bytes) << c.path;
        // A missing file has status Missing with an empty reason, unlike the Unreadable cases.
        EXPECT_EQ(r.size, c.size) << c.path;
    }
}

TEST_F(FileTest, UnreadableFileGivesTheReason) {
    put(path("t.tbl"), kOld);
    ::chmod(path("t.tbl").c_str(), 0200);
    const std::string reason =
        as_unprivileged([&] { return read_regular_file(path("t.tbl"), 1024).reason; });
    EXPECT_EQ(reason, "Permission denied");
}

}  // namespace
}  // namespace rv617::test
