// Program-wide state shared by the editors, the table files and the programming commands. One
// instance, owned by the application and passed by reference; nothing here is global.
#pragma once

#include <cstdint>
#include <string>

namespace rv617 {

enum class PagerOp { Read = 0, Write = 1, Verify = 2 };

struct ProgramState {
    // Programming operation in progress (read by the programming dialog).
    PagerOp pager_op = PagerOp::Read;
    // Raise the 1st / 2nd capcode by one after every verified write.
    bool auto_inc1 = false;
    bool auto_inc2 = false;
    // The contrast slider was moved since start-up; contrast_ref is its value then.
    bool contrast_touched = false;
    std::uint8_t contrast_ref = 0;
    // Synthesiser multiplier of the selected band (2, 3 or 5) and channel spacing in kHz.
    std::uint8_t pll_mult = 2;
    float chan_spacing = 5.0f;
    // Chosen entry of the spacing list for band 0 and band 1 (0, 1 or 2 = "Auto").
    std::uint8_t spacing_choice_b0 = 0;
    std::uint8_t spacing_choice_b1 = 1;
    // A refused frequency entry drops the next Pager command.
    bool cmd_veto = false;
    // Suppresses exactly one change of the language, band and spacing lists (and the pager-menu
    // check boxes while raised) during a decode.
    bool in_decode = false;
    // Capcode group of the function-bit dialog (3 = capcode 1, 0..2 = capcodes 2..4).
    std::uint8_t fun_group = 0;
    // Prompt editor state.
    int cur_prompt = 0;
    int glyph_cursor = 0;
    bool prompts_ready = false;
    // Table files.
    std::string app_dir;
    std::string table_path;
};

}  // namespace rv617
