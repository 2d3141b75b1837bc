/*
 * Serves registry-style reads and writes from one IniFile held in memory. The constructor parses
 * the file's bytes; every read and write then turns its key into a section name through
 * IniSection. Writes mark the content as changed, and only Commit carries it to the file.
 */
#include "IniRegistry.h"

namespace tes {

std::string IniSection(std::string_view key) {
    if (key == kProgramKey) return "Tessarel";
    // The backslash test keeps a key that merely begins with the same letters from counting as a
    // subkey. kProgramKey followed by "\Options" gives "Options"; with nothing after the
    // backslash, the whole path is kept.
    if (key.size() > kProgramKey.size() + 1 && key.substr(0, kProgramKey.size()) == kProgramKey &&
        key[kProgramKey.size()] == '\\') {
        return std::string(key.substr(kProgramKey.size() + 1));
    }
    return std::string(key);
}

IniRegistry::IniRegistry(SettingsFile& file) : file_(file) {
    if (const auto bytes = file_.Read()) content_ = IniFile::Parse(*bytes);
}

bool IniRegistry::WriteString(std::string_view key, std::string_view name, const Text& value) {
    content_.Set(IniSection(key), name, value);
    changed_ = true;
    return true;
}

bool IniRegistry::WriteInteger(std::string_view key, std::string_view name, std::int32_t value) {
    // A negative number is stored as its 32-bit pattern: -1 becomes 4294967295, which ReadInteger
    // casts back to -1.
    content_.Set(IniSection(key), name, static_cast<std::uint32_t>(value));
    changed_ = true;
    return true;
}

bool IniRegistry::WriteBool(std::string_view key, std::string_view name, bool value) {
    return WriteInteger(key, name, value ? 1 : 0);
}

template <class T>
const T* IniRegistry::Find(std::string_view key, std::string_view name) const {
    const auto* value = content_.Find(IniSection(key), name);
    return value ? std::get_if<T>(value) : nullptr;
}

Text IniRegistry::ReadString(std::string_view key, std::string_view name, const Text& fallback) {
    const auto* text = Find<Text>(key, name);
    return text ? *text : fallback;
}

std::int32_t IniRegistry::ReadInteger(std::string_view key, std::string_view name, std::int32_t fallback) {
    const auto* number = Find<std::uint32_t>(key, name);
    return number ? static_cast<std::int32_t>(*number) : fallback;
}

bool IniRegistry::ReadBool(std::string_view key, std::string_view name, bool fallback) {
    const auto* number = Find<std::uint32_t>(key, name);
    return number ? *number != 0 : fallback;
}

bool IniRegistry::Commit() {
    if (!changed_) return true;
    // On failure changed_ stays set, so a later Commit tries again.
    if (!file_.Replace(content_.Serialize())) return false;
    changed_ = false;
    return true;
}

}  // namespace tes
