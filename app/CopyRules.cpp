/*
 * Decides whether the automatic mode passes over a copy, and in which words it says so. A stored
 * list is split once into normalised patterns, which Matches then holds against a program's name
 * or path through WildcardMatch; the same matcher recognises the clipboard formats. WhyLeftAlone
 * puts these together and returns the first reason that applies, so the order of its tests decides
 * the message. HoldsInnerSpace is a separate test, on the text itself.
 */
#include "CopyRules.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tes {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view Trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// The names are the patterns and the formats the texts matched, so "Biff*" finds "Biff8"; one hit
// among all the pairs is enough.
bool Any(const std::vector<std::string>& formats, std::initializer_list<std::string_view> names) {
    return std::any_of(formats.begin(), formats.end(), [&](const std::string& format) {
        return std::any_of(names.begin(), names.end(), [&](std::string_view name) { return WildcardMatch(name, format); });
    });
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    // The usual walk: on a mismatch, the last star takes one more character of the name.
    std::size_t p = 0, n = 0;
    // Where the last star stands in the pattern, and where in the name the text after that star
    // was last tried.
    std::size_t star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && Lower(pattern[p]) == Lower(name[n])) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            // "a*bc" against "abxbc": b matches at 1, then c fails on x, so the walk resumes at 2,
            // fails again, resumes at 3 and matches bc to the end. Going back to the last star is
            // enough, since an earlier one could gain nothing by taking more.
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::string_view ProgramName(std::string_view programPath) {
    const std::size_t slash = programPath.find_last_of("\\/");
    return slash == std::string_view::npos ? programPath : programPath.substr(slash + 1);
}

bool IsBrokerProgram(std::string_view programPath) {
    // Parsed on the first call and kept. No entry has a separator, so the broker's folder plays no
    // part.
    static const ProgramList brokers("RuntimeBroker.exe;ApplicationFrameHost.exe;svchost.exe;TextInputHost.exe;dllhost.exe");
    return brokers.Matches(programPath);
}

ProgramList::ProgramList(std::string_view stored) {
    while (!stored.empty()) {
        // The last entry has no semicolon after it: both minimums turn npos, or a step past the
        // end, into the size, so the loop ends on an empty view.
        const std::size_t end = std::min(stored.find(';'), stored.size());
        const std::string_view entry = Trimmed(stored.substr(0, end));
        stored.remove_prefix(std::min(end + 1, stored.size()));
        if (entry.empty()) continue;
        Entry kept{std::string(entry), entry.find_first_of("\\/") != std::string_view::npos};
        std::transform(kept.pattern.begin(), kept.pattern.end(), kept.pattern.begin(), Lower);
        // "/" and "\" are one and the same separator.
        std::replace(kept.pattern.begin(), kept.pattern.end(), '/', '\\');
        entries_.push_back(std::move(kept));
    }
}

bool ProgramList::Matches(std::string_view programPath) const {
    // A lone "*" matches even an empty name, so an unknown program has to be turned away before
    // the patterns are tried.
    if (programPath.empty()) return false;
    const std::string_view name = ProgramName(programPath);
    std::string path(programPath);
    // WildcardMatch does not equate the two separators, so the path takes the form in which the
    // patterns are kept.
    std::replace(path.begin(), path.end(), '/', '\\');
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& entry) { return WildcardMatch(entry.pattern, entry.path ? path : name); });
}

std::optional<std::string> WhyLeftAlone(const CopyOrigin& origin, const ProgramList& excluded,
                                        const ProgramList& only) {
    const std::string prefix = "Mode automatique : ";
    if (origin.isPrivate) return prefix + "contenu confidentiel ignoré";
    const std::string program(ProgramName(origin.program));
    // An unknown program matches neither list: it passes the excluded one, but a list of only
    // programs that is not empty leaves it out.
    if (excluded.Matches(origin.program) || (!only.Empty() && !only.Matches(origin.program))) {
        if (program.empty()) return prefix + "copie d'un programme inconnu ignorée";
        return prefix + "copie de " + program + " ignorée";
    }
    const std::vector<std::string>& f = origin.formats;
    // Cells come before pictures: a copy holding both "Biff8" and "CF_BITMAP" is reported as
    // spreadsheet cells.
    if (Any(f, {"XML Spreadsheet", "Biff*", "CF_SYLK", "CF_DIF", "Wk1"})) return prefix + "cellules de tableur ignorées";
    if (Any(f, {"CF_HDROP", "FileGroupDescriptor*", "FileName*", "Shell IDList Array"})) return prefix + "fichiers ignorés";
    if (Any(f, {"CF_BITMAP", "CF_DIB", "CF_DIBV5", "CF_TIFF", "PNG", "image/*", "JFIF", "GIF"})) {
        return prefix + "image ignorée";
    }
    return std::nullopt;
}

namespace {

// The white space among Windows-1252's bytes, and so among wide units below kForeignBase.
constexpr std::array<bool, 256> kByteSpace = [] {
    std::array<bool, 256> space{};
    for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) space[c] = true;
    space[0xA0] = true;  // no-break space
    return space;
}();

}  // namespace

bool HoldsInnerSpace(const Text& text) {
    return text.Visit([](auto units) {
        using Unit = typename decltype(units)::value_type;
        const auto space = [](Unit unit) {
            const std::uint32_t u = Code(unit);
            if (u < kForeignBase) return kByteSpace[u];
            // Unicode's other spaces, which Windows-1252 lacks: foreign characters.
            const std::uint32_t c = u - kForeignBase;
            return c == 0x85 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
                   c == 0x202F || c == 0x205F || c == 0x3000;
        };
        const auto first = std::find_if_not(units.begin(), units.end(), space);
        // The base of the reverse iterator is one past the last character that is no space. In "
        // ab c " the range runs from 1 to 5 and holds the space at 3; in " abc " it holds none. A
        // text that is empty or all spaces leaves no range, so the answer is false.
        const auto last = std::find_if_not(units.rbegin(), units.rend(), space).base();
        return first < last && std::find_if(first, last, space) != last;
    });
}

}  // namespace tes
