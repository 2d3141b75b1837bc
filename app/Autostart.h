// Starting with Windows: the value "Tessarel" under the current user's
// Software\Microsoft\Windows\CurrentVersion\Run holds the program's quoted path followed by
// /tray. The system keeps that value, also for a portable copy, whose other settings are in its
// own file. Program paths here are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Text.h"

namespace tes {

inline constexpr std::string_view kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr std::string_view kRunValue = "Tessarel";
// The switch with which the system starts the program at log-on: it starts in the notification
// area when the program is kept there, and minimised otherwise.
inline constexpr std::string_view kBackgroundSwitch = "/tray";
// The switch with which the uninstaller has the program remove its value, then end.
inline constexpr std::string_view kRemoveAutostartSwitch = "/remove-autostart";

// The system's value, as the settings dialog reads and changes it.
class AutostartEntry {
public:
    virtual ~AutostartEntry() = default;
    // The command stored; nothing when there is no value (or it is no string).
    virtual std::optional<Text> Read() = 0;
    virtual bool Write(const Text& command) = 0;
    virtual bool Remove() = 0;
};

// The command that starts this program at log-on: "\"C:\...\Tessarel.exe\" /tray".
Text AutostartCommand(std::string_view programPath);

// Whether a stored command starts the program at that path: the path, quoted or not, compared
// without regard to the case of ASCII letters, as Windows compares file names, and with
// forward slashes taken as backslashes.
bool StartsProgram(const Text& command, std::string_view programPath);

// Whether the system starts this very copy at log-on. A value that starts another copy (an
// older one, elsewhere) counts as off.
bool StartsWithWindows(AutostartEntry& entry, std::string_view programPath);

// Sets it. On writes this copy's command, replacing whatever the value held. Off removes the
// value only when it starts this copy: another copy's value is not this one's to remove. False
// when the system refused the change.
bool SetStartWithWindows(AutostartEntry& entry, std::string_view programPath, bool on);

}  // namespace tes
