// Colours: what the screen shows of the program's windows, and the system's colour settings,
// changed as a person's choice of colours in the system's settings changes them (every program
// is told).
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Drive.h"

namespace drive {

namespace {

struct SystemColourName {
    const char* name;
    int index;
};
constexpr SystemColourName kSystemColours[] = {
    {"face", COLOR_BTNFACE},       {"text", COLOR_BTNTEXT},           {"gray-text", COLOR_GRAYTEXT},
    {"window", COLOR_WINDOW},      {"window-text", COLOR_WINDOWTEXT}, {"highlight", COLOR_HIGHLIGHT},
    {"highlight-text", COLOR_HIGHLIGHTTEXT}, {"light", COLOR_BTNHIGHLIGHT}, {"shadow", COLOR_BTNSHADOW},
    {"hot-light", COLOR_HOTLIGHT}};

// The mask drops the top byte, so there are at most six digits, which with the NUL fit the eight
// bytes: 255 gives "0000ff".
std::string HexColour(std::uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "%06x", static_cast<unsigned>(rgb & 0xFFFFFF));
    return text;
}

std::string SysColours() {
    std::string line;
    for (const auto& c : kSystemColours) {
        const COLORREF ref = GetSysColor(c.index);
        if (!line.empty()) line += ' ';
        // A COLORREF keeps red in its lowest byte, so the parts are put in the order rrggbb:
        // 0x00C8D0D4 prints as "d4d0c8". Each word has the form that SetSysColours reads back.
        line += std::string(c.name) + "=" +
                HexColour((GetRValue(ref) << 16) | (GetGValue(ref) << 8) | GetBValue(ref));
    }
    return line;
}

// name=rrggbb ... into SetSysColors; false on a word it does not know.
bool SetSysColours(const std::vector<std::string>& words) {
    // All words are read before the one call to SetSysColors, so a bad word leaves every colour as
    // it was.
    std::vector<int> indexes;
    std::vector<COLORREF> colours;
    for (const std::string& word : words) {
        const std::size_t equals = word.find('=');
        // The name, "=" and exactly six characters: in "face=d4d0c8" the sign stands at 4 and the
        // length is 4 + 7 = 11.
        if (equals == std::string::npos || word.size() != equals + 7) return false;
        const auto known = std::find_if(std::begin(kSystemColours), std::end(kSystemColours),
                                        [&](const auto& c) { return word.compare(0, equals, c.name) == 0; });
        if (known == std::end(kSystemColours)) return false;
        char* end = nullptr;
        const unsigned long rgb = std::strtoul(word.c_str() + equals + 1, &end, 16);
        // strtoul stops at the first character that is no hexadecimal digit, so anything left over
        // makes the word malformed.
        if (*end) return false;
        indexes.push_back(known->index);
        colours.push_back(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    }
    // SetSysColors changes the current session only and itself tells the top-level windows by
    // WM_SYSCOLORCHANGE, so no broadcast like the one in SetDark is needed.
    return SetSysColors(static_cast<int>(indexes.size()), indexes.data(), colours.data()) != FALSE;
}

constexpr wchar_t kPersonalize[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kLightTheme[] = L"AppsUseLightTheme";

std::string DarkMode() {
    DWORD value = 0, size = sizeof value;
    // RRF_RT_REG_DWORD makes a value of another type fail as well, so that gives "none" just as a
    // missing value does. The value speaks of the light theme, hence 0 is dark mode "on".
    if (RegGetValueW(HKEY_CURRENT_USER, kPersonalize, kLightTheme, RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS) {
        return "none";
    }
    return value == 0 ? "on" : "off";
}

bool SetDark(const std::string& state) {
    if (state != "on" && state != "off" && state != "none") return false;
    if (state == "none") {
        const LSTATUS status = RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalize, kLightTheme);
        // A value already missing is what "none" asks for, so it counts as done.
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return false;
    } else {
        const DWORD value = state == "on" ? 0 : 1;
        if (RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, kLightTheme, REG_DWORD, &value, sizeof value) !=
            ERROR_SUCCESS) {
            return false;
        }
    }
    // As the system does after the user's choice: every top-level window hears of it.
    DWORD_PTR result = 0;
    // The string tells the windows which setting changed. With SMTO_ABORTIFHUNG a hung program
    // does not hold up the call for the full time. The replies are not looked at: once the value
    // is stored the result is true.
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"),
                        SMTO_ABORTIFHUNG, 5000, &result);
    return true;
}

// The commonest colours of a picture, the commonest first.
std::vector<std::pair<std::uint32_t, int>> CommonestColours(const Picture& picture) {
    std::vector<std::pair<std::uint32_t, int>> counts;
    std::vector<std::uint32_t> sorted = picture.pixels;
    std::sort(sorted.begin(), sorted.end());
    // Equal colours lie side by side after the sort, so each pass takes one run, from i up to j: 2
    // 2 5 5 9 gives (2, 2), (5, 2), (9, 1).
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t j = i;
        while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
        counts.emplace_back(sorted[i], static_cast<int>(j - i));
        i = j;
    }
    // Stable, so that colours with equal counts stay in ascending order and the same picture gives
    // the same output each time.
    std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return counts;
}

