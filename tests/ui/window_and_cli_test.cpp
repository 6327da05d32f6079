// The window and rv617t-cli are two faces of one program: the same table written through File,
// Open and Pager, Write (the real widgets, Write Mode) and through `rv617t-cli write` leaves the
// same bytes in the pager; a pager read by Pager, Read and saved by File, Save As gives the same
// table file as `rv617t-cli read -o`. Held for the table corpus (tests/common/table_corpus.h).
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <sstream>

#include "cli/cli.h"
#include "common/table_corpus.h"
#include "image/table_file.h"
#include "sim_rig.h"

using namespace rv617;

namespace {

// The pager each write starts from: the factory memory with a contrast of its own, which the
// write keeps unless the table sets one out of the slider's range.
PagerImage::Bytes starting_pager() {
    PagerImage p = build_defaults();
    p.set(mm::kContrast, 6);
    return p.bytes();
}

class OnePath : public FileChooser {
  public:
    explicit OnePath(std::string path) : path_(std::move(path)) {}
    std::optional<std::string> choose_open(const std::string&) override { return path_; }
    std::optional<std::string> choose_save(const std::string&) override { return path_; }

  private:
    std::string path_;
};

PagerImage::Bytes file_bytes(const std::string& path) {
    const TableRead r = read_table_file(path);
    return r.bytes;
}

void save_bytes(const std::string& path, const PagerImage::Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The bus delay's calibration runs 25 simulated milliseconds of reads; cheap reads of the
// millisecond clock keep it short where a test starts hundreds of stations.
void quick_calibration(SimClock& clock) {
    clock.set_read_steps(25'000, 100'000);
}

// rv617t-cli in this process, on the simulated clock; the exit code and standard error.
std::pair<int, std::string> cli(std::vector<std::string> args, const std::string& records) {
    args.insert(args.begin(), "rv617t-cli");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    std::istringstream in;
    std::ostringstream out, err;
    CliEnvironment env{in, out, err, false, {}, {}};
    env.prepare_station = [](Station& s) { quick_calibration(*s.sim_clock()); };
    env.adjust_options = [&records](StationOptions& o) {
        o.simulated_clock = true;
        o.records_dir = records;
    };
    const int code = run_cli(static_cast<int>(argv.size()), argv.data(), env);
    return {code, err.str()};
}

}  // namespace

class WindowAndCliTest : public QObject {
    Q_OBJECT

    // On a memory file system where there is one: every write and read here syncs a record or a
    // table to the disk, hundreds of times.
    QTemporaryDir dir{QDir("/dev/shm").exists() ? "/dev/shm/rv617t-XXXXXX" : QString()};
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }

    std::unique_ptr<test::SimRig> window_on(const PagerImage::Bytes& pager) {
        auto rig = std::make_unique<test::SimRig>();
        quick_calibration(rig->clock);
        rig->pager.memory() = pager;
        rig->start();
        rig->host.messages.clear();
        return rig;
    }

  private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());  // the window's records
    }

    void writesTheSameBytes() {
        for (const auto& [name, table] : rv617::testing::table_corpus(100)) {
            const std::string tbl = path("table.tbl");
            QCOMPARE(write_table_file(tbl, table), std::string());

            auto rig = window_on(starting_pager());
            OnePath files(tbl);
            rig->form->set_file_chooser(&files);
            rig->form->open_table();
            qobject_cast<QRadioButton*>(rig->form->control("WriteOpt"))->click();
            rig->form->pager_command(PagerOp::Write);
            QVERIFY2(rig->host.texts().back() == "Verify Success!", name.c_str());
            const PagerImage::Bytes by_window = rig->pager.memory();

            const std::string pager = path("pager.bin");
            save_bytes(pager, starting_pager());
            const auto [code, err] = cli({"write", tbl, "--simulate=" + pager}, path("records"));
            QVERIFY2(code == 0, (name + ": " + err).c_str());
            const PagerImage::Bytes by_cli = file_bytes(pager);

            if (by_window != by_cli) {
                std::string where;
                for (std::size_t a = 0; a < by_cli.size(); ++a)
                    if (by_window[a] != by_cli[a])
                        where += " " + std::to_string(a) + ":" + std::to_string(by_window[a]) +
                                 "/" + std::to_string(by_cli[a]);
                QFAIL((name + ": the window and the command line wrote different bytes (address:"
                              "window/cli)" + where).c_str());
            }
        }
    }

    void readsAndSavesTheSameTable() {
        for (const auto& [name, table] : rv617::testing::table_corpus(100)) {
            auto rig = window_on(table.bytes());
            rig->form->pager_command(PagerOp::Read);
            QVERIFY2(!rig->host.texts().empty() && rig->host.texts().front() == "Read success!",
                     name.c_str());
            const std::string saved = path("window.tbl");
            std::remove(saved.c_str());
            OnePath files(saved);
            rig->form->set_file_chooser(&files);
            rig->form->save_table_as();
            const PagerImage::Bytes by_window = file_bytes(saved);

            const std::string pager = path("pager.bin");
            save_bytes(pager, table.bytes());
            const std::string read = path("cli.tbl");
            const auto [code, err] = cli({"read", "-o", read, "--simulate=" + pager}, path("records"));
            QVERIFY2(code == 0, (name + ": " + err).c_str());
            QVERIFY2(by_window == file_bytes(read), name.c_str());
        }
    }
};

QTEST_MAIN(WindowAndCliTest)
#include "window_and_cli_test.moc"
