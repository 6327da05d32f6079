/*
 * Reads and writes setting values in a pager image through each Setting's Place. read_word and
 * write_word move a big-endian word of the place's bytes, and read_place and write_place pick the
 * masked bits out of it, shifting them down or up. chosen_index maps a stored code through aliases
 * to an entry position, shown_choice adds the fallback, and extent and covered turn a setting into
 * (address, mask) pairs for dump and diff. apply_effects writes the effect bytes for one change;
 * derive_effects re-derives those of every setting but spares targets that keeps accepts.
 */
#include <bit>
#include <stdexcept>

#include "settings/setting.h"

namespace rv617 {
namespace {

std::uint32_t read_word(const PagerImage& image, const Place& p) {
    std::uint32_t word = 0;
    // Bytes are read most significant first: a three-byte place over 01 23 45 gives 0x012345.
    for (int i = 0; i < p.length; ++i) word = (word << 8) | image[p.address + i];
    return word;
}

void write_word(PagerImage& image, const Place& p, std::uint32_t word) {
    // Walks from the last byte back, so the low byte of word lands at the highest address,
    // mirroring read_word.
    for (int i = p.length - 1; i >= 0; --i) {
        image[p.address + i] = static_cast<std::uint8_t>(word & 0xFF);
        word >>= 8;
    }
}

std::uint32_t read_place(const PagerImage& image, const Place& p) {
    // Example: mask 0x30 over the byte 0x25 keeps 0x20 and shifts it down by 4, giving 2.
    return (read_word(image, p) & p.mask) >> std::countr_zero(p.mask);
}

void write_place(PagerImage& image, const Place& p, std::uint32_t value) {
    // Bits of value beyond the mask are dropped: 5 into mask 0x30 is 0x50 & 0x30 = 0x10, read back
    // as 1. The word is read first so that bits outside the mask keep their values.
    const std::uint32_t shifted = (value << std::countr_zero(p.mask)) & p.mask;
    write_word(image, p, (read_word(image, p) & ~p.mask) | shifted);
}

Bits bits_of(const Place& p) {
    Bits out;
    for (int i = 0; i < p.length; ++i) {
        const int shift = 8 * (p.length - 1 - i);
        // Slices the mask a byte at a time, the first byte taking the top bits: mask 0x7FFFFF over
        // three bytes gives 0x7F, 0xFF, 0xFF. A byte whose slice is zero is not listed.
        const auto mask = static_cast<std::uint8_t>((p.mask >> shift) & 0xFF);
        if (mask) out.emplace_back(p.address + i, mask);
    }
    return out;
}

Bits whole(const Place& p) {
    Bits out;
    for (int i = 0; i < p.length; ++i) out.emplace_back(p.address + i, 0xFF);
    return out;
}

// The part of a prompt slot its shown text reads: the leading spaces (the attribute's low
// nibble), the length, and the text up to the length.
Bits prompt_bits(int k, int text_bytes) {
    Bits out{{mm::prompt_slot(k), 0x0F}, {mm::prompt_length(k).address, 0xFF}};
    for (int i = 0; i < text_bytes; ++i) out.emplace_back(mm::prompt_text(k).first + i, 0xFF);
    return out;
}

std::size_t effect_value(const Setting& s, const PagerImage& image) {
    // A choice's effects are indexed by entry position. A code without an entry gives -1, which
    // becomes the largest size_t, so no by_value table reaches it and nothing is written.
    if (s.kind == SettingKind::Choice) return static_cast<std::size_t>(chosen_index(s, image));
    return stored_number(s, image);
}

}  // namespace

std::uint32_t stored_number(const Setting& s, const PagerImage& image) {
    return read_place(image, s.place);
}

void store_number(const Setting& s, PagerImage& image, std::uint32_t value) {
    write_place(image, s.place, value);
}

std::uint32_t stored_digits(const Setting& s, const PagerImage& image) {
    return image.get(DigitField{s.place.address, s.place.length});
}

std::uint32_t largest_stored(const Setting& s) {
    return s.place.mask >> std::countr_zero(s.place.mask);
}

bool flag(const Setting& s, const PagerImage& image) {
    return stored_number(s, image) != 0;
}

int chosen_index(const Setting& s, const PagerImage& image) {
    return choice_index(s.choices, stored_number(s, image), s.aliases);
}

void store_choice(const Setting& s, PagerImage& image, int index) {
    if (index < 0 || index >= static_cast<int>(s.choices.size()))
        throw std::out_of_range("no entry " + std::to_string(index) + " in " + s.name);
    store_number(s, image, s.choices[static_cast<std::size_t>(index)].code);
}

const Choice* shown_choice(const Setting& s, const PagerImage& image) {
    const int i = chosen_index(s, image);
    if (i >= 0) return &s.choices[static_cast<std::size_t>(i)];
    // The fallback is only shown; the image keeps its own code.
    if (s.fallback >= 0) return &s.choices[static_cast<std::size_t>(s.fallback)];
    return nullptr;
}

Bits extent(const Setting& s) {
    switch (s.codec) {
        case Codec::Number:
            return bits_of(s.place);
        case Codec::Letters: {
            Bits out;
            for (const Place& e : s.elements)
                for (const auto& b : bits_of(e)) out.push_back(b);
            return out;
        }
        case Codec::PromptSlot:
            // The extent of a prompt counts every text byte of the field, whatever the stored
            // length; covered narrows it to that length.
            return prompt_bits(s.slot, mm::kSlotTextLength);
        default:
            return whole(s.place);
    }
}

Bits covered(const Setting& s, const PagerImage& image) {
    if (s.codec != Codec::PromptSlot) return extent(s);
    return prompt_bits(s.slot, static_cast<int>(decode_length(image, s.slot)));
}

std::size_t decode_length(const PagerImage& image, int k) {
    // A stored length above the field's text bytes is clamped, so covered never reaches past the
    // slot.
    return std::min<std::size_t>(image.get(mm::prompt_length(k)), mm::kSlotTextLength);
}

const Setting* setting_at(int address, std::uint8_t changed) {
    for (const Setting& s : all_settings()) {
        // A view shares its bits with the setting it views, so it is skipped and the viewed
        // setting owns them. When bits overlap, the first declared setting wins.
        if (!s.view_of.empty()) continue;
        for (const auto& [a, mask] : extent(s))
            if (a == address && (mask & changed)) return &s;
    }
    return nullptr;
}

void apply_effects(const Setting& s, PagerImage& image) {
    const std::size_t v = effect_value(s, image);
    for (const Effect& e : s.effects)
        if (v < e.by_value.size()) write_place(image, e.target, e.by_value[v]);
}

void derive_effects(PagerImage& image) {
    for (const Setting& s : all_settings()) {
        if (s.effects.empty()) continue;
        const std::size_t v = effect_value(s, image);
        for (const Effect& e : s.effects) {
            if (v >= e.by_value.size()) continue;  // a code without an entry derives nothing
            // keeps sees the target's current value and the setting's value. A target it accepts
            // keeps what the operator set.
            if (e.keeps && e.keeps(static_cast<std::uint8_t>(read_place(image, e.target)), v))
                continue;
            write_place(image, e.target, e.by_value[v]);
        }
    }
}

int choice_index(std::span<const Choice> choices, std::uint32_t code, std::span<const Alias> aliases) {
    // Aliases remap the stored code before the search, so an aliased code reports the position of
    // the entry it is shown as. find_choice does no such remapping.
    for (const Alias& a : aliases)
        if (a.code == code) code = a.shown_as;
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].code == code) return static_cast<int>(i);
    return -1;
}

const Choice* find_choice(std::span<const Choice> choices, std::uint32_t code) {
    for (const Choice& c : choices)
        if (c.code == code) return &c;
    return nullptr;
}

}  // namespace rv617
