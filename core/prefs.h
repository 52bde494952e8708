// The preference store: everything the game keeps between runs, as named ints, floats and
// strings. A key never written, or written as another type than it is read as, reads 0, 0.0
// or "". Each Set is committed when it returns (it survives a crash of the game); Save makes
// all of them durable on disk (they survive a power loss too).
#pragma once

#include <string>
#include <string_view>

namespace sundral {

class Prefs {
public:
    virtual ~Prefs() = default;

    virtual int GetInt(std::string_view key) const = 0;
    virtual float GetFloat(std::string_view key) const = 0;
    virtual std::string GetString(std::string_view key) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    // true for a key written with any of the three types
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // false (and a log line) when the store could not be made durable
    virtual bool Save() = 0;
};

}  // namespace sundral
