/*
 * Turns what is typed in the settings' fields into usable values, and derives a program's folder
 * from its path. Bad input is not reported: an unreadable width becomes the least one, and an
 * empty quote symbol keeps the current one.
 */
#include "Dialogs.h"

#include <charconv>

namespace tes {

std::int32_t LineWidthFromField(std::string_view field) {
    // A sign, then digits, and nothing else, as the spin field lets the user type.
    std::string_view digits = field;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return kLeastLineWidth;
    if (negative) return kLeastLineWidth;
    // Any number of digits: a long one is above 100 whatever its value.
    const auto first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) return kLeastLineWidth;
    // Leading zeros must go before the length is judged: "0072" becomes "72" and gives 72, while
    // "1000" keeps four digits and gives the greatest width.
    digits.remove_prefix(first);
    if (digits.size() > 3) return kGreatestLineWidth;
    std::int32_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (value < kLeastLineWidth) return kLeastLineWidth;
    if (value > kGreatestLineWidth) return kGreatestLineWidth;
    return value;
}

Text QuoteSymbolFromField(const Text& field, const Text& current) { return field.Empty() ? current : field; }

std::string StripTrailingBackslashes(std::string path) {
    while (!path.empty() && path.back() == '\\') path.pop_back();
    return path;
}

std::string ProgramDir(std::string_view programPath) {
    const auto slash = programPath.rfind('\\');
    const std::string_view folder = slash == std::string_view::npos ? std::string_view() : programPath.substr(0, slash + 1);
    // "C:\Apps\T.exe" gives "C:\Apps", and "C:\T.exe" gives "C:" without its backslash; a bare
    // file name gives an empty folder.
    return StripTrailingBackslashes(std::string(folder));
}

}  // namespace tes
