// The settings of a portable copy, kept in its settings file (see IniFile.h) instead of the
// registry: each key below the program's own is a section of the same name ("Options",
// "Bouton Perso"), the program's key itself is "[Tessarel]", and any other key is a section
// named by its whole path. Reads and writes work on the file's content in memory; Commit
// replaces the file at once, all or nothing, when something was written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "IniFile.h"
#include "Registry.h"

namespace tes {

// The file, as the system reads and replaces it.
class SettingsFile {
public:
    virtual ~SettingsFile() = default;
    // The file's bytes; nothing when it cannot be read.
    virtual std::optional<std::string> Read() = 0;
    // Puts these bytes in place of the file's content, whole or not at all.
    virtual bool Replace(std::string_view bytes) = 0;
};

class IniRegistry : public Registry {
public:
    // Reads the file once, as far as it is sound; a file that cannot be read gives no values.
    explicit IniRegistry(SettingsFile& file);

    bool WriteString(std::string_view key, std::string_view name, const Text& value) override;
    bool WriteInteger(std::string_view key, std::string_view name, std::int32_t value) override;
    bool WriteBool(std::string_view key, std::string_view name, bool value) override;
    Text ReadString(std::string_view key, std::string_view name, const Text& fallback) override;
    std::int32_t ReadInteger(std::string_view key, std::string_view name, std::int32_t fallback) override;
    bool ReadBool(std::string_view key, std::string_view name, bool fallback) override;
    bool Commit() override;

    const IniFile& Content() const { return content_; }

private:
    // A value of that type (a string is no number, and no number a string), or nothing.
    template <class T>
    const T* Find(std::string_view key, std::string_view name) const;
    SettingsFile& file_;
    IniFile content_;
    bool changed_ = false;
};

// The section that holds a registry key's values.
std::string IniSection(std::string_view key);

}  // namespace tes