int Colours(const Call& call) {
    const HWND program = FindMain();
    HWND window = nullptr;
    // The fixed words are tried first, then the names of controls; whatever is left is taken as a
    // dialog's caption. Only the dialog is looked up without the main window; for the others a
    // missing main window leaves window null, which fails below.
    if (call[0] == "panel") {
        window = program ? Panel(program) : nullptr;
    } else if (call[0] == "status") {
        window = program ? StatusBar(program) : nullptr;
    } else if (call[0] == "preview") {
        window = program ? Preview(program) : nullptr;
    } else if (const auto control = ControlNamed(call[0])) {
        window = program ? ToolBarButton(program, *control) : nullptr;
    } else {
        window = FindDialog(tes::Wide(call[0]));
    }
    if (!window || !IsWindowVisible(window)) return Fail("no window " + call[0] + " is shown");
    const auto counts = CommonestColours(CaptureClient(window));
    const std::size_t n = call.Count() >= 2 ? static_cast<std::size_t>(std::atoi(call[1].c_str())) : 4;
    // n is only an upper limit: a window with fewer colours prints fewer lines.
    for (std::size_t i = 0; i < counts.size() && i < n; ++i) {
        std::printf("%s %d\n", HexColour(counts[i].first).c_str(), counts[i].second);
    }
    return 0;
}

int SysColoursCommand(const Call&) {
    std::printf("%s\n", SysColours().c_str());
    return 0;
}

int SetSysColoursCommand(const Call& call) {
    return SetSysColours(call.args) ? 0 : Fail("cannot set the colours " + call[0] + "...");
}

int DarkModeCommand(const Call&) {
    std::printf("%s\n", DarkMode().c_str());
    return 0;
}

int SetDarkCommand(const Call& call) { return SetDark(call[0]) ? 0 : Fail("cannot set the dark mode"); }

constexpr Command kCommands[] = {
    {"colours", "<window> [n]", Colours,
     "prints the n (4 unless given) commonest colours of a window as the screen shows it, \"rrggbb count\" a line, "
     "the commonest first: a tool-bar button by its name, panel (the tool bar), status, preview, or any other word "
     "a dialog box's caption (its client area)"},
    {"sys-colours", "", SysColoursCommand,
     "prints the system's colours that the program draws with, on one line, as set-sys-colours takes them"},
    {"set-sys-colours", "<name>=<rrggbb>...", SetSysColoursCommand,
     "sets system colours, as a colour scheme does: face, text, gray-text, window, window-text, highlight, "
     "highlight-text, light, shadow, hot-light"},
    {"dark-mode", "", DarkModeCommand,
     "prints on, off or none: the choice of dark colours for programs (AppsUseLightTheme 0, 1, or no such value)"},
    {"set-dark", "on|off|none", SetDarkCommand,
     "stores that choice (none: the value removed) and tells every window that it changed (\"ImmersiveColorSet\"), "
     "as the system does"},
};

}  // namespace

std::span<const Command> ColourCommands() { return kCommands; }

}  // namespace drive
