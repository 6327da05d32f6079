// The verbs of rv617t-cli. A new verb is a file with its make_ function and one line here.
#include "cli/cli.h"

namespace rv617 {

std::vector<std::unique_ptr<Verb>> all_verbs() {
    std::vector<std::unique_ptr<Verb>> verbs;
    verbs.push_back(make_detect_verb());
    verbs.push_back(make_read_verb());
    verbs.push_back(make_write_verb());
    verbs.push_back(make_verify_verb());
    verbs.push_back(make_dump_verb());
    verbs.push_back(make_diff_verb());
    verbs.push_back(make_encode_verb());
    verbs.push_back(make_page_verb());
    verbs.push_back(make_log_verb());
    verbs.push_back(make_backups_verb());
    return verbs;
}

}  // namespace rv617
