// The preference store: everything the game keeps between runs, as named ints, floats and
// strings. A key never written, or written as another type than it is read as, reads 0, 0.0
// or "". Each Set is committed when it returns (it survives a crash of the game); Save makes
// all of them durable on disk (they survive a power loss too). Writes may be grouped into one
// transaction (PrefsTransaction), committed whole or not at all.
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

    // The float type at the store's full width, for sums a 32-bit float cannot count exactly
    // (coins, experience). One type with the floats: a value written with SetFloat reads here
    // unchanged, and GetFloat reads a double narrowed.
    virtual double GetDouble(std::string_view key) const { return GetFloat(key); }
    virtual void SetDouble(std::string_view key, double value) { SetFloat(key, static_cast<float>(value)); }

    // true for a key written with any of the three types
    virtual bool HasKey(std::string_view key) const = 0;

    // What a key holds: None for a key never written, Other for a value no getter reads (a
    // null, a blob, a value whose type and content disagree).
    enum class Stored { None, Int, Float, String, Other };
    virtual Stored KindOf(std::string_view key) const {
        if (!HasKey(key)) return Stored::None;
        if (!GetString(key).empty()) return Stored::String;
        if (GetInt(key) != 0) return Stored::Int;
        if (GetDouble(key) != 0) return Stored::Float;
        return Stored::Other;
    }
    virtual void DeleteKey(std::string_view key) = 0;
    // false (and a log line) when the store could not be made durable
    virtual bool Save() = 0;

    // Writes between Begin and End form one transaction; nested pairs join the outermost one.
    // `durable`: the commit is synced to disk before End returns (it survives a power loss).
    // End is false when the writes did not reach the disk (they are kept, see SavingProblem).
    virtual void BeginTransaction(bool /*durable*/) {}
    virtual bool EndTransaction() { return true; }

    // Copies the key's stored value aside, exactly as it is, before the game writes a fallback
    // over a value it cannot use; a later look at the store finds both.
    virtual void SetAside(std::string_view /*key*/) {}
    // The stored value as a short text for a log line ("text \"abc\"", "a blob of 3 bytes").
    virtual std::string Describe(std::string_view /*key*/) const { return {}; }

    // Empty while writes reach the disk. Otherwise why they do not, in a few words a player
    // can read ("the disk is full"): the game plays on and the store keeps trying.
    virtual std::string SavingProblem() const { return {}; }
};

// One transaction for the writes made while it lives (see Prefs::BeginTransaction).
class PrefsTransaction {
public:
    PrefsTransaction(Prefs& prefs, bool durable) : prefs_(prefs) { prefs_.BeginTransaction(durable); }
    ~PrefsTransaction() { prefs_.EndTransaction(); }
    PrefsTransaction(const PrefsTransaction&) = delete;
    PrefsTransaction& operator=(const PrefsTransaction&) = delete;

private:
    Prefs& prefs_;
};

}  // namespace sundral
