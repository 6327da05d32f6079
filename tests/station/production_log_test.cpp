// The production log's format: the column table both the writer and `log` go by, the outcome field
// a write fills in when it ends, and CSV that arrives in pieces.
#include "station/production_log.h"

#include <gtest/gtest.h>

#include "editors/factory_image.h"

namespace rv617 {
namespace {

TEST(ProductionLogColumns, TheHeaderAndTheRowsFollowTheColumnTable) {
    const std::vector<LogColumn>& columns = production_log_columns();
    ASSERT_EQ(columns.size(), LogColumns::kCount);
    EXPECT_EQ(columns[LogColumns::kTime].name, "time");
    EXPECT_EQ(columns[LogColumns::capcode(5)].name, "capcode6");
    EXPECT_EQ(columns[LogColumns::enabled(0)].name, "enabled1");
    EXPECT_EQ(columns[LogColumns::kFrequency].name, "frequency_mhz");
    EXPECT_EQ(columns[LogColumns::kBaud].name, "baud");
    EXPECT_EQ(columns[LogColumns::kTable].name, "table");
    EXPECT_EQ(columns[LogColumns::kOutcome].name, "outcome");
    EXPECT_EQ(columns[LogColumns::kBoard].name, "board");
    EXPECT_EQ(csv_line(production_log_header()),
              "time,capcode1,enabled1,capcode2,enabled2,capcode3,enabled3,capcode4,enabled4,"
              "capcode5,enabled5,capcode6,enabled6,frequency_mhz,baud,table,outcome,board\n");
    std::tm when{};
    EXPECT_EQ(production_log_row(build_defaults(), "t", "o", when).size(), LogColumns::kCount);
    // A log begun before the board column keeps its first line, read as the header still.
    LogRow older = production_log_header();
    older.pop_back();
    EXPECT_TRUE(is_production_log_header(older));
    older.pop_back();
    EXPECT_FALSE(is_production_log_header(older));
}

TEST(ProductionLogOutcome, EveryOutcomeFillsAFieldOfOneSize) {
    struct Case {
        std::string outcome;
        std::string read_back;  // what a reader gets from the field
    };
    const std::string long_text(100, 'e');
    const std::string quotes(40, '"');  // each one doubled in the field
    const Case cases[] = {
        {"Verify Success!", "Verify Success!"},
        {kWriteBegun, kWriteBegun},
        {"a, \"b\"", "a, \"b\""},
        {"", ""},
        {long_text, std::string(59, 'e') + "\xE2\x80\xA6"},
        {quotes, std::string(29, '"') + "\xE2\x80\xA6"},
        // Cut where a character starts, never inside one.
        {std::string(58, 'a') + "\xC3\xA9" + "zzz", std::string(58, 'a') + "\xE2\x80\xA6"},
    };
    for (const Case& c : cases) {
        const std::string field = outcome_field(c.outcome);
        EXPECT_EQ(field.size(), kOutcomeFieldBytes) << c.outcome;
        const std::vector<LogRow> rows = parse_csv("x," + field + "\n");
        ASSERT_EQ(rows.size(), 1u);
        ASSERT_EQ(rows[0].size(), 2u) << field;
        EXPECT_EQ(outcome_text(rows[0][1]), c.read_back) << field;
    }
    std::tm when{};
    const LogRow row =
        production_log_row(build_defaults(), "/t/a,b.tbl", "Verify Error!", when, "i2c:/dev/i2c-1");
    const std::string line = production_log_line(row);
    EXPECT_EQ(line.substr(outcome_field_at(row)),
              outcome_field("Verify Error!") + ",i2c:/dev/i2c-1\n");
    std::vector<LogRow> back = parse_csv(line);
    ASSERT_EQ(back.size(), 1u);
    back[0][LogColumns::kOutcome] = outcome_text(back[0][LogColumns::kOutcome]);
    EXPECT_EQ(back[0], row);
}

TEST(ProductionLogCsv, TextInPiecesOfAnySizeGivesTheSameRows) {
    const std::string texts[] = {
        "a,b\r\nc,\"d\"\"e\"\r\n\"f\ng\",h\n",
        "x,\"\"\"\"\r\ny\rz",  // a lone CR ends a line too; the last line has no line end
        "\"open,never closed\nstill,inside",
        ",\n\n,,\n",
    };
    for (const std::string& text : texts) {
        const std::vector<LogRow> whole = parse_csv(text);
        for (std::size_t size = 1; size <= 4; ++size) {
            std::vector<LogRow> rows;
            CsvReader reader([&rows](LogRow&& row) { rows.push_back(std::move(row)); });
            for (std::size_t i = 0; i < text.size(); i += size) reader.feed(text.substr(i, size));
            reader.finish();
            EXPECT_EQ(rows, whole) << "pieces of " << size << " of " << text;
        }
    }
    EXPECT_EQ(parse_csv("a,b\r\nc,\"d\"\"e\"\r\n\"f\ng\",h\n"),
              (std::vector<LogRow>{{"a", "b"}, {"c", "d\"e"}, {"f\ng", "h"}}));
    EXPECT_EQ(parse_csv("x,\"\"\"\"\r\ny\rz"), (std::vector<LogRow>{{"x", "\""}, {"y"}, {"z"}}));
}

}  // namespace
}  // namespace rv617
