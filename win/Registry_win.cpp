#include "Registry_win.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "Handles.h"
#include "Win32Text.h"

namespace tes {

namespace {

bool Write(HKEY root, const std::wstring& key, const std::wstring& name, DWORD type, const void* data, DWORD size) {
    OwnedKey open;
    if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, open.Out(),
                        nullptr) != ERROR_SUCCESS) {
        return false;
    }
    // The size counts bytes, not characters, and for a string it must include the terminating NUL.
    return RegSetValueExW(open.Get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
}

// An empty result means the key or value is missing, unreadable or not a four-byte REG_DWORD; a
// stored 0 is still a result, so callers can tell it from a failure.
std::optional<DWORD> ReadNumber(HKEY root, const std::wstring& key, const std::wstring& name) {
    OwnedKey open;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE, open.Out()) != ERROR_SUCCESS) return std::nullopt;
    DWORD type = 0, value = 0, size = sizeof value;
    // The size goes in as the room in value and comes back as the bytes stored. Longer data fails
    // the call, and shorter data fails the size test.
    if (RegQueryValueExW(open.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

bool RegWriteString(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& value) {
    // "abc" is written as (3 + 1) * 2 = 8 bytes.
    return Write(root, key, name, REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

bool RegWriteInteger(HKEY root, const std::wstring& key, const std::wstring& name, std::int32_t value) {
    // The bits are kept: -1 is stored as 0xFFFFFFFF, and RegReadInteger casts it back to -1.
    const auto number = static_cast<DWORD>(value);
    return Write(root, key, name, REG_DWORD, &number, sizeof number);
}

bool RegWriteBool(HKEY root, const std::wstring& key, const std::wstring& name, bool value) {
    return RegWriteInteger(root, key, name, value ? 1 : 0);
}

std::wstring RegReadString(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& fallback) {
    OwnedKey open;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE, open.Out()) != ERROR_SUCCESS) return fallback;
    DWORD type = 0, size = 0;
    // With no buffer, this call only reports the type and the size in bytes.
    if (RegQueryValueExW(open.Get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return fallback;
    }
    // Room for a NUL that the writer may have left out.
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    // The value may change between the two calls, so the type is checked again; data that has
    // outgrown the buffer fails here and gives the fallback.
    if (RegQueryValueExW(open.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return fallback;
    }
    // The size is now what was really read; an odd last byte is dropped, so 7 bytes give 3 units.
    const std::size_t units = std::min<std::size_t>(size / sizeof(wchar_t), buffer.size());
    std::wstring value(buffer.data(), units);
    // Cuts at the first NUL, which removes the stored terminator and anything after it. An empty
    // stored string is returned as empty, not as the fallback.
    if (const auto nul = value.find(L'\0'); nul != std::wstring::npos) value.resize(nul);
    return value;
}

std::int32_t RegReadInteger(HKEY root, const std::wstring& key, const std::wstring& name, std::int32_t fallback) {
    const auto number = ReadNumber(root, key, name);
    return number ? static_cast<std::int32_t>(*number) : fallback;
}

bool RegReadBool(HKEY root, const std::wstring& key, const std::wstring& name, bool fallback) {
    const auto number = ReadNumber(root, key, name);
    return number ? *number != 0 : fallback;
}

bool RegDeleteValueIfPresent(HKEY root, const std::wstring& key, const std::wstring& name) {
    OwnedKey open;
    const LSTATUS opened = RegOpenKeyExW(root, key.c_str(), 0, KEY_SET_VALUE, open.Out());
    if (opened == ERROR_FILE_NOT_FOUND) return true;
    if (opened != ERROR_SUCCESS) return false;
    const LSTATUS deleted = RegDeleteValueW(open.Get(), name.c_str());
    return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND;
}

bool Win32Registry::WriteString(std::string_view key, std::string_view name, const Text& value) {
    return RegWriteString(HKEY_CURRENT_USER, Wide(key), Wide(name), Wide(value));
}

bool Win32Registry::WriteInteger(std::string_view key, std::string_view name, std::int32_t value) {
    return RegWriteInteger(HKEY_CURRENT_USER, Wide(key), Wide(name), value);
}

bool Win32Registry::WriteBool(std::string_view key, std::string_view name, bool value) {
    return RegWriteBool(HKEY_CURRENT_USER, Wide(key), Wide(name), value);
}

Text Win32Registry::ReadString(std::string_view key, std::string_view name, const Text& fallback) {
    return FromWide(RegReadString(HKEY_CURRENT_USER, Wide(key), Wide(name), Wide(fallback)));
}

std::int32_t Win32Registry::ReadInteger(std::string_view key, std::string_view name, std::int32_t fallback) {
    return RegReadInteger(HKEY_CURRENT_USER, Wide(key), Wide(name), fallback);
}

bool Win32Registry::ReadBool(std::string_view key, std::string_view name, bool fallback) {
    return RegReadBool(HKEY_CURRENT_USER, Wide(key), Wide(name), fallback);
}

}  // namespace tes
