// dump FILE [--json]: every named setting of a table file, decoded as the window's editors show
// it, under the memory map's names.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <ostream>

#include "cli/cli.h"
#include "cli/console.h"
#include "cli/output.h"
#include "cli/tables.h"
#include "editors/factory_image.h"
#include "settings/report.h"
#include "image/table_file.h"

namespace rv617 {
namespace {

class Dump : public Verb {
  public:
    std::string name() const override { return "dump"; }
    std::string summary() const override { return "Show every named setting of a table file"; }
    void add_arguments(CLI::App& command) override {
        command.add_option("FILE", path_, "The table file")->required();
        command.add_flag("--json", json_,
                         "Print one JSON object: {\"file\", \"fields\": {name: value}, "
                         "\"other_bytes\": {address: bytes}}, which encode turns back into the table");
    }

    int run(CliSession& session) override {
        PagerImage image;
        // The open helper reports its own failure; only the exit code is returned here.
        if (!open_table_file(session.console(), path_, image, TableUse::Show)) return kExitFileError;
        std::ostream& out = session.env().out;
        if (json_) {
            Json doc;
            doc["file"] = path_;
            // The settings are dumped against the factory image from build_defaults, and their
            // top-level keys are placed in the document beside "file".
            const Json settings = dump_json(image, build_defaults());
            for (const auto& [key, value] : settings.items()) doc[key] = value;
            out << json_text(doc) << "\n";
            return kExitOk;
        }
        const std::vector<ReportField> fields = report_image(image);
        std::size_t width = 0;
        // As in diff, each name is padded to the longest name plus one space, so the values form a
        // column.
        for (const ReportField& f : fields) width = std::max(width, f.name.size());
        for (const ReportField& f : fields)
            out << f.name << std::string(width + 1 - f.name.size(), ' ') << escaped(f.text) << "\n";
        return kExitOk;
    }

  private:
    std::string path_;
    bool json_ = false;
};

}  // namespace

std::unique_ptr<Verb> make_dump_verb() {
    return std::make_unique<Dump>();
}

}  // namespace rv617
