/*
 * Runs the pager operations over the link and keeps the shared image, the editors and the log in
 * step. A read checks the identity block and reads into the image, with a backup to fall back on.
 * It then checks the signature and line mode, logs the raw bytes, translates characters,
 * normalises and refreshes the editors. A write prepares the image, logs its start and writes. It
 * verifies only when op_error is still clear, then logs the outcome. start runs one operation when
 * the dialog opens, and write_cycle repeats the write for each press in auto-increase mode.
 */
#include "programming/operations.h"

#include <algorithm>

#include "common/cp1252.h"
#include "editors/capcode.h"
#include "editors/normalise.h"
#include "editors/numeric_text.h"
#include "programming/char_translation.h"

namespace rv617 {
std::string not_rv617_message(const std::string& id) {
    // The identification bytes are the pager's characters, whatever a foreign or blank pager
    // holds there: shown as Windows-1252, never as raw bytes in a UTF-8 text.
    auto part = [&id](const Region& r) {
        // Each part is cut from id by its offset from the block's start, so id must hold the whole
        // block as pager_is_rv617 reads it.
        return cp1252_to_utf8(id.substr(static_cast<std::size_t>(r.first - mm::kIdBlock.first),
                                        static_cast<std::size_t>(r.length)));
    };
    return "This pager is not RV-617 !\r\n\r\nIt is " + part(mm::kIdModel) + " ( PCB " +
           part(mm::kIdBoard) + ", Software " + part(mm::kIdSoftware) + " )";
}

bool Programmer::tbl_writeall(int first, int last) {
    if (!prepare_write()) return false;
    // Logged after prepare_write, so the log sees the image exactly as it goes out.
    if (log_) log_->write_begun(image_, state_.table_path);

    view_.progress_start(last - 16, first, BarColour::Highlight);
    view_.status("Writing Now.......");
    host_.yield_once();
    return link_.block_write(std::span<const std::uint8_t>(image_.bytes()), first, last,
                             [this](int address) { view_.progress(address); });
}

bool Programmer::prepare_write() {
    // A capcode with no function bit enabled goes into the pager disabled (capcodes 1 to 4).
    for (int i = 0; i < 4; ++i)
        if (image_.get(mm::function_enables(i)) == 0) image_.set(mm::capcode_enable(i), 0);

    normalise(image_, state_);
    editors_.init_ctl();

    // Each pager keeps its own contrast unless the operator set one since start-up.
    if (!state_.contrast_touched) {
        // Cleared first so that a failure left over from an earlier step is not taken for this
        // read's failure.
        link_.state().op_error = false;
        const std::uint8_t contrast = link_.eep_read1(mm::kContrast.address);
        if (link_.state().op_error) return false;
        image_.set(mm::kContrast, contrast);
        state_.contrast_ref = contrast;
    }

    image_.set(mm::kWrittenMark, 1);
    return true;
}

bool Programmer::eep_readall(int first, int last) {
    LinkState& ls = link_.state();
    ls.op_error = false;
    wrong_model_ = false;

    if (!pager_is_rv617()) return false;

    view_.progress_start(last - 32, first, BarColour::Purple);
    view_.status("Reading Now.......");
    host_.yield_once();

    // backup is the image as the editors held it; every failed read or check puts it back.
    const PagerImage backup = image_;
    ls.op_error = false;
    if (!link_.block_read(std::span<std::uint8_t>(image_.bytes()), first, last,
                          [this](int address) { view_.progress(address); })) {
        image_ = backup;
        ls.op_error = true;
        return false;
    }
    // The raw bytes, kept before any translation so the log gets what the pager holds.
    const PagerImage as_read = image_;
    host_.tell("Read success!");
    state_.contrast_ref = image_.get(mm::kContrast);

    // The signature bytes must equal those of the image held before the read, so a pager whose
    // signature differs from the loaded image is refused.
    if (!image_.same(mm::kSignatureHead, backup) || !image_.same(mm::kSignatureTail, backup)) {
        host_.tell("The data in this pager is wrong!");
        image_ = backup;
        return false;
    }
    if (image_.get(mm::kTwoLineMode) == 1) {
        host_.tell("The pager is two line mode so it can not use this program!");
        image_ = backup;
        return false;
    }

    if (log_) log_->pager_read(as_read);
    editors_.select_band_after_read();
    // Translation runs after pager_read and before normalise, so normalise sees editor characters.
    from_pager_chars(image_);
    normalise(image_, state_);
    editors_.init_ctl();
    return true;
}

bool Programmer::pager_is_rv617() {
    LinkState& ls = link_.state();
    ls.op_error = false;
    wrong_model_ = false;
    std::string id;
    // Reads the block one byte at a time and stops at the first failed byte.
    for (int i = 0; i < mm::kIdBlock.length; ++i) {
        const std::uint8_t b = link_.eep_read1(mm::kIdBlock.first + i);
        if (ls.op_error) return false;
        id.push_back(static_cast<char>(b));
    }
    if (id.substr(0, mm::kIdModel.length) != mm::kModelName) {
        host_.tell(not_rv617_message(id), Icon::Warning);
        wrong_model_ = true;
        ls.op_error = true;
        ls.outcome = "This pager is not RV-617 !";
        return false;
    }
    return true;
}

bool Programmer::verify(int first, int last) {
    view_.progress_start(last - 16, first, BarColour::Purple);
    view_.status("Verifying Now.....");
    host_.yield_once();
    return link_.block_verify(std::span<const std::uint8_t>(image_.bytes()), first, last,
                              [this](int address) { view_.progress(address); });
}

void Programmer::set_capcode(int index) {
    // The image holds what the box shows: every accepted key stores it at once.
    const std::uint32_t value = capcode_value(image_, index);
    // At kCapcodeMax the increase is refused, so the value never goes above it: kCapcodeMax - 1
    // becomes kCapcodeMax, and the next press only warns.
    if (value >= kCapcodeMax) {
        host_.tell("Capcode " + std::to_string(index + 1) + " > " + std::to_string(kCapcodeMax) +
                       " so can not be increase!",
                   Icon::Warning);
        return;
    }
    const std::uint32_t c = value + 1;
    // Box first, then the image, then every box is redrawn from the image.
    editors_.set_capcode_text(index, std::to_string(c));
    store_capcode(image_, index, c);
    editors_.read_capcode();
}

bool Programmer::start(PagerOp op) {
    constexpr int first = 0;
    constexpr int last = PagerImage::kUpper;
    switch (op) {
        case PagerOp::Read:
            // Read and Verify always close the dialog, whatever their result.
            if (link_.find_board()) {
                eep_readall(first, last);
                link_.bus_stop();
            }
            return false;
        case PagerOp::Write:
            if (!link_.find_board()) return false;
            if (editors_.modify_mode()) {
                host_.tell("Modify Mode can not write! Please check!", Icon::Warning);
                return false;
            }
            // In auto-increase mode nothing is written here: the dialog stays open and each Write
            // press runs write_cycle.
            if (state_.auto_inc1 || state_.auto_inc2) return true;
            // Cleared so that the log gets only this write's message.
            link_.state().outcome.clear();
            tbl_writeall(first, last);
            link_.bus_stop();
            if (!op_error()) {
                verify(first, last);
                link_.bus_stop();
            }
            // The write is logged whether or not the verify ran.
            log_write();
            return false;
        case PagerOp::Verify:
            if (link_.find_board()) {
                verify(first, last);
                link_.bus_stop();
            }
            return false;
    }
    return false;
}

void Programmer::log_write() {
    if (log_) log_->pager_written(image_, state_.table_path, link_.state().outcome);
}

void Programmer::write_cycle() {
    constexpr int first = 0;
    constexpr int last = PagerImage::kUpper;
    link_.state().outcome.clear();
    tbl_writeall(first, last);
    link_.bus_stop();
    if (!op_error()) verify(first, last);
    link_.bus_stop();
    log_write();
    // The increases follow only when op_error is still clear after the cycle; otherwise the same
    // capcodes stay for the next press.
    if (!op_error()) {
        if (state_.auto_inc1) set_capcode(0);
        if (state_.auto_inc2) set_capcode(1);
    }
}

}  // namespace rv617
