// What the automatic mode leaves alone: copies that are not mail. A copy is known by the
// program that made it and the formats that it holds beside its text; its text tells the rest.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Text.h"

namespace tes {

// A list of programs as the settings hold it: entries separated by ";", each a program file's
// name ("keepassxc.exe") or a path ("C:\Outils\*\app.exe"), "*" standing for any run of
// characters, case not minded. Blanks around an entry and empty entries do not count.
class ProgramList {
public:
    ProgramList() = default;
    explicit ProgramList(std::string_view stored);
    bool Empty() const { return entries_.empty(); }
    // True when an entry names the program: an entry with a "\" or a "/" is held against the
    // program file's whole path, any other against its name alone. An unknown program (an empty
    // path) matches nothing.
    bool Matches(std::string_view programPath) const;

private:
    struct Entry {
        std::string pattern;  // in lower case, with "\" its one separator
        bool path = false;
    };
    std::vector<Entry> entries_;
};

// True when the pattern, "*" standing for any run of characters, is the whole name; ASCII
// letters match either case. At most as many steps as the pattern's length times the name's.
bool WildcardMatch(std::string_view pattern, std::string_view name);

// The program file's name in a path: what follows its last "\" or "/".
std::string_view ProgramName(std::string_view programPath);

// True for a program of the system's that copies for another (a store app's broker, the host of
// their frames): the program in front is the one that copied.
bool IsBrokerProgram(std::string_view programPath);

// The lists as they stand when the settings hold none: the password managers, the code editors
// and terminals, the spreadsheets; and every program.
inline constexpr std::string_view kExcludedProgramsDefault =
    "KeePass.exe;KeePassXC.exe;1Password.exe;Bitwarden.exe;Dashlane*.exe;Enpass.exe;NordPass*.exe;"
    "Proton*Pass.exe;"
    "Code.exe;Code - Insiders.exe;VSCodium.exe;devenv.exe;idea*.exe;pycharm*.exe;webstorm*.exe;"
    "phpstorm*.exe;clion*.exe;rider*.exe;goland*.exe;rubymine*.exe;datagrip*.exe;notepad++.exe;"
    "WindowsTerminal.exe;conhost.exe;OpenConsole.exe;cmd.exe;powershell.exe;powershell_ise.exe;"
    "pwsh.exe;putty.exe;mintty.exe;"
    "EXCEL.EXE;scalc.exe";
inline constexpr std::string_view kOnlyProgramsDefault = "";

// Where a copy comes from and what it holds: the image path of the program that made it (empty
// when it cannot be known) and the names of every format on the clipboard (a registered format
// by its name, a standard one by its constant's, "CF_DIB").
struct CopyOrigin {
    std::string program;
    std::vector<std::string> formats;
    bool isPrivate = false;  // its program asked clipboard monitors to leave it alone
};

// Why the automatic mode leaves a copy alone, as the status bar says it
// ("Mode automatique : copie de keepassxc.exe ignorée"), or nothing when the mode runs on it:
// a secret; a copy from an excluded program, or from one that the list of the only programs
// to watch does not name; spreadsheet cells, files or a picture, whatever text is beside them.
std::optional<std::string> WhyLeftAlone(const CopyOrigin& origin, const ProgramList& excluded,
                                        const ProgramList& only);

// True when the text holds a white space (a space, a tab, a line end, a no-break space…) between
// two characters that are not: one word, link, password or number, alone on its line, has none.
bool HoldsInnerSpace(const Text& text);
// What the status bar says of a text that has none.
inline constexpr std::string_view kOneWordLeftAlone = "Mode automatique : texte sans espace ni fin de ligne ignoré";

}  // namespace tes
