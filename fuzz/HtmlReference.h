// A plain, step-by-step decoding of HTML character references, written for checking the fast
// one: one unit at a time, each rule as it reads, over the text's units (Units.h: below 256 a
// Windows-1252 byte, else a foreign character's code point + 256).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "HtmlEntities.h"
#include "Text.h"

namespace reference {

// The unit of a code point: its Windows-1252 byte when it has one, else code point + 256.
inline char32_t UnitOfCodePoint(char32_t codePoint) {
    const int byte = tes::UnicodeToCp1252(codePoint);
    return byte >= 0 ? static_cast<char32_t>(byte) : tes::kForeignBase + codePoint;
}

// The HTML named references that end in ";": "&name;" and its code points.
inline const std::map<std::string, std::u32string>& HtmlNamedReferences() {
    static const std::map<std::string, std::u32string> names = [] {
        std::map<std::string, std::u32string> all;
        auto add = [&all](const char* name, char32_t first, char32_t second) {
            std::u32string characters(1, first);
            if (second != 0) characters += second;
            all.emplace("&" + std::string(name) + ";", characters);
        };
#define TES_HTML_NAME(name, first, second) add(name, first, second);
#include "HtmlNames.inc"
#undef TES_HTML_NAME
        return all;
    }();
    return names;
}

// The units that the reference form stands for (the whole "&...;"), or nothing when it is none.
inline std::u32string ReferenceUnits(const std::string& form) {
    // 1. A reference of the 128-row table: the table's character.
    for (const tes::EntityRow& row : tes::kEntityTable)
        if (form == row.decimalForm || form == row.namedForm) return std::u32string(1, row.character);
    // 2. A numeric reference: "&#" then decimal digits, or "&#x" / "&#X" then hexadecimal ones,
    // one to eight of them, then ";".
    if (form.size() > 3 && form[1] == '#') {
        const bool hex = form[2] == 'x' || form[2] == 'X';
        const std::string digits = form.substr(hex ? 3 : 2, form.size() - (hex ? 4 : 3));
        if (digits.empty() || digits.size() > 8) return {};
        unsigned long value = 0;
        for (const char c : digits) {
            int digit = -1;
            if (c >= '0' && c <= '9') digit = c - '0';
            if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            if (digit < 0) return {};
            value = value * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
        }
        if (value == 0 || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return {};
        // 128 to 159 stand for the Windows-1252 bytes of those values.
        if (value >= 128 && value <= 159) return std::u32string(1, static_cast<char32_t>(value));
        return std::u32string(1, UnitOfCodePoint(static_cast<char32_t>(value)));
    }
    // 3. An HTML named reference with its ";".
    const auto named = HtmlNamedReferences().find(form);
    if (named == HtmlNamedReferences().end()) return {};
    std::u32string units;
    for (const char32_t codePoint : named->second) units += UnitOfCodePoint(codePoint);
    return units;
}

// Each reference replaced by its characters, from left to right; what a reference gives is
// never read again, and every other unit stays as it is.
inline std::u32string DecodeHtmlReferences(std::u32string_view units) {
    std::u32string out;
    std::size_t i = 0;
    while (i < units.size()) {
        if (units[i] != U'&') {
            out += units[i++];
            continue;
        }
        // A reference holds no ";" but its last unit, and only ASCII.
        const std::size_t end = units.find(U';', i + 1);
        std::string form;
        for (std::size_t k = i; end != std::u32string_view::npos && k <= end && form.size() == k - i; ++k)
            if (units[k] < 0x80) form += static_cast<char>(units[k]);
        const std::u32string characters =
            end != std::u32string_view::npos && form.size() == end + 1 - i ? ReferenceUnits(form) : std::u32string();
        if (characters.empty()) {
            out += units[i++];
        } else {
            out += characters;
            i = end + 1;
        }
    }
    return out;
}

}  // namespace reference
