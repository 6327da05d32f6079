/*
 * Formats standard output. json_text indents a document by 2 and replaces bytes that are not
 * UTF-8. escaped writes C0 controls, DEL and the C1 controls (two-byte C2 80 to C2 9F) as \xNN and
 * a backslash as \\, so any text stays on one line.
 */
#include "cli/output.h"

#include <cstdio>

namespace rv617 {

std::string json_text(const Json& doc) {
    return doc.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::string escaped(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        unsigned code = c;
        std::size_t width = 1;
        // C1 controls arrive as two bytes of UTF-8: C2 80 to C2 9F.
        if (c == 0xC2 && i + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                code = next;
                width = 2;
            }
        }
        if (code < 0x20 || code == 0x7F || (width == 2)) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", code);
            out += buf;
            // A C1 control uses up both of its bytes: C2 85 becomes a single \x85, and i skips the
            // second byte.
            i += width - 1;
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace rv617
