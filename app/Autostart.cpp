/*
 * Builds the log-on command for a program path, recognises such a command when it is read back,
 * and turns the entry on or off through AutostartEntry. The state query and the switching off both
 * rest on StartsProgram, so a value that names another path is neither reported as on nor removed.
 */
#include "Autostart.h"

#include <algorithm>

namespace tes {

namespace {

char Normal(char c) {
    if (c == '/') return '\\';
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SamePath(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Normal(x) == Normal(y); });
}

std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

Text AutostartCommand(std::string_view programPath) {
    const std::string command = "\"" + std::string(programPath) + "\" " + std::string(kBackgroundSwitch);
    return Text::FromUtf8(command).value_or(Text());
}

bool StartsProgram(const Text& command, std::string_view programPath) {
    const std::string utf8 = command.ToUtf8();
    std::string_view rest = TrimSpaces(utf8);
    std::string_view path;
    if (!rest.empty() && rest.front() == '"') {
        const auto close = rest.find('"', 1);
        if (close == std::string_view::npos) return false;
        path = rest.substr(1, close - 1);
    } else {
        // Unquoted, as a hand-made value may be: the path runs to the first space after which
        // only switches follow, or to the end.
        const auto space = rest.find(" /");
        // For C:\My Apps\T.exe /tray the cut falls at index 16; the space inside the folder's name
        // is no cut, as no slash follows it.
        path = TrimSpaces(rest.substr(0, space));
    }
    // Without the first test, an empty program path would match a command whose own path is empty.
    return !programPath.empty() && SamePath(path, programPath);
}

bool StartsWithWindows(AutostartEntry& entry, std::string_view programPath) {
    const auto command = entry.Read();
    return command && StartsProgram(*command, programPath);
}

bool SetStartWithWindows(AutostartEntry& entry, std::string_view programPath, bool on) {
    if (on) return entry.Write(AutostartCommand(programPath));
    // A missing value, or one for another path, already counts as off, hence success without a
    // change.
    if (!StartsWithWindows(entry, programPath)) return true;
    return entry.Remove();
}

}  // namespace tes
