// encode FILE.json -o TABLE [--base TABLE]: a table file from the JSON that dump --json writes,
// so that a pager's configuration can be kept as text, reviewed, templated and versioned.
#include <CLI/CLI.hpp>

#include "cli/cli.h"
#include "cli/console.h"
#include "common/regular_file.h"
#include "editors/factory_image.h"
#include "image/table_file.h"
#include "settings/report.h"

namespace rv617 {
namespace {

// Far more than the JSON of any table.
constexpr std::size_t kJsonLimit = 16u << 20;

// "line 3, column 15" of a byte offset into the text.
std::string where(const std::string& text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's own words after its "[json.exception...] " prefix and "syntax error while
// parsing ... - ".
std::string parse_reason(const std::string& what) {
    std::string reason = what;
    // The first erase drops everything up to the first "] ", and the second drops everything up to
    // the first " - ".
    if (const auto p = reason.find("] "); p != std::string::npos) reason.erase(0, p + 2);
    if (const auto p = reason.find(" - "); p != std::string::npos) reason.erase(0, p + 3);
    // If the parser's own location text is still left, the whole reason is dropped and "not JSON"
    // is used, since where() already gives the place.
    if (const auto p = reason.find("parse error at line"); p != std::string::npos) reason.erase(0);
    return reason.empty() ? "not JSON" : reason;
}

class Encode : public Verb {
  public:
    std::string name() const override { return "encode"; }
    std::string summary() const override {
        return "Write a table file from the JSON of dump --json (settings left out keep the base's "
               "bytes)";
    }
    void add_arguments(CLI::App& command) override {
        command.add_option("FILE", json_path_, "The JSON file, as dump --json writes it")->required();
        command.add_option("-o,--output", out_path_, "The table file to write (1024 bytes)")
            ->required()
            ->type_name("TABLE");
        command.add_option("--base", base_path_,
                           "The table whose bytes the settings left out keep (default: the "
                           "factory image)")
            ->type_name("TABLE");
    }

    int run(CliSession& session) override {
        Console& console = session.console();
        // The read is bounded by kJsonLimit, and a missing file is told apart from the other
        // failures.
        const FileRead file = read_regular_file(json_path_, kJsonLimit);
        if (file.status != FileRead::Status::Ok) {
            console.note(json_path_ + ": can not be read: " +
                         (file.status == FileRead::Status::Missing ? std::string("no such file")
                                                                   : file.reason));
            return kExitFileError;
        }
        const std::string text(file.bytes.begin(), file.bytes.end());
        // A file over the limit (16 << 20 bytes, printed as 16 MiB through >> 20) is refused
        // before parsing.
        if (file.size > kJsonLimit) {
            console.note(json_path_ + ": is larger than " + std::to_string(kJsonLimit >> 20) +
                         " MiB, not the JSON of a table");
            return kExitFileError;
        }
        Json doc;
        try {
            doc = Json::parse(text);
        } catch (const Json::parse_error& e) {
            // The parser's byte counts from 1, so 1 is subtracted for where()'s zero-based offset;
            // 0 stays 0.
            console.note(json_path_ + ": " + where(text, e.byte > 0 ? e.byte - 1 : 0) +
                         ": malformed JSON: " + parse_reason(e.what()));
            return kExitFileError;
        }

        // Settings the JSON leaves out keep these bytes: the factory image by default, or a --base
        // table that must hold exactly PagerImage::kSize bytes.
        PagerImage image = build_defaults();
        if (!base_path_.empty()) {
            const TableRead base = read_table_file(base_path_);
            if (base.status != TableRead::Status::Ok) {
                console.note(base_path_ + ": can not be read: " +
                             (base.status == TableRead::Status::Missing ? std::string("no such file")
                                                                        : base.reason));
                return kExitFileError;
            }
            if (base.size != PagerImage::kSize) {
                console.note(base_path_ + ": holds " + std::to_string(base.size) +
                             " bytes, not the 1024 of a table");
                return kExitFileError;
            }
            image = PagerImage(base.bytes);
        }
        // encode_json writes the settings into the image, and returns a reason only when the
        // document can not be used.
        if (auto why = encode_json(doc, image)) {
            console.note(json_path_ + ": " + *why);
            return kExitFileError;
        }
        // table_save_path reports its own failure on the console, so only the exit code is set
        // here.
        if (!table_save_path(image, console, out_path_)) return kExitFileError;
        return kExitOk;
    }

  private:
    std::string json_path_;
    std::string out_path_;
    std::string base_path_;
};

}  // namespace

std::unique_ptr<Verb> make_encode_verb() {
    return std::make_unique<Encode>();
}

}  // namespace rv617
