/*
 * Builds and reads the production log as CSV. production_log_row fills one row from a written
 * image, and production_log_line writes it with the outcome padded into a fixed-width quoted field
 * that can later be overwritten in place at the offset outcome_field_at gives. CsvReader parses
 * text that arrives in pieces, keeping its state between calls so that a quote, a CR LF pair or a
 * field split across two pieces is joined up; parse_csv runs it over one whole string.
 */
#include "station/production_log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/text.h"
#include "settings/values.h"

namespace rv617 {
namespace {

// The rate of the stored baud code; empty for a code without an entry.
std::string baud_text(const PagerImage& image) {
    // A baud code with no matching choice gives an empty field rather than a number.
    if (const Choice* c = shown_choice(setting("baud_code"), image)) return std::to_string(c->fact);
    return "";
}

std::string frequency_mhz(const PagerImage& image) {
    // A stored 1531250 prints as "153.1250" MHz: 1531250 / 10000 = 153, remainder 1250.
    const std::uint32_t units = stored_digits(setting("frequency"), image);  // 100 Hz
    char text[32];
    // %04u keeps the fraction's leading zeros: a remainder of 500 prints as ".0500".
    std::snprintf(text, sizeof text, "%u.%04u", units / 10000, units % 10000);
    return text;
}

bool needs_quotes(const std::string& field) {
    return field.find_first_of(",\"\r\n") != std::string::npos;
}

std::string quoted(const std::string& field) {
    std::string out = "\"";
    for (char c : field) {
        // Each quote is doubled, so a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

}  // namespace

const std::vector<LogColumn>& production_log_columns() {
    // Built once, on the first call, and kept for every later one.
    static const std::vector<LogColumn> columns = [] {
        std::vector<LogColumn> c{{"time", "Time"}};
        for (int i = 1; i <= mm::kCapcodes; ++i) {
            c.push_back({"capcode" + std::to_string(i), "Capcode " + std::to_string(i)});
            // An empty title: the enable bit has no column of its own in what `log` prints.
            c.push_back({"enabled" + std::to_string(i), ""});  // a disabled capcode in parentheses
        }
        c.push_back({"frequency_mhz", "MHz"});
        c.push_back({"baud", "Baud"});
        c.push_back({"table", "Table"});
        c.push_back({"outcome", "Outcome"});
        c.push_back({"board", "Board"});
        return c;
    }();
    // Ties the count in LogColumns to this list: the time, a capcode and its enable bit for each
    // capcode, then five more.
    static_assert(LogColumns::kCount == 1 + 2 * mm::kCapcodes + 5);
    return columns;
}

const LogRow& production_log_header() {
    static const LogRow header = [] {
        LogRow h;
        for (const LogColumn& c : production_log_columns()) h.push_back(c.name);
        return h;
    }();
    return header;
}

bool is_production_log_header(const LogRow& row) {
    const LogRow& header = production_log_header();
    // Also accepts a header one column short with the same leading names, which is the first line
    // of a log begun before the board column existed.
    return row == header ||
           (row.size() + 1 == header.size() && std::equal(row.begin(), row.end(), header.begin()));
}

LogRow production_log_row(const PagerImage& written, const std::string& table_path,
                          const std::string& outcome, const std::tm& when,
                          const std::string& board) {
    LogRow row(LogColumns::kCount);
    row[LogColumns::kTime] = format_time(when, "%Y-%m-%dT%H:%M:%S%z");
    for (int i = 0; i < mm::kCapcodes; ++i) {
        const std::string n = std::to_string(i + 1);
        row[LogColumns::capcode(i)] = show(setting("capcode_record_" + n), written).text;
        // The enable bit is written as "1" or "0".
        row[LogColumns::enabled(i)] = flag(setting("capcode_enable_" + n), written) ? "1" : "0";
    }
    row[LogColumns::kFrequency] = frequency_mhz(written);
    row[LogColumns::kBaud] = baud_text(written);
    row[LogColumns::kTable] = table_path;
    row[LogColumns::kOutcome] = outcome;
    row[LogColumns::kBoard] = board;
    return row;
}

std::string outcome_field(const std::string& outcome) {
    constexpr std::size_t room = kOutcomeFieldBytes - 2;  // inside the quotes
    // Escaped like any CSV field and then stripped of its outer quotes, so any doubled quotes
    // inside count toward the room.
    std::string inside = quoted(outcome);
    inside = inside.substr(1, inside.size() - 2);
    if (inside.size() > room) {
        // Cut at a character boundary, with an ellipsis saying so.
        const std::string ellipsis = "\xE2\x80\xA6";
        std::string cut;
        // Steps over whole UTF-8 characters, a lead byte plus its 10xxxxxx continuation bytes, so
        // the cut never splits one.
        for (std::size_t i = 0; i < outcome.size();) {
            std::size_t n = 1;
            while (i + n < outcome.size() &&
                   (static_cast<unsigned char>(outcome[i + n]) & 0xC0) == 0x80)
                ++n;
            const std::string next = outcome.substr(i, n);
            const std::size_t grows = next == "\"" ? 2 : n;
            // Stops once the next character plus the 3-byte ellipsis would pass the 62 bytes of
            // room.
            if (cut.size() + grows + ellipsis.size() > room) break;
            cut += next == "\"" ? "\"\"" : next;
            i += n;
        }
        inside = cut + ellipsis;
    }
    // Always quoted and padded to exactly 64 bytes: "OK" becomes a quote, OK, 60 spaces and a
    // closing quote.
    return "\"" + inside + std::string(room - inside.size(), ' ') + "\"";
}

std::string production_log_line(const LogRow& row) {
    // A row of any other length is written plainly, with no fixed-size field.
    if (row.size() != LogColumns::kCount) return csv_line(row);
    const LogRow head(row.begin(), row.begin() + LogColumns::kOutcome);
    const LogRow tail(row.begin() + LogColumns::kOutcome + 1, row.end());
    std::string line = csv_line(head);
    line.back() = ',';  // in place of its line end
    return line + outcome_field(row[LogColumns::kOutcome]) + "," + csv_line(tail);
}

std::size_t outcome_field_at(const LogRow& row) {
    if (row.size() != LogColumns::kCount) return 0;
    // The head's length includes its '\n', which production_log_line replaces with a comma, so
    // "a,b\n" (4 bytes) puts the field at offset 4.
    return csv_line(LogRow(row.begin(), row.begin() + LogColumns::kOutcome)).size();
}

std::string outcome_text(std::string field) {
    while (!field.empty() && field.back() == ' ') field.pop_back();
    return field;
}

std::string csv_line(const LogRow& row) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i) line += ',';
        line += needs_quotes(row[i]) ? quoted(row[i]) : row[i];
    }
    line += '\n';
    return line;
}

