// The notation of the tests' tables: a UTF-8 string where "⏎" stands for CR LF, "␣" for a space,
// "⇥" for a tab, and every other character for its Windows-1252 byte.
#pragma once

#include <string>
#include <string_view>

#include "Text.h"

namespace tes::test {

inline std::string Bytes(std::string_view notation) {
    std::string out;
    std::string_view rest = notation;
    while (!rest.empty()) {
        if (rest.substr(0, 3) == "\u23CE") {
            out += "\r\n";
            rest.remove_prefix(3);
            continue;
        }
        if (rest.substr(0, 3) == "\u2423") {
            out += ' ';
            rest.remove_prefix(3);
            continue;
        }
        if (rest.substr(0, 3) == "\u21E5") {
            out += '\t';
            rest.remove_prefix(3);
            continue;
        }
        // One UTF-8 character.
        std::size_t len = 1;
        const auto b = static_cast<unsigned char>(rest[0]);
        if (b >= 0xF0) len = 4;
        else if (b >= 0xE0) len = 3;
        else if (b >= 0xC0) len = 2;
        const auto text = Text::FromUtf8(rest.substr(0, len));
        if (!text || text->IsWide() || text->Length() != 1) throw std::invalid_argument("not Windows-1252");
        out += text->Bytes();
        rest.remove_prefix(len);
    }
    return out;
}

// The bytes as the notation shows them, for failure messages.
inline std::string Show(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            out += "\u23CE";
            ++i;
        } else if (c == ' ') {
            out += "\u2423";
        } else if (c == '\t') {
            out += "\u21E5";
        } else if (static_cast<unsigned char>(c) < 32) {
            out += "<" + std::to_string(static_cast<unsigned char>(c)) + ">";
        } else {
            AppendUtf8(std::string_view(&c, 1), out);
        }
    }
    return out;
}

inline Text T(std::string_view notation) { return Text::FromCp1252(Bytes(notation)); }
inline Text U8(std::string_view utf8) { return *Text::FromUtf8(utf8); }

}  // namespace tes::test
