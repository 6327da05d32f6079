// Storing a prompt box's text into its slot: leading spaces become the attribute's indent, the
// trimmed text and its length follow; and the alignment of a box's text.
#pragma once

#include <string>

#include "common/host.h"
#include "image/pager_image.h"

namespace rv617 {

inline constexpr const char* kPromptTooLong = "Can not exceed 18 characters exclude left space!";
inline constexpr int kLargePromptLength = 16;  // maximum length of a large-font box
inline constexpr int kSmallPromptLength = 21;

enum class PromptStore { Stored, TooLong };

// Stores text (Windows-1252) into prompt slot k (0 = the logo). TooLong when the text without its
// leading spaces has more than 18 characters; the image is then unchanged.
PromptStore store_prompt(PagerImage& image, int k, const std::string& text);

// A prompt box was left: stores its text, or tells the operator why not (the box then keeps the
// focus and its text). True when stored.
bool leave_prompt_box(PagerImage& image, Host& host, int k, const std::string& text);

// The alignment buttons of a prompt box with the given maximum length. A text already longer
// than the box gets no padding.
std::string align_left(const std::string& text);
std::string align_center(const std::string& text, int max_length);
std::string align_right(const std::string& text, int max_length);

}  // namespace rv617
