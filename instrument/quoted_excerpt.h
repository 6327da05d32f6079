// Input quoted in a message, cut to a length a message can carry: a configuration line or a
// command of several megabytes must not become a message of several megabytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rv617 {

inline constexpr std::size_t kExcerptChars = 60;

// text, cut after max_chars characters (UTF-8) with "…" at the end when it is longer.
std::string excerpt(std::string_view text, std::size_t max_chars = kExcerptChars);
// The excerpt in double quotes.
std::string quoted_excerpt(std::string_view text, std::size_t max_chars = kExcerptChars);

}  // namespace rv617
