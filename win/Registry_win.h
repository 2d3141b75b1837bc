// The registry routines: each opens its key, does one read or one write, and closes the key
// again on every path. None throws or reports: a write gives whether it was done, a read gives
// the default when the key or the value is missing or the value has another type.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "Registry.h"

namespace tes {

// A write creates the key, and the keys above it, when missing.
bool RegWriteString(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& value);
bool RegWriteInteger(HKEY root, const std::wstring& key, const std::wstring& name, std::int32_t value);
bool RegWriteBool(HKEY root, const std::wstring& key, const std::wstring& name, bool value);
// A read never creates a key. A string is a REG_SZ or a REG_EXPAND_SZ (not expanded); an integer
// or a Boolean is a REG_DWORD, and a Boolean is true for any number other than 0.
std::wstring RegReadString(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& fallback);
std::int32_t RegReadInteger(HKEY root, const std::wstring& key, const std::wstring& name, std::int32_t fallback);
bool RegReadBool(HKEY root, const std::wstring& key, const std::wstring& name, bool fallback);

// Removes a value; true also when it or its key is not there.
bool RegDeleteValueIfPresent(HKEY root, const std::wstring& key, const std::wstring& name);

// The current user's registry through the routines above.
class Win32Registry : public Registry {
public:
    bool WriteString(std::string_view key, std::string_view name, const Text& value) override;
    bool WriteInteger(std::string_view key, std::string_view name, std::int32_t value) override;
    bool WriteBool(std::string_view key, std::string_view name, bool value) override;
    Text ReadString(std::string_view key, std::string_view name, const Text& fallback) override;
    std::int32_t ReadInteger(std::string_view key, std::string_view name, std::int32_t fallback) override;
    bool ReadBool(std::string_view key, std::string_view name, bool fallback) override;
};

}  // namespace tes
