// A registry kept in memory, with the system registry's type rules: for the tests and the
// benchmarks, which must not touch the user's settings.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "Registry.h"

namespace tes {

// Values sit in one map under a pair of key and name, and reads pick them out by type. The three
// writers go through Put and the three readers through Find, so the map is all they share. Text
// and numbers never convert into each other: a value of the other kind reads as the caller's
// fallback, just like a missing one. Booleans are stored as the numbers 0 and 1, so ReadInteger
// can read what WriteBool wrote.
class MemoryRegistry : public Registry {
public:
    using Value = std::variant<Text, std::uint32_t>;  // a string, or a 32-bit number
    std::map<std::pair<std::string, std::string>, Value> values;
    bool failWrites = false;

    bool WriteString(std::string_view key, std::string_view name, const Text& value) override {
        return Put(key, name, value);
    }
    bool WriteInteger(std::string_view key, std::string_view name, std::int32_t value) override {
        // A negative number is kept modulo 2^32, so -1 is held as 0xFFFFFFFF and ReadInteger casts
        // it back.
        return Put(key, name, static_cast<std::uint32_t>(value));
    }
    bool WriteBool(std::string_view key, std::string_view name, bool value) override {
        return Put(key, name, std::uint32_t{value ? 1u : 0u});
    }
    Text ReadString(std::string_view key, std::string_view name, const Text& fallback) override {
        const auto* text = Find<Text>(key, name);
        return text ? *text : fallback;
    }
    std::int32_t ReadInteger(std::string_view key, std::string_view name, std::int32_t fallback) override {
        const auto* number = Find<std::uint32_t>(key, name);
        return number ? static_cast<std::int32_t>(*number) : fallback;
    }
    bool ReadBool(std::string_view key, std::string_view name, bool fallback) override {
        const auto* number = Find<std::uint32_t>(key, name);
        return number ? *number != 0 : fallback;
    }

private:
    bool Put(std::string_view key, std::string_view name, Value value) {
        // Refused before the map is touched, so the earlier value stays readable.
        if (failWrites) return false;
        values[{std::string(key), std::string(name)}] = std::move(value);
        return true;
    }
    template <class T>
    const T* Find(std::string_view key, std::string_view name) const {
        const auto found = values.find({std::string(key), std::string(name)});
        return found == values.end() ? nullptr : std::get_if<T>(&found->second);
    }
};

}  // namespace tes
