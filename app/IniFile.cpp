/*
 * Turns settings into INI text and back, holding them as sections of named values, each a 32-bit
 * number or a text. Reading goes line by line and skips what it cannot take instead of failing;
 * each pair that passes goes through ParseIniValue into Set, which adds or replaces the entry.
 * Writing goes the other way through IniValueText. The two directions must stay in step: whatever
 * Quoted escapes, ParseQuoted has to accept. Names match without regard to ASCII case, and the
 * first spelling met is the one kept.
 */
#include "IniFile.h"

#include <algorithm>
#include <charconv>

namespace tes {

namespace {

// Folds A to Z alone, whatever the locale. The bytes of a multi-byte UTF-8 character pass
// unchanged, so "É" and "é" make two different names.
char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts decimal digits with at most a leading minus: "+5", "0x10" and a lone "-" give nothing.
std::optional<IniFile::Value> ParseNumber(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    // The characters are already known to be digits, so what can fail here is a number too large
    // for 64 bits.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    // A DWORD, written signed or unsigned: -2147483648 to 4294967295.
    if (negative) {
        if (magnitude > 0x80000000u) return std::nullopt;
        // The subtraction wraps in unsigned arithmetic: "-1" gives 0xFFFFFFFF, which IniValueText
        // writes as -1 again.
        return static_cast<std::uint32_t>(0u - static_cast<std::uint32_t>(magnitude));
    }
    if (magnitude > 0xFFFFFFFFu) return std::nullopt;
    return static_cast<std::uint32_t>(magnitude);
}

std::optional<IniFile::Value> ParseQuoted(std::string_view text) {
    // The size is checked because a lone quote would otherwise count as both the opening and the
    // closing one.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
    const std::string_view inner = text.substr(1, text.size() - 2);
    std::string utf8;
    utf8.reserve(inner.size());
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const char c = inner[i];
        if (c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
        if (c != '\\') {
            utf8 += c;
            continue;
        }
        // A backslash at the end of inner has escaped the closing quote, as in "a\": the text is
        // unfinished and refused.
        if (++i == inner.size()) return std::nullopt;
        switch (inner[i]) {
        case '\\': utf8 += '\\'; break;
        case '"': utf8 += '"'; break;
        case 't': utf8 += '\t'; break;
        case 'r': utf8 += '\r'; break;
        case 'n': utf8 += '\n'; break;
        case 'x': {
            // i stands on the x, and both hex digits must lie within inner: \x1 followed by the
            // closing quote is refused.
            if (i + 2 >= inner.size()) return std::nullopt;
            const int high = HexDigit(inner[i + 1]), low = HexDigit(inner[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            const int byte = high * 16 + low;
            // Only the control characters: every other character is written as itself.
            if (byte >= 0x20 && byte != 0x7F) return std::nullopt;
            utf8 += static_cast<char>(byte);
            i += 2;
            break;
        }
        default: return std::nullopt;
        }
    }
    // Checked once the escapes are resolved, over the whole text, so that bytes that are not UTF-8
    // give no value.
    auto decoded = Text::FromUtf8(utf8);
    if (!decoded) return std::nullopt;
    return IniFile::Value(std::move(*decoded));
}

std::string Quoted(const Text& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char c : text.ToUtf8()) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default:
            // The cast matters where char is signed: bytes from 0x80 up would be negative, pass
            // for control characters and be written as escapes that ParseQuoted refuses.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                out += "\\x";
                out += kHex[static_cast<unsigned char>(c) >> 4];
                out += kHex[static_cast<unsigned char>(c) & 15];
            } else {
                out += c;
            }
        }
    }
    return out + '"';
}

// A section's or a value's name as the file can hold it: sound UTF-8 with no line end, no "="
// (for a value), no "]" (for a section) and no space at either end.
bool SoundName(std::string_view name, char forbidden) {
    if (name.empty() || name != Trim(name) || name.find(forbidden) != std::string_view::npos) return false;
    if (!IsValidUtf8(name)) return false;
    return std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

}  // namespace

std::string IniValueText(const IniFile::Value& value) {
    // Written signed, whichever way it was stored: 4294967295 comes out as -1, and ParseNumber
    // gives the same 32 bits back.
    if (const auto* number = std::get_if<std::uint32_t>(&value)) return std::to_string(static_cast<std::int32_t>(*number));
    return Quoted(std::get<Text>(value));
}

