// Where default.tbl lives: beside a program whose folder may be written, in the user's data
// folder for an installed one, seeded there from the packaged copy or the factory image. The
// unwritable program folder is met as an unprivileged user would meet /usr/bin.
#include "station/table_home.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "common/unprivileged.h"
#include "editors/factory_image.h"
#include "image/table_file.h"

namespace rv617 {
namespace {

namespace fs = std::filesystem;

class TableHome : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/rv617-home-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        ::chmod(dir.c_str(), 0755);
        me = test::unprivileged_user();
    }
    void TearDown() override {
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(dir, ec))
            ::chmod(e.path().c_str(), 0755);
        fs::remove_all(dir);
    }
    // A folder the unprivileged user owns.
    fs::path own(const char* name) {
        fs::create_directories(dir / name);
        if (::geteuid() == 0) {
            EXPECT_EQ(::chown((dir / name).c_str(), me.uid, me.gid), 0);
        }
        return dir / name;
    }
    // The program's folder, which the unprivileged user may not write, with the packaged copy
    // beside it when given.
    fs::path installed(const PagerImage* packaged) {
        fs::create_directories(dir / "usr" / "bin");
        if (packaged) {
            fs::create_directories(dir / "usr" / "share" / "rv617t");
            EXPECT_EQ(
                write_table_file(packaged_table_path((dir / "usr" / "bin").string()), *packaged),
                "");
        }
        ::chmod((dir / "usr" / "bin").c_str(), 0555);
        return dir / "usr" / "bin";
    }
    static std::string describe(const std::string& path) {
        const TableRead r = read_table_file(path);
        if (r.status != TableRead::Status::Ok) return path + " missing";
        return path + " " + std::to_string(r.size) +
               " bytes, 0x200=" + std::to_string(r.bytes[0x200]);
    }

    fs::path dir;
    test::Unprivileged me;
};

TEST_F(TableHome, AnInstalledProgramSeedsTheUsersTableFromThePackagedCopy) {
    PagerImage packaged = build_defaults();
    packaged[0x200] = 0x33;
    const std::string bin = installed(&packaged).string();
    const std::string data = (own("home") / ".local" / "share" / "rv617t").string();
    const std::string result = test::as_unprivileged([&] {
        const std::string path = default_table_path(bin, data);
        struct stat st {};
        ::stat(data.c_str(), &st);
        return describe(path) + " mode " + std::to_string(st.st_mode & 0777);
    });
    EXPECT_EQ(result, data + "/default.tbl 1024 bytes, 0x200=51 mode 448");  // 0x33, 0700
}

TEST_F(TableHome, WithoutAPackagedCopyTheFactoryImageIsSeededAndKeptAfterwards) {
    const std::string bin = installed(nullptr).string();
    const std::string data = (own("data") / "rv617t").string();
    const std::string factory = std::to_string(build_defaults()[0x200]);
    EXPECT_EQ(test::as_unprivileged([&] { return describe(default_table_path(bin, data)); }),
              data + "/default.tbl 1024 bytes, 0x200=" + factory);
    // The user's own table is never seeded over.
    PagerImage saved = build_defaults();
    saved[0x200] = 0x44;
    EXPECT_EQ(test::as_unprivileged([&] {
                  std::string out = write_table_file(data + "/default.tbl", saved);
                  return out + describe(default_table_path(bin, data));
              }),
              data + "/default.tbl 1024 bytes, 0x200=68");
}

TEST_F(TableHome, AProgramInItsOwnWritableFolderKeepsItsTableBesideIt) {
    const std::string build = own("build").string();
    const std::string data = (own("data") / "rv617t").string();
    EXPECT_EQ(test::as_unprivileged([&] { return default_table_path(build, data); }),
              build + "/default.tbl");
    EXPECT_FALSE(fs::exists(data));  // nothing seeded
    // Without a data folder (no home) the program's folder is the only place there is.
    const std::string bin = installed(nullptr).string();
    EXPECT_EQ(default_table_path(bin, ""), bin + "/default.tbl");
}

TEST_F(TableHome, AnInstalledProgramIsNotWrittenIntoEvenWhereItCouldBe) {
    // A writable folder with the packaged copy beside it (root running /usr/bin/rv617t).
    const fs::path bin = own("usr/bin");
    own("usr/share/rv617t");
    ASSERT_EQ(write_table_file(packaged_table_path(bin.string()), build_defaults()), "");
    const std::string data = (own("data") / "rv617t").string();
    EXPECT_EQ(test::as_unprivileged([&] { return default_table_path(bin.string(), data); }),
              data + "/default.tbl");
}

}  // namespace
}  // namespace rv617
