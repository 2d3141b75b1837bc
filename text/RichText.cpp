#include "RichText.h"

#include <cstdio>

namespace tes {

namespace {

// Appends a character of a text or of a name: ASCII as itself, the rest as "\uN?", N the signed
// 16-bit value of each of its UTF-16 units, "?" for readers that know no Unicode escape.
void AppendCharacter(char32_t cp, std::string& rtf) {
    if (cp == '\\' || cp == '{' || cp == '}') {
        rtf += '\\';
        rtf += static_cast<char>(cp);
    } else if (cp == '\t') {
        rtf += "\\tab ";
    } else if (cp >= 0x20 && cp < 0x7F) {
        rtf += static_cast<char>(cp);
    } else if (cp < 0x20 || cp == 0x7F) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\'%02x", static_cast<unsigned>(cp));
        rtf += hex;
    } else {
        auto unit = [&rtf](std::uint32_t u) { rtf += "\\u" + std::to_string(static_cast<std::int16_t>(u)) + "?"; };
        if (cp >= 0x10000) {
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            unit(cp);
        }
    }
}

}  // namespace

std::string RichTextOf(const Text& text, std::string_view fontName, int halfPoints) {
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fnil ";
    if (const auto name = Text::FromUtf8(fontName)) {
        const std::u16string units = name->ToUtf16();
        for (char16_t u : units) AppendCharacter(u, rtf);
    }
    rtf += ";}}\n\\pard\\plain\\f0\\fs" + std::to_string(halfPoints) + " ";
    const std::u16string units = text.ToUtf16();
    // Mostly one byte for one character, and "\par" for each line end.
    rtf.reserve(rtf.size() + units.size() + units.size() / 16 + 16);
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        if (cp == '\r' || cp == '\n') {
            if (cp == '\r' && i + 1 < units.size() && units[i + 1] == '\n') ++i;
            rtf += "\\par\n";
            continue;
        }
        AppendCharacter(cp, rtf);
    }
    rtf += "}";
    return rtf;
}

}  // namespace tes
