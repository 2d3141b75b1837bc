// What the program finds out about itself as it starts: where its file is, whether it runs as
// a portable copy (Tessarel.ini beside it, in a folder it can write), and the system's value
// that starts it with Windows.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "Autostart.h"
#include "IniRegistry.h"

namespace tes {

// Whether a command-line argument is that switch, in any case of its letters ("/tray", "/TRAY").
bool SameSwitch(std::string_view argument, std::string_view name);

// The full path of the program's file.
std::wstring ProgramPath();

// The settings file of a portable copy: Tessarel.ini beside the program, when it is there and
// the folder can be written; nothing otherwise, and the settings go to the registry.
std::optional<std::wstring> PortableSettingsPath(const std::wstring& programPath);

// A settings file on disk. It is read whole (up to kReadLimit bytes: beyond, the rest is not
// read); a replacement is written beside it under another name, flushed, then moved over it,
// so the file is never left half-written.
class DiskSettingsFile : public SettingsFile {
public:
    static constexpr DWORD kReadLimit = 64u << 20;
    explicit DiskSettingsFile(std::wstring path) : path_(std::move(path)) {}
    std::optional<std::string> Read() override;
    bool Replace(std::string_view bytes) override;

private:
    std::wstring path_;
};

// The value "Tessarel" under the current user's Run key.
class RunKeyEntry : public AutostartEntry {
public:
    std::optional<Text> Read() override;
    bool Write(const Text& command) override;
    bool Remove() override;
};

}  // namespace tes
