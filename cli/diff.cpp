// diff A B [--json]: the named settings that differ between two table files, then the bytes that
// differ outside them.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <ostream>

#include "cli/cli.h"
#include "cli/console.h"
#include "cli/output.h"
#include "cli/tables.h"
#include "common/text.h"
#include "settings/report.h"
#include "image/table_file.h"

namespace rv617 {
namespace {

class Diff : public Verb {
  public:
    std::string name() const override { return "diff"; }
    std::string summary() const override {
        return "Show the named settings, then the other bytes, that differ between two table files";
    }
    void add_arguments(CLI::App& command) override {
        command.add_option("A", path_a_, "The first table file")->required();
        command.add_option("B", path_b_, "The second table file")->required();
        command.add_flag("--json", json_,
                         "Print one JSON object: {\"a\", \"b\", \"fields\": [{name, a, b}], "
                         "\"bytes\": [{address, a, b}]}");
    }

    int run(CliSession& session) override {
        PagerImage a, b;
        // Both files must open; the second is not tried when the first fails.
        if (!open_table_file(session.console(), path_a_, a, TableUse::Show) ||
            !open_table_file(session.console(), path_b_, b, TableUse::Show))
            return kExitFileError;
        const ImageDifferences d = diff_images(a, b);
        std::ostream& out = session.env().out;
        // JSON is printed even with no differences (the arrays are then empty). It carries the raw
        // values a and b, while the text form shows text_a and text_b. Differences never change
        // the exit code.
        if (json_) {
            nlohmann::ordered_json doc;
            doc["a"] = path_a_;
            doc["b"] = path_b_;
            doc["fields"] = nlohmann::ordered_json::array();
            for (const FieldDifference& f : d.fields)
                doc["fields"].push_back({{"name", f.name}, {"a", f.a}, {"b", f.b}});
            doc["bytes"] = nlohmann::ordered_json::array();
            for (const ByteDifference& x : d.bytes)
                doc["bytes"].push_back({{"address", x.address}, {"a", x.a}, {"b", x.b}});
            out << json_text(doc) << "\n";
            return kExitOk;
        }
        if (d.empty()) {
            out << "The tables hold the same bytes.\n";
            return kExitOk;
        }
        // Names are padded to the longest plus one, so the values line up: with "freq" and
        // "baud_rate", "freq" gets 6 spaces and "baud_rate" 1.
        std::size_t width = 0;
        for (const FieldDifference& f : d.fields) width = std::max(width, f.name.size());
        for (const FieldDifference& f : d.fields)
            out << f.name << std::string(width + 1 - f.name.size(), ' ') << escaped(f.text_a)
                << " -> " << escaped(f.text_b) << "\n";
        if (!d.bytes.empty()) {
            // The blank line separates the two sections only when field lines came before it.
            out << (d.fields.empty() ? "" : "\n") << "Other bytes that differ:\n";
            for (const ByteDifference& x : d.bytes)
                out << "0x" << hex_digits(x.address, 3) << " " << hex_digits(x.a, 2) << " -> "
                    << hex_digits(x.b, 2) << "\n";
        }
        return kExitOk;
    }

  private:
    std::string path_a_, path_b_;
    bool json_ = false;
};

}  // namespace

std::unique_ptr<Verb> make_diff_verb() {
    return std::make_unique<Diff>();
}

}  // namespace rv617
