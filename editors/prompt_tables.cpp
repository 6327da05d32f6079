// The five factory language sets of prompt texts (English, Spanish, French, German, Russian), as
// slot tables that read like the pager's prompt list: attribute, length, the 18-byte text field.
#include "editors/prompt_tables.h"

#include <stdexcept>
#include <string_view>

namespace rv617 {
namespace {

struct SlotText {
    std::uint8_t attribute;
    std::uint8_t length;
    const char* text;  // 18 characters; German letters in UTF-8 here, stored as Windows-1252
};

using LanguageTable = std::array<SlotText, kPromptSlotCount>;

// clang-format off
constexpr std::array<LanguageTable, kLanguageCount> kTables = {{
    {{
        // English
        {0x05,  6, "VESPER            "},  // 0x100
        {0x04,  8, "NO PAGES          "},  // 0x114
        {0x44, 12, "UP OR ESCAPE      "},  // 0x128
        {0x44, 12, "MESSAGE LOCK      "},  // 0x13C
        {0x43, 14, "MESSAGE UNLOCK    "},  // 0x150
        {0x48,  6, "DELETE            "},  // 0x164
        {0x45, 10, "DELETE ALL        "},  // 0x178
        {0x44, 12, "MOVE TO MEMO      "},  // 0x18C
        {0x45, 10, "SET SCROLL        "},  // 0x1A0
        {0x46,  8, "SET TIME          "},  // 0x1B4
        {0x46,  9, "SET ALARM         "},  // 0x1C8
        {0x46,  9, "SET ALERT         "},  // 0x1DC
        {0x46,  9, "PAGER OFF         "},  // 0x1F0
        {0x03,  9, "TONE ONLY         "},  // 0x204
        {0x43,  5, "SLEEP             "},  // 0x218
        {0x43,  6, "SILENT            "},  // 0x22C
        {0x43, 11, "PAGER OFF ?       "},  // 0x240
        {0x44,  8, "DELETE ?          "},  // 0x254
        {0x42, 12, "DELETE ALL ?      "},  // 0x268
        {0x04,  8, "TIME SET          "},  // 0x27C
        {0x04,  9, "ALARM SET         "},  // 0x290
        {0x03, 10, "SCROLL SET        "},  // 0x2A4
        {0x43, 14, "AUTO SLEEP SET    "},  // 0x2B8
        {0x04, 10, "START  END        "},  // 0x2CC
        {0x45, 12, "MESSAGE AREA      "},  // 0x2E0
        {0x44, 14, "MAIL DROP AREA    "},  // 0x2F4
        {0x42, 13, "SILENT & BEEP     "},  // 0x308
        {0x47,  7, "ZOOM IN           "},  // 0x31C
        {0x46,  8, "ZOOM OUT          "},  // 0x330
        {0x46,  8, "CHIRP ON          "},  // 0x3B0
        {0x46,  9, "CHIRP OFF         "},  // 0x3C4
    }}, {{
        // Spanish
        {0x05,  6, "VESPER            "},  // 0x100
        {0x05, 11, "SIN MESAJES       "},  // 0x114
        {0x42, 17, "ARRIBA PARA SALIR "},  // 0x128
        {0x42, 16, "BLOQUEAR MENSAJE  "},  // 0x13C
        {0x42, 16, "DESBLOQ. MENSAJE  "},  // 0x150
        {0x47,  6, "BORRAR            "},  // 0x164
        {0x44, 12, "BORRAR TODOS      "},  // 0x178
        {0x44, 12, "MOVER A MEMOBRETA "},  // 0x18C
        {0x42, 16, "ROLLO DE MENSAJE  "},  // 0x1A0
        {0x44, 12, "AJUSTAR HORA      "},  // 0x1B4
        {0x43, 14, "AJUSTAR ALARMA    "},  // 0x1C8
        {0x42, 17, "ALERTA SILENCIOSA "},  // 0x1DC
        {0x47,  6, "APAGAR            "},  // 0x1F0
        {0x06,  9, "SOLO TONO         "},  // 0x204
        {0x44,  7, "DORMIDA           "},  // 0x218
        {0x44, 10, "SILENCIOSA        "},  // 0x22C
        {0x46,  8, "APAGAR ?          "},  // 0x240
        {0x46,  8, "BORRAR ?          "},  // 0x254
        {0x44, 12, "BORRAR TODOS ?    "},  // 0x268
        {0x04, 12, "AJUSTAR HORA      "},  // 0x27C
        {0x03, 14, "AJUSTAR ALARMA    "},  // 0x290
        {0x02, 16, "ROLLO DE MENSAJE  "},  // 0x2A4
        {0x44, 12, "AUTO DORMIDA      "},  // 0x2B8
        {0x04, 11, "ON      OFF       "},  // 0x2CC
        {0x44, 12, "MENSAJE AREA      "},  // 0x2E0
        {0x43, 14, "MAIL DROP AREA    "},  // 0x2F4
        {0x44, 11, "SILEN.-TONO       "},  // 0x308
        {0x47,  7, "ZOOM IN           "},  // 0x31C
        {0x46,  8, "ZOOM OUT          "},  // 0x330
        {0x46,  9, "TIMBRE ON         "},  // 0x3B0
        {0x45, 10, "TIMBRE OFF        "},  // 0x3C4
    }}, {{
        // French
        {0x05,  6, "VESPER            "},  // 0x100
        {0x03, 14, "PAS DE MESSAGE    "},  // 0x114
        {0x42, 16, "MONTER OU SORTIRR "},  // 0x128
        {0x44, 12, "VERROUILLAGESAJE  "},  // 0x13C
        {0x43, 14, "DEVERROUILLAGEJE  "},  // 0x150
        {0x45, 10, "EFFACEMENT        "},  // 0x164
        {0x44, 12, "EFFACER TOUT      "},  // 0x178
        {0x44, 13, "DEP > MEMOIRERETA "},  // 0x18C
        {0x43, 14, "Reg.DEFILEMENTJE  "},  // 0x1A0
        {0x46,  9, "Reg.HEUREERA      "},  // 0x1B4
        {0x45, 10, "Reg.ALARMEARMA    "},  // 0x1C8
        {0x45, 10, "Reg.ALERTEENCIOSA "},  // 0x1DC
        {0x45, 11, "ARRET PAGER       "},  // 0x1F0
        {0x05, 14, "TON UNIQUEMENT    "},  // 0x204
        {0x44, 14, "MISE EN VEILLE    "},  // 0x218
        {0x44, 10, "SILENCIEUX        "},  // 0x22C
        {0x44, 13, "ARRET PAGER ?     "},  // 0x240
        {0x44, 12, "EFFACEMENT ?      "},  // 0x254
        {0x43, 14, "EFFACER TOUT ?    "},  // 0x268
        {0x06,  9, "Reg.HEUREORA      "},  // 0x27C
        {0x05, 10, "Reg.ALARMEARMA    "},  // 0x290
        {0x03, 14, "Reg.DEFILEMENTJE  "},  // 0x2A4
        {0x45, 10, "REG.VEILLEDA      "},  // 0x2B8
        {0x04, 11, "DEPART  FIN       "},  // 0x2CC
        {0x42, 16, "ZONE DE MESSAGES  "},  // 0x2E0
        {0x41, 18, "ZONE BOITE LETTRES"},  // 0x2F4
        {0x43, 18, "SILENCIEUX ET BEEP"},  // 0x308
        {0x46,  6, "LOUPE+UI          "},  // 0x31C
        {0x46,  6, "LOUPE-ON          "},  // 0x330
        {0x42, 17, "AVEC MODE DISCRET "},  // 0x3B0
        {0x42, 17, "SANS MODE DISCRET "},  // 0x3C4
    }}, {{
        // German
        {0x05,  8, "VESPER            "},  // 0x100
        {0x03, 15, "Keine Nachricht   "},  // 0x114
        {0x45, 11, "Menü/zurück       "},  // 0x128
        {0x42, 17, "Nachricht sichern "},  // 0x13C
        {0x42, 16, "Nachr. freigeben  "},  // 0x150
        {0x42, 17, "Nachricht löschen "},  // 0x164
        {0x44, 12, "Alle löschen      "},  // 0x178
        {0x42, 17, "Als Notiz sichern "},  // 0x18C
        {0x45, 10, "Scrollrate        "},  // 0x1A0
        {0x45, 11, "Uhr stellen       "},  // 0x1B4
        {0x43, 14, "Wecker stellen    "},  // 0x1C8
        {0x43, 15, "Alarmart wählen   "},  // 0x1DC
        {0x46,  9, "Pager aus         "},  // 0x1F0
        {0x00,  7, "Nur TonLY         "},  // 0x204
        {0x43, 13, "Stiller Alarm     "},  // 0x218
        {0x43,  9, "Vibration         "},  // 0x22C
        {0x45, 11, "Pager aus ?       "},  // 0x240
        {0x46,  9, "Löschen ?ELETE ?  "},  // 0x254
        {0x43, 14, "Alle löschen ?    "},  // 0x268
        {0x25, 11, "Uhr stellen       "},  // 0x27C
        {0x23, 14, "Wecker stellen    "},  // 0x290
        {0x25, 10, "Scrollrate        "},  // 0x2A4
        {0x42, 16, "Automat. Aussch.  "},  // 0x2B8
        {0x27, 13, "Start    Ende     "},  // 0x2CC
        {0x43, 14, "Private Nachr.    "},  // 0x2E0
        {0x43, 15, "Öffentl. Nachr.   "},  // 0x2F4
        {0x43, 15, "Vibr., dann TonP  "},  // 0x308
        {0x45, 10, "Vergrößern        "},  // 0x31C
        {0x45, 11, "Verkleinern       "},  // 0x330
        {0x44, 13, "Kurz-Piep ein     "},  // 0x3B0
        {0x44, 13, "Kurz-Piep aus     "},  // 0x3C4
    }}, {{
        // Russian
        {0x05,  6, "VESPER            "},  // 0x100
        {0x03, 18, "   HET COOap-i    "},  // 0x114
        {0x43, 18, "  MEHv BKj/BsKj   "},  // 0x128
        {0x43, 18, "  gAqhTA COOaq-i  "},  // 0x13C
        {0x43, 18, "   CHwThEgAqhTs   "},  // 0x150
        {0x43, 18, "     YdAjhTt      "},  // 0x164
        {0x43, 18, "   YdAjhTt BCE    "},  // 0x178
        {0x43, 18, "   COXP BkAMwTt   "},  // 0x18C
        {0x43, 18, "  kPOCMOTP COOaq  "},  // 0x1A0
        {0x43, 18, "    YCT. BPEMw    "},  // 0x1B4
        {0x43, 18, "  YCT. aYdhjtHhK  "},  // 0x1C8
        {0x43, 18, "   BstOP ChHAjA   "},  // 0x1DC
        {0x43, 18, "  BsKj. kEidfEP   "},  // 0x1F0
        {0x05, 17, "  TOHAjtH. BsgOB  "},  // 0x204
        {0x43, 18, "  Ckwqhi PEfhM    "},  // 0x218
        {0x43, 18, "  kEPhOd MOjo-w   "},  // 0x22C
        {0x43, 18, "  BsKj. kEidfEP?  "},  // 0x240
        {0x43, 18, "     YdAjhTt?     "},  // 0x254
        {0x43, 18, "   YdAjhTt BCE?   "},  // 0x268
        {0x03, 18, "    YCT. BPEMw    "},  // 0x27C
        {0x03, 18, "  YCT. aldhjtHhK  "},  // 0x290
        {0x03, 18, "  kPOCMOTP COOaq  "},  // 0x2A4
        {0x43, 18, "  ABTO BKj/BsKj   "},  // 0x2B8
        {0x03, 18, "   HAoAjO KOHEn   "},  // 0x2CC
        {0x43, 18, "   gOHA kPhEMA    "},  // 0x2E0
        {0x43, 18, "gOHA kPhEMA KAHAjO"},  // 0x2F4
        {0x43, 18, "  HOoHOi PEfhM    "},  // 0x308
        {0x43, 18, "   BhaPAnhw BKj   "},  // 0x31C
        {0x43, 18, "  BhaPAnhw OTKj   "},  // 0x330
        {0x43, 18, "     hHm. BKj     "},  // 0x3B0
        {0x43, 18, "    hHm. BsKj     "},  // 0x3C4
    }},
}};
// clang-format on

// The German set carries ä ö ü ß Ö: decode the UTF-8 source text to one Windows-1252 byte per
// character (all of them are Latin-1 code points, which Windows-1252 keeps at the same value).
std::array<std::uint8_t, kSlotTextSize> to_field(const char* utf8) {
    std::array<std::uint8_t, kSlotTextSize> out{};
    std::string_view s(utf8);
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            if ((c & 0xE0) != 0xC0 || i + 1 >= s.size())
                throw std::logic_error("prompt table holds a character outside Latin-1");
            c = ((c & 0x1F) << 6) | (static_cast<unsigned char>(s[++i]) & 0x3F);
        }
        if (n >= out.size()) throw std::logic_error("prompt table text longer than its field");
        out[n++] = static_cast<std::uint8_t>(c);
    }
    if (n != out.size()) throw std::logic_error("prompt table text shorter than its field");
    return out;
}