std::optional<IniFile::Value> ParseIniValue(std::string_view text) {
    text = Trim(text);
    // The opening quote alone decides the kind: a text without quotes is tried as a number, and
    // gives nothing if it is not one.
    if (!text.empty() && text.front() == '"') return ParseQuoted(text);
    return ParseNumber(text);
}

IniFile IniFile::Parse(std::string_view bytes) {
    IniFile file;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    Section* section = nullptr;
    while (!bytes.empty()) {
        const auto end = bytes.find('\n');
        // On a last line without a line end, end is npos and substr takes all that remains.
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > kIniLineLimit || !IsValidUtf8(line)) continue;
        line = Trim(line);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            // A section's line that is not sound ends the one before it: its values are not
            // taken for that section's.
            section = nullptr;
            // With "[" in front and "]" at the back the line has at least two characters, so the
            // size less 2 below cannot wrap; a lone "[" stops here.
            if (line.back() != ']') continue;
            const std::string_view name = Trim(line.substr(1, line.size() - 2));
            if (!SoundName(name, ']')) continue;
            // A section named again later goes on filling the first one of that name.
            section = file.FindSection(name);
            if (!section) section = &file.sections_.emplace_back(Section{std::string(name), {}});
            continue;
        }
        // The first "=" divides the line; any later one belongs to the value. A pair before the
        // first section is dropped.
        const auto equals = line.find('=');
        if (!section || equals == std::string_view::npos) continue;
        const std::string_view name = Trim(line.substr(0, equals));
        if (!SoundName(name, '=')) continue;
        // For a name given twice the last readable value wins: an unreadable one leaves the
        // earlier entry standing.
        if (auto value = ParseIniValue(line.substr(equals + 1))) file.Set(section->name, name, std::move(*value));
    }
    return file;
}

std::string IniFile::Serialize() const {
    std::string out;
    auto line = [&out](std::string_view text) {
        out += text;
        out += "\r\n";
    };
    for (std::string_view header = kIniHeader; !header.empty();) {
        const auto end = header.find('\n');
        line(header.substr(0, end));
        // Relies on each header line, the last included, ending in a newline: without one, end + 1
        // would wrap to 0, nothing would be removed and the loop would not end.
        header.remove_prefix(end + 1);
    }
    for (const Section& section : sections_) {
        // A section without entries is not written, so it does not survive a save and a reload.
        if (section.entries.empty()) continue;
        line("");
        line("[" + section.name + "]");
        for (const Entry& entry : section.entries) line(entry.name + "=" + IniValueText(entry.value));
    }
    return out;
}

IniFile::Section* IniFile::FindSection(std::string_view name) {
    const auto found = std::find_if(sections_.begin(), sections_.end(), [&](const Section& s) { return SameName(s.name, name); });
    return found == sections_.end() ? nullptr : &*found;
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
    // Casting const away is sound here because the other overload only searches and changes
    // nothing.
    return const_cast<IniFile*>(this)->FindSection(name);
}

// Gives a pointer into the file's own storage, or null when the section or the name is absent; do
// not keep it across a call to Set.
const IniFile::Value* IniFile::Find(std::string_view section, std::string_view name) const {
    const Section* found = FindSection(section);
    if (!found) return nullptr;
    for (const Entry& entry : found->entries) {
        if (SameName(entry.name, name)) return &entry.value;
    }
    return nullptr;
}

void IniFile::Set(std::string_view section, std::string_view name, Value value) {
    // A name the file could not hold back is not written: it would come back as another value.
    if (!SoundName(section, ']') || !SoundName(name, '=') || name.front() == '[' || name.front() == ';' ||
        name.front() == '#') {
        return;
    }
    Section* found = FindSection(section);
    if (!found) found = &sections_.emplace_back(Section{std::string(section), {}});
    for (Entry& entry : found->entries) {
        if (SameName(entry.name, name)) {
            // Replaced in place: the entry keeps its position and its first spelling when the file
            // is written.
            entry.value = std::move(value);
            return;
        }
    }
    found->entries.push_back({std::string(name), std::move(value)});
}

std::size_t IniFile::Count() const {
    std::size_t count = 0;
    for (const Section& section : sections_) count += section.entries.size();
    return count;
}

}  // namespace tes
