#include "Startup_win.h"

#include <algorithm>
#include <vector>

#include "Handles.h"
#include "Registry_win.h"
#include "Win32Text.h"

namespace tes {

namespace {

// CreateFileW, with its failure held as no handle.
OwnedHandle OpenFile(const std::wstring& path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
    const HANDLE file = CreateFileW(path.c_str(), access, share, nullptr, disposition, flags, nullptr);
    return OwnedHandle(file == INVALID_HANDLE_VALUE ? nullptr : file);
}

}  // namespace

bool SameSwitch(std::string_view argument, std::string_view name) {
    return argument.size() == name.size() &&
           CompareStringOrdinal(Wide(argument).c_str(), -1, Wide(name).c_str(), -1, TRUE) == CSTR_EQUAL;
}

std::wstring ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::optional<std::wstring> PortableSettingsPath(const std::wstring& programPath) {
    const auto slash = programPath.rfind(L'\\');
    if (slash == std::wstring::npos) return std::nullopt;
    const std::wstring folder = programPath.substr(0, slash + 1);
    const std::wstring ini = folder + L"Tessarel.ini";
    const DWORD attributes = GetFileAttributesW(ini.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return std::nullopt;
    // The folder can be written when a file can be made in it; the trial file goes at once.
    const std::wstring trial = folder + L"Tessarel.ini." + std::to_wstring(GetCurrentProcessId()) + L".probe";
    const OwnedHandle probe = OpenFile(trial, GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE);
    if (!probe) return std::nullopt;
    return ini;
}

std::optional<std::string> DiskSettingsFile::Read() {
    const OwnedHandle file =
        OpenFile(path_, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    if (!file) return std::nullopt;
    std::string bytes;
    std::vector<char> chunk(64 * 1024);
    while (bytes.size() < kReadLimit) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(chunk.size(), kReadLimit - bytes.size()));
        if (!ReadFile(file.Get(), chunk.data(), want, &got, nullptr)) return std::nullopt;
        if (got == 0) break;
        bytes.append(chunk.data(), got);
    }
    return bytes;
}

bool DiskSettingsFile::Replace(std::string_view bytes) {
    const std::wstring temporary = path_ + L".new";
    {
        const OwnedHandle file = OpenFile(temporary, GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL);
        if (!file) return false;
        DWORD written = 0;
        const bool whole = WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                           written == bytes.size() && FlushFileBuffers(file.Get());
        if (!whole) {
            DeleteFileW(temporary.c_str());
            return false;
        }
    }
    if (!MoveFileExW(temporary.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

std::optional<Text> RunKeyEntry::Read() {
    // A missing value and an empty one alike start nothing.
    const std::wstring command = RegReadString(HKEY_CURRENT_USER, Wide(kRunKey), Wide(kRunValue), L"");
    if (command.empty()) return std::nullopt;
    return FromWide(command);
}

bool RunKeyEntry::Write(const Text& command) {
    return RegWriteString(HKEY_CURRENT_USER, Wide(kRunKey), Wide(kRunValue), Wide(command));
}

bool RunKeyEntry::Remove() { return RegDeleteValueIfPresent(HKEY_CURRENT_USER, Wide(kRunKey), Wide(kRunValue)); }

}  // namespace tes
