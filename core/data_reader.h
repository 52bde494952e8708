// Designer data files (JSON) read into plain records. Every loader of the game uses it, so a
// broken file is always reported the same way: one line "FILE:/json/pointer: message" naming the
// first fault, with the field as a JSON pointer ("/iconInfo/8/iconType"). Reading stops at the
// first fault; unknown keys are refused, so a misspelt field never falls back to its default.
//
//     DataFault fault{"wheel.json"};
//     auto doc = ParseDataText(text, fault);            // or LoadDataFile(path, fault)
//     ObjectReader r(fault, *doc);
//     r.Int("segments", wheel.segments, /*required=*/true);
//     r.Array("prizes", true, [&](const Json& j, const std::string& path) { ... });
//     r.Finish();
//     if (!fault.Ok()) log(fault.message);
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/enum_names.h"
#include "core/math.h"

namespace sundral {

using Json = nlohmann::json;

// The first fault found while reading one file; every later read is skipped once it is set.
struct DataFault {
    // the name the message gives the file (usually its file name)
    std::string file;
    // "FILE:/pointer: what", empty while no fault has been found
    std::string message;

    // Records the fault at `pointer` (a JSON pointer; "" is the whole document) unless one is
    // already recorded. Returns false, so a reader can `return fault.Set(...)`.
    bool Set(std::string_view pointer, std::string_view what);
    bool Ok() const { return message.empty(); }
};

// JSON pointers: "/a" + "b" → "/a/b", "/a" + 3 → "/a/3" ("~" and "/" in keys escaped).
std::string JsonPointer(std::string_view parent, std::string_view key);
std::string JsonPointer(std::string_view parent, size_t index);

// A short description of a value for a message; containers are named, not printed.
std::string DescribeJson(const Json& j);

// Limits that keep a damaged or hostile file from costing the game its memory or its stack:
// a larger file, or arrays and objects nested deeper, is refused before it is parsed.
inline constexpr size_t kMaxDataFileBytes = 4 * 1024 * 1024;
inline constexpr int kMaxDataNesting = 64;

// The document in `text`, or nothing with the fault set ("is not valid JSON (byte N)", "is
// larger than ...", "nests deeper than ...").
std::optional<Json> ParseDataText(std::string_view text, DataFault& fault);
// The same for a file; a missing or unreadable file is a fault too.
std::optional<Json> LoadDataFile(const std::filesystem::path& file, DataFault& fault);

template <class E>
std::string EnumChoices() {
    std::string out;
    for (const auto& [value, name] : EnumNames<E>::entries) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

// Single values at a known pointer, for array elements and values outside an object.
bool ReadFloatValue(const Json& j, std::string_view pointer, float& out, DataFault& fault);
bool ReadDoubleValue(const Json& j, std::string_view pointer, double& out, DataFault& fault);
bool ReadIntValue(const Json& j, std::string_view pointer, int& out, DataFault& fault);
bool ReadStringValue(const Json& j, std::string_view pointer, std::string& out, DataFault& fault);

template <class E>
bool ReadEnumValue(const Json& j, std::string_view pointer, E& out, DataFault& fault) {
    if (!j.is_string())
        return fault.Set(pointer, fmt::format("must be one of the names {}, found {}", EnumChoices<E>(),
                                              DescribeJson(j)));
    const auto name = j.get<std::string>();
    const auto value = EnumFromName<E>(name);
    if (!value)
        return fault.Set(pointer, fmt::format("unknown name \"{}\" (expected one of {})", name, EnumChoices<E>()));
    out = *value;
    return true;
}

// One JSON object being read: each accessor marks its key as known; Finish() refuses the rest.
// An absent optional key leaves its output as it was (the record's default).
class ObjectReader {
public:
    ObjectReader(DataFault& fault, const Json& json, std::string pointer = "");

    bool Ok() const { return fault_.Ok(); }
    DataFault& fault() const { return fault_; }
    // The pointer of `key` inside this object.
    std::string Path(std::string_view key) const { return JsonPointer(pointer_, key); }

    // The value under `key`, or null when absent (a fault if `required`).
    const Json* Find(std::string_view key, bool required);

    void String(std::string_view key, std::string& out, bool required = false);
    void Float(std::string_view key, float& out, bool required = false);
    void Double(std::string_view key, double& out, bool required = false);
    void Int(std::string_view key, int& out, bool required = false);
    void Bool(std::string_view key, bool& out, bool required = false);
    template <class E>
    void Enum(std::string_view key, E& out, bool required = false) {
        if (const Json* j = Find(key, required)) ReadEnumValue(*j, Path(key), out, fault_);
    }
    void Vector2(std::string_view key, Vec2& out, bool required = false);
    void Vector3(std::string_view key, Vec3& out, bool required = false);
    // [r, g, b, a], each 0 to 1
    void Colour(std::string_view key, Color& out, bool required = false);

    // Calls `element(json, pointer)` for every entry of the array under `key`, stopping at the
    // first fault.
    void Array(std::string_view key, bool required,
               const std::function<void(const Json&, const std::string&)>& element);
    void StringList(std::string_view key, std::vector<std::string>& out, bool required = false);
    void FloatList(std::string_view key, std::vector<float>& out, bool required = false);
    void IntList(std::string_view key, std::vector<int>& out, bool required = false);

    // Refuses every key that no accessor asked for.
    void Finish();
    // Records a fault at `key` of this object; returns false.
    bool Fail(std::string_view key, std::string_view what) { return fault_.Set(Path(key), what); }
    // Records a fault at this object itself.
    bool FailHere(std::string_view what) { return fault_.Set(pointer_, what); }

private:
    template <size_t N>
    bool FloatArray(std::string_view key, std::array<float, N>& v, bool required);

    DataFault& fault_;
    const Json& json_;
    std::string pointer_;
    std::set<std::string, std::less<>> known_;
};

}  // namespace sundral
