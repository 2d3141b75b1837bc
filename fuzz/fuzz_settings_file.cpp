// The portable copy's settings file on any input: it is read without fault, what it reads is
// written back in a form that reads the same, and each value's text is read as a plain,
// character-by-character reading of the two forms reads it.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "Check.h"
#include "IniFile.h"
#include "Text.h"

namespace {

// The number form: an optional "-" and decimal digits, within -2147483648 to 4294967295.
std::optional<std::uint32_t> PlainNumber(std::string_view s) {
    bool negative = false;
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') {
        negative = true;
        ++i;
    }
    if (i == s.size()) return std::nullopt;
    unsigned long long value = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(s[i] - '0');
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    if (negative && value > 0x80000000ull) return std::nullopt;
    return negative ? static_cast<std::uint32_t>(0u - static_cast<std::uint32_t>(value)) : static_cast<std::uint32_t>(value);
}

// The string form: between quotes, the escapes \\ \" \t \r \n and \xHH for a control
// character; no raw quote or control character; valid UTF-8 once unescaped.
std::optional<std::string> PlainString(std::string_view s) {
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return std::nullopt;
    std::string out;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c < 0x20 || c == 0x7F) return std::nullopt;
        if (c != '\\') {
            out += static_cast<char>(c);
            continue;
        }
        if (i + 1 >= s.size() - 1) return std::nullopt;
        const char e = s[++i];
        if (e == '\\' || e == '"') out += e;
        else if (e == 't') out += '\t';
        else if (e == 'r') out += '\r';
        else if (e == 'n') out += '\n';
        else if (e == 'x') {
            if (i + 2 >= s.size() - 1) return std::nullopt;
            const std::string hex(s.substr(i + 1, 2));
            if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
            const int byte = std::stoi(hex, nullptr, 16);
            if (byte >= 0x20 && byte != 0x7F) return std::nullopt;
            out += static_cast<char>(byte);
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    if (!tes::IsValidUtf8(out)) return std::nullopt;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // A whole file: written back, it reads the same, and writing that again changes nothing.
    const tes::IniFile file = tes::IniFile::Parse(bytes);
    const std::string written = file.Serialize();
    const tes::IniFile again = tes::IniFile::Parse(written);
    Check(again.Count() == file.Count());
    Check(again.Serialize() == written);

    // One value's text (without the spaces around it), against the plain reading.
    std::string_view value = bytes;
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    const auto parsed = tes::ParseIniValue(bytes);
    const auto number = PlainNumber(value);
    const auto string = value.empty() || value.front() != '"' ? std::nullopt : PlainString(value);
    Check(parsed.has_value() == (number.has_value() || string.has_value()));
    if (number) Check(std::get<std::uint32_t>(*parsed) == *number);
    if (string) {
        Check(std::get<tes::Text>(*parsed).ToUtf8() == *string);
        // And its written form reads back the same.
        Check(tes::ParseIniValue(tes::IniValueText(*parsed)) == parsed);
    }
    return 0;
}