std::array<LanguageSet, kLanguageCount> build_sets() {
    std::array<LanguageSet, kLanguageCount> sets{};
    for (int lang = 0; lang < kLanguageCount; ++lang) {
        for (int k = 0; k < kPromptSlotCount; ++k) {
            const SlotText& t =
                kTables[static_cast<std::size_t>(lang)][static_cast<std::size_t>(k)];
            std::uint8_t* slot = k < kBlockASlots
                                     ? sets[lang].block_a.data() + kSlotSize * k
                                     : sets[lang].block_b.data() + kSlotSize * (k - kBlockASlots);
            slot[0] = t.attribute;
            slot[1] = t.length;
            const auto field = to_field(t.text);
            std::copy(field.begin(), field.end(), slot + 2);
        }
    }
    return sets;
}

}  // namespace

const std::array<LanguageSet, kLanguageCount>& language_sets() {
    static const std::array<LanguageSet, kLanguageCount> sets = build_sets();
    return sets;
}

int prompt_slot_address(int k) {
    if (k < 0 || k >= kPromptSlotCount) throw std::out_of_range("prompt slot index");
    return mm::prompt_slot(k);
}

int prompt_slot_font(int k) {
    // 1 = large-font line, 0 = small-font line.
    static constexpr std::array<std::uint8_t, kPromptSlotCount> kFont = {
        1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1,
        1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0};
    if (k < 0 || k >= kPromptSlotCount) throw std::out_of_range("prompt slot index");
    return kFont[static_cast<std::size_t>(k)];
}

}  // namespace rv617