void CsvReader::end_row() {
    // A blank line (no field and no comma or quote seen) yields no row, while a line holding only
    // "" or "," does.
    if (any_ || !field_.empty()) {
        row_.push_back(std::move(field_));
        sink_(std::move(row_));
    }
    row_.clear();
    field_.clear();
    any_ = false;
}

void CsvReader::feed(std::string_view piece) {
    const char* p = piece.data();
    const char* const end = p + piece.size();
    while (p < end) {
        const char c = *p;
        // An LF right after a CR is skipped, even when the CR ended the previous piece.
        if (after_cr_) {
            after_cr_ = false;
            if (c == '\n') {
                ++p;
                continue;
            }
        }
        // Whether the quote closed the field or was the first of a doubled pair is only known from
        // the next character, which may arrive in a later piece.
        if (quote_seen_) {
            quote_seen_ = false;
            if (c == '"') {  // a doubled quote stands for one
                field_ += '"';
                ++p;
                continue;
            }
            quoted_ = false;  // the quote ended the quoted part; c is read as usual below
        }
        if (quoted_) {
            if (c == '"') {
                quote_seen_ = true;
                ++p;
                continue;
            }
            // Everything up to the next quote at once: a log can be long.
            const void* quote = std::memchr(p, '"', static_cast<std::size_t>(end - p));
            const char* stop = quote ? static_cast<const char*>(quote) : end;
            field_.append(p, stop);
            p = stop;
            continue;
        }
        if (c == '"') {
            quoted_ = true;
            any_ = true;
            ++p;
        } else if (c == ',') {
            // A comma ends the field; the row goes to the sink only at a line end or at finish.
            row_.push_back(std::move(field_));
            field_.clear();
            any_ = true;
            ++p;
        } else if (c == '\n' || c == '\r') {
            after_cr_ = c == '\r';
            end_row();
            ++p;
        } else {
            // A run of plain characters is appended in one go, up to the next comma, quote or line
            // end.
            const char* stop = p + 1;
            while (stop < end && *stop != ',' && *stop != '"' && *stop != '\n' && *stop != '\r')
                ++stop;
            field_.append(p, stop);
            any_ = true;
            p = stop;
        }
    }
}

void CsvReader::finish() {
    // Any open state is dropped, so an unclosed quoted field ends the last row as it stands.
    quote_seen_ = false;
    quoted_ = false;
    after_cr_ = false;
    end_row();
}

std::vector<LogRow> parse_csv(const std::string& text) {
    std::vector<LogRow> rows;
    CsvReader reader([&rows](LogRow&& row) { rows.push_back(std::move(row)); });
    reader.feed(text);
    reader.finish();
    return rows;
}

}  // namespace rv617
