// Drives a running copy of the program from outside as a person does, for the end-to-end tests
// and the screenshots: it acts only by real input (the mouse moved and clicked, keys struck,
// through SendInput), and it reads whatever a person could see or another program could read:
// windows' places, texts, states and focus, the clipboard. It never sends the program a command
// or a message that acts in a person's stead. A program of its own, it also puts contents on the
// clipboard as any other program would.
//
//   tessarel-drive <command> <argument>...
//
// The commands are the entries of the groups' tables (kGroups below lists them), each with its
// arguments and what it does: acting by real input (DriveInput.cpp), reading windows (DriveWindows.cpp), the
// notification area (DriveTray.cpp), the clipboard (DriveClipboard.cpp), colours
// (DriveColours.cpp) and the accessibility layer (DriveAccessibility.cpp). Run without a command,
// the driver prints them all. Arguments and what is printed are UTF-8. A control is named as
// the scripts name it (DriveWindows.cpp): "undo", an operation's button by the operation's name
// ("remove-quote-marks"), "custom", "preview-toggle", "preview", ... An argument ms is how long a
// command waits, in milliseconds (10000 unless given).
//
// Exit status 0 on success, 1 on a timeout or a failure, 2 on a usage error: a command that the
// driver does not know, too few or too many arguments, a control that has no such name.
#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "Drive.h"
#include "Win32Text.h"

namespace drive {

DWORD Call::Ms(std::size_t index, DWORD fallback) const {
    return args.size() > index ? static_cast<DWORD>(std::atoi(args[index].c_str())) : fallback;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "tessarel-drive: %s\n", message.c_str());
    return kFailure;
}

void Pump(DWORD ms) {
    const ULONGLONG end = GetTickCount64() + ms;
    while (GetTickCount64() < end) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

namespace {

struct Group {
    const char* heading;
    std::span<const Command> (*commands)();
};
constexpr Group kGroups[] = {
    {"Acting, by real input", InputCommands},
    {"Reading the windows", WindowCommands},
    {"The notification area, as the system draws it and speaks to the program", TrayCommands},
    {"The clipboard, as another program", ClipboardCommands},
    {"Colours: what the screen shows, and the system's colour settings", ColourCommands},
    {"The accessibility layer, as a screen reader reads it from another program", AccessibilityCommands},
};

const Command* Find(std::string_view name) {
    for (const Group& group : kGroups) {
        for (const Command& command : group.commands()) {
            if (command.name == name) return &command;
        }
    }
    return nullptr;
}

// How many arguments a command takes, as its arguments' text shows them: each "<x>" or bare
// word one that must be given, each "[x]" one that may be, "..." at the end as many more as
// wanted.
struct Arity {
    std::size_t least = 0, most = 0;
    bool Takes(std::size_t count) const { return count >= least && count <= most; }
};
Arity ArityOf(std::string_view arguments) {
    Arity arity;
    while (!arguments.empty()) {
        const std::size_t space = arguments.find(' ');
        const std::string_view word = arguments.substr(0, space);
        arguments.remove_prefix(space == std::string_view::npos ? arguments.size() : space + 1);
        if (word.empty()) continue;
        if (!word.starts_with('[')) ++arity.least;
        arity.most = word.ends_with("...") ? SIZE_MAX : arity.most + 1;
    }
    return arity;
}

void PrintUsageOf(const Command& command) {
    std::string line = "  " + std::string(command.name);
    if (!command.arguments.empty()) line += " " + std::string(command.arguments);
    if (line.size() < 34) line.resize(34, ' ');
    std::fprintf(stderr, "%s  %.*s\n", line.c_str(), static_cast<int>(command.description.size()),
                 command.description.data());
}

int Usage() {
    std::fputs("usage: tessarel-drive <command> <argument>...\n", stderr);
    for (const Group& group : kGroups) {
        std::fprintf(stderr, "%s:\n", group.heading);
        for (const Command& command : group.commands()) PrintUsageOf(command);
    }
    return kUsageError;
}

int Run(const Command& command, const Call& call) {
    if (const auto* run = std::get_if<Handler>(&command.run)) return (*run)(call);
    const HWND main = FindMain();
    if (!main) return Fail("the program's window is not there");
    return std::get<WindowHandler>(command.run)(call, main);
}

}  // namespace

}  // namespace drive

int wmain(int argc, wchar_t** wideArgv) {
    // What is printed goes out byte for byte; the arguments in UTF-8, whatever the ANSI code page.
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc < 2) return drive::Usage();
    const drive::Command* command = drive::Find(tes::Utf8(wideArgv[1]));
    if (!command) return drive::Usage();
    drive::Call call;
    for (int i = 2; i < argc; ++i) call.args.push_back(tes::Utf8(wideArgv[i]));
    if (!drive::ArityOf(command->arguments).Takes(call.Count())) {
        std::fprintf(stderr, "usage: tessarel-drive %.*s %.*s\n", static_cast<int>(command->name.size()),
                     command->name.data(), static_cast<int>(command->arguments.size()), command->arguments.data());
        return drive::kUsageError;
    }
    return drive::Run(*command, call);
}
