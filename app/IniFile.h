// The settings file of a portable copy, Tessarel.ini beside the program: UTF-8 text with one
// [section] per registry key and one "name=value" line per value, the same names as in the
// registry. A number is written in decimal (Format=72); a string between double quotes, with
// \" \\ \t \r \n and \xHH for the other control characters (Quote="> "). Lines that begin with
// ";" or "#" are comments.
//
// A damaged file is read as far as it is sound: a line that is not valid UTF-8, is longer
// than kIniLineLimit, has no "=", names no value, or holds a value of neither form is skipped,
// and so is a value before the first section; every sound line around it still counts. Names
// of sections and values are compared without regard to the case of ASCII letters, as the
// registry compares them; when a value is given twice, the last one counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Text.h"

namespace tes {

inline constexpr std::size_t kIniLineLimit = 64 * 1024;

// What the program writes at the top of the file, and what the portable copy ships it with.
inline constexpr std::string_view kIniHeader =
    "; Tessarel - réglages de la copie portable / settings of the portable copy\n"
    ";\n"
    "; Tant que ce fichier est à côté de Tessarel.exe, dans un dossier où l'on peut écrire, Tessarel y\n"
    "; garde tous ses réglages et n'écrit rien dans le Registre (sauf « Lancer Tessarel à l'ouverture\n"
    "; de session », que Windows garde). Supprimez ce fichier pour revenir au Registre.\n"
    ";\n"
    "; While this file stands beside Tessarel.exe, in a folder that can be written, Tessarel keeps all\n"
    "; its settings here and writes nothing to the registry (except \"start with Windows\", which Windows\n"
    "; keeps). Delete this file to go back to the registry.\n";

class IniFile {
public:
    using Value = std::variant<Text, std::uint32_t>;  // a string, or a 32-bit number

    static IniFile Parse(std::string_view bytes);
    // The header, then each section with its values in the order they were first given, with
    // CR LF line ends.
    std::string Serialize() const;

    const Value* Find(std::string_view section, std::string_view name) const;
    void Set(std::string_view section, std::string_view name, Value value);
    std::size_t Count() const;  // of values, in every section

private:
    struct Entry {
        std::string name;
        Value value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    Section* FindSection(std::string_view name);
    const Section* FindSection(std::string_view name) const;
    std::vector<Section> sections_;
};

// The string form of a value as the file writes it, and back; nothing for a text that is
// neither a number nor a quoted string.
std::string IniValueText(const IniFile::Value& value);
std::optional<IniFile::Value> ParseIniValue(std::string_view text);

}  // namespace tes
