/*
 * Small formatting helpers, and a did-you-mean lookup that scores each known word by edit
 * distance.
 */
#include "common/text.h"

#include <algorithm>
#include <cstdio>

namespace rv617 {
namespace {

std::size_t edit_distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // One-row Levenshtein table: row[j] holds the distance between the first i characters of a
        // and the first j of b, and diagonal keeps the previous row's row[j-1]. Example: "cat"
        // against "cut" gives 1.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = up;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string hex_digits(int v, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*X", digits, static_cast<unsigned>(v));
    return buf;
}

std::string format_time(const std::tm& when, const char* format) {
    char text[64];
    // strftime returns 0 when the text does not fit in 64 bytes, so the result is then empty.
    const std::size_t n = std::strftime(text, sizeof text, format, &when);
    return std::string(text, n);
}

std::string nearest_name(std::string_view word, const std::vector<std::string>& known) {
    std::string best;
    std::size_t best_distance = std::string::npos;
    for (const std::string& k : known) {
        const std::size_t d = edit_distance(word, k);
        // Strictly less, so the first of several equal distances wins. Starting from npos makes
        // the first known word always taken.
        if (d < best_distance) {
            best_distance = d;
            best = k;
        }
    }
    return best;
}

}  // namespace rv617
