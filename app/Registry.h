// The current user's part of the system registry, as the settings use it. Key paths (below the
// current user's root) and value names are UTF-8. No call throws or reports anything: a write
// that fails gives false; a read gives the default when the key or the value is missing or the
// value has another type than the one read (a number stored as a string is missing).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Text.h"

namespace tes {

// The program's own key, below the current user's root; its options and the custom button's
// choices are in keys below it.
inline constexpr std::string_view kProgramKey = "Software\\Vandrell\\Tessarel";

class Registry {
public:
    virtual ~Registry() = default;
    virtual bool WriteString(std::string_view key, std::string_view name, const Text& value) = 0;
    virtual bool WriteInteger(std::string_view key, std::string_view name, std::int32_t value) = 0;
    // Stored as the number 1 or 0.
    virtual bool WriteBool(std::string_view key, std::string_view name, bool value) = 0;
    virtual Text ReadString(std::string_view key, std::string_view name, const Text& fallback) = 0;
    virtual std::int32_t ReadInteger(std::string_view key, std::string_view name, std::int32_t fallback) = 0;
    // Any number other than 0 is true.
    virtual bool ReadBool(std::string_view key, std::string_view name, bool fallback) = 0;
    // Makes the writes so far lasting, all at once; false when that failed. The system's
    // registry keeps each write at once, and has nothing left to do.
    virtual bool Commit() { return true; }
};

}  // namespace tes
