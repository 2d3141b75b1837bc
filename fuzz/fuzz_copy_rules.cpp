// The automatic mode's rules on any input: a list of programs, a program's path and a text,
// one a line. Whether the list names the program is what a plain reading finds: the entries
// split at ";", blanks around them dropped, each held by a table of every prefix of the pattern
// against every prefix of the name (or the path, for an entry with a separator). Whether the
// text holds a space inside is what a walk over its code points finds.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Check.h"
#include "CopyRules.h"
#include "Text.h"

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool TableMatch(std::string_view pattern, std::string_view name) {
    // at[i][j]: the first i characters of the pattern are the first j of the name.
    std::vector<std::vector<bool>> at(pattern.size() + 1, std::vector<bool>(name.size() + 1, false));
    at[0][0] = true;
    for (std::size_t i = 1; i <= pattern.size(); ++i) {
        for (std::size_t j = 0; j <= name.size(); ++j) {
            if (pattern[i - 1] == '*') {
                at[i][j] = at[i - 1][j] || (j > 0 && at[i][j - 1]);
            } else {
                at[i][j] = j > 0 && at[i - 1][j - 1] && Lower(pattern[i - 1]) == Lower(name[j - 1]);
            }
        }
    }
    return at[pattern.size()][name.size()];
}

bool PlainMatches(std::string_view list, std::string_view program) {
    if (program.empty()) return false;
    std::string path(program);
    std::replace(path.begin(), path.end(), '/', '\\');
    const std::string name = path.substr(path.find_last_of('\\') == std::string::npos ? 0 : path.find_last_of('\\') + 1);
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string_view::npos) end = list.size();
        std::string entry(list.substr(start, end - start));
        start = end + 1;
        const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
        while (!entry.empty() && blank(entry.back())) entry.pop_back();
        while (!entry.empty() && blank(entry.front())) entry.erase(entry.begin());
        if (entry.empty()) continue;
        const bool isPath = entry.find_first_of("\\/") != std::string::npos;
        std::replace(entry.begin(), entry.end(), '/', '\\');
        if (TableMatch(entry, isPath ? path : name)) return true;
    }
    return false;
}

// The code points of UTF-8 that is known to be valid.
std::vector<char32_t> CodePoints(std::string_view utf8) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : b & (0x3F >> (n - 1));
        for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(c);
        i += static_cast<std::size_t>(n);
    }
    return out;
}

bool IsSpace(char32_t c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0xA0 || c == 0x85 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool PlainInnerSpace(const std::vector<char32_t>& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && IsSpace(text[first])) ++first;
    while (last > first && IsSpace(text[last - 1])) --last;
    for (std::size_t i = first; i < last; ++i) {
        if (IsSpace(text[i])) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t firstEnd = std::min(bytes.find('\n'), bytes.size());
    const std::string_view list = bytes.substr(0, firstEnd);
    std::string_view rest = bytes.substr(std::min(firstEnd + 1, bytes.size()));
    const std::size_t secondEnd = std::min(rest.find('\n'), rest.size());
    const std::string_view program = rest.substr(0, secondEnd);
    const std::string_view text = rest.substr(std::min(secondEnd + 1, rest.size()));

    // The table is quadratic: kept to inputs that it reads in a moment.
    if (list.size() <= 2048 && program.size() <= 512) {
        Check(tes::ProgramList(list).Matches(program) == PlainMatches(list, program));
    }
    tes::CopyOrigin origin{std::string(program), {std::string(list)}};
    (void)tes::WhyLeftAlone(origin, tes::ProgramList(list), tes::ProgramList(text));

    if (const auto wide = tes::Text::FromUtf8(text)) {
        Check(tes::HoldsInnerSpace(*wide) == PlainInnerSpace(CodePoints(wide->ToUtf8())));
    }
    // The same bytes as Windows-1252.
    const tes::Text bytesText = tes::Text::FromCp1252(text);
    Check(tes::HoldsInnerSpace(bytesText) == PlainInnerSpace(CodePoints(bytesText.ToUtf8())));
    return 0;
}
