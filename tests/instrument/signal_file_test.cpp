// Signal files that cannot be written: the reason is told, and no file is left cut short. A full
// disk is a small tmpfs the test mounts (as root); a folder in the page list's place stands for a
// page list that cannot be written.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "instrument/instrument_io.h"
#include "instrument/pocsag_encoder.h"
#include "instrument/pocsag_generator.h"
#include "instrument/pocsag_signal.h"
#include "instrument/test_page_run.h"

namespace rv617::test {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> entries(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

const std::vector<bool> kBits =
    pocsag::transmission_bits({1234567, 0, pocsag::MessageType::Alphanumeric, "CAP1:1234567"});

class SignalFileFailures : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/rv617-signal-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override {
        if (mounted) ::umount2((dir / "small").c_str(), MNT_DETACH);
        fs::remove_all(dir);
    }
    // A file system of `kib` KiB at dir/small; false when this machine does not let the test
    // mount one.
    bool mount_small(int kib) {
        fs::create_directory(dir / "small");
        const std::string size = "size=" + std::to_string(kib) + "k";
        mounted = ::geteuid() == 0 &&
                  ::mount("none", (dir / "small").c_str(), "tmpfs", 0, size.c_str()) == 0;
        return mounted;
    }
    // Takes all the room left on the small file system.
    void fill() {
        std::ofstream filler(dir / "small/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), block.size())) filler.flush();
    }
    // The message append() threw, or "" when it did not throw.
    static std::string append_error(pocsag::SignalFile& f) {
        try {
            f.append(kBits, {}, 3000);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }

    fs::path dir;
    bool mounted = false;
};

TEST_F(SignalFileFailures, AFirstPageThatDoesNotFitLeavesTheEarlierRunsFile) {
    if (!mount_small(64)) GTEST_SKIP() << "needs root and a tmpfs to fill";
    const fs::path file = dir / "small/page.wav";
    std::ofstream(file) << "the last run's page";
    fill();
    pocsag::SignalFile f(file.string(), pocsag::SignalFormat::Wav);
    const std::string error = append_error(f);
    EXPECT_EQ(error,
              "Cannot write the signal file: No space left on device (" + file.string() + ")");
    EXPECT_EQ(slurp(file), "the last run's page");
    EXPECT_EQ(entries(dir / "small"), (std::vector<std::string>{"filler", "page.wav"}));
}

TEST_F(SignalFileFailures, ALaterPageThatDoesNotFitIsTakenBackOut) {
    // One page of .wav takes about 100 KiB, the second with its 3 s of silence more than 150.
    if (!mount_small(256)) GTEST_SKIP() << "needs root and a tmpfs to fill";
    for (const char* name : {"page.wav", "page.cu8"}) {
        const fs::path file = dir / "small" / name;
        pocsag::SignalFile f(file.string(), *pocsag::signal_format_of(name), 22050);
        ASSERT_EQ(append_error(f), "") << name;
        const std::string one_page = slurp(file);
        const std::uint64_t samples = f.samples();
        EXPECT_EQ(append_error(f),
                  "Cannot write the signal file: No space left on device (" + file.string() + ")");
        EXPECT_EQ(slurp(file), one_page) << name;
        EXPECT_EQ(f.samples(), samples);
        fs::remove(file);
    }
}

TEST_F(SignalFileFailures, APageListThatCannotBeWrittenTakesItsPageOutOfTheSignal) {
    const fs::path file = dir / "page.wav";
    PocsagGenerator g(file.string());
    const PageTexts page{"462000000HZ", "1234567", "1200", "CAP1:1234567", "ALPH", "NORM"};
    ASSERT_TRUE(send_page(g, "19", page));
    const std::string one_page = slurp(file);
    fs::remove(dir / "page.wav.txt");
    fs::create_directory(dir / "page.wav.txt");  // no page list can be written there now

    PageFailure failure;
    EXPECT_FALSE(send_page(g, "19", page, &failure));
    const std::string told =
        "Cannot write the page list: Is a directory (" + (dir / "page.wav.txt").string() + ")";
    EXPECT_EQ(failure.text, told.substr(0, CheckedIo::kErrorTextMax));
    EXPECT_EQ(slurp(file), one_page);
    EXPECT_EQ(g.pages().size(), 1u);

    // The first page of a run: then there is no signal file at all.
    const fs::path other = dir / "other.cs8";
    fs::create_directory(dir / "other.cs8.txt");
    PocsagGenerator first(other.string());
    EXPECT_FALSE(send_page(first, "19", page));
    EXPECT_FALSE(fs::exists(other));
    EXPECT_EQ(entries(dir),
              (std::vector<std::string>{"other.cs8.txt", "page.wav", "page.wav.txt"}));
}

}  // namespace
}  // namespace rv617::test
