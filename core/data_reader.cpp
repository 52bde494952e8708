// Reading designer JSON into records, with one-line faults that name the file and the field.
#include "core/data_reader.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>

namespace sundral {

// Parses JSON text within size and nesting limits and copies its values into typed outputs,
// keeping only the first fault. Set returns false in either case, so a reader can report and fail
// in one return statement. ObjectReader looks fields up through Find, which notes each key it is
// asked for and yields null once Ok() is false, so a record can be read straight through and
// tested at the end. Finish has to come last, because it refuses the keys that no earlier call
// asked for.
bool DataFault::Set(std::string_view pointer, std::string_view what) {
    if (!message.empty()) return false;
    // A key or a text quoted from the file may hold a line feed or another control character;
    // shown as \xNN, the fault stays one line.
    for (const char ch : fmt::format("{}:{}: {}", file, pointer.empty() ? "/" : pointer, what)) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F)
            message += fmt::format("\\x{:02X}", c);
        else
            message += ch;
    }
    return false;
}

// Escapes the two characters that have a meaning in a JSON Pointer: key "a/b~c" under "/x" gives
// "/x/a~1b~0c". Each source character is mapped once, so the ~ of an added escape is not escaped
// again.
std::string JsonPointer(std::string_view parent, std::string_view key) {
    std::string out(parent);
    out += '/';
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

std::string JsonPointer(std::string_view parent, size_t index) { return fmt::format("{}/{}", parent, index); }

std::string DescribeJson(const Json& j) {
    if (j.is_object()) return "an object";
    if (j.is_array()) return "an array";
    // The replace handler substitutes invalid UTF-8, where the default one would throw while a
    // fault is being described.
    std::string text = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    // Longer text is cut to 37 bytes plus three dots, 40 in all.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

namespace {

// The deepest nesting of arrays and objects in `text`, brackets inside strings not counted;
// stops counting once past `limit`. Malformed text is left for the parser to report.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the character after a backslash, so an escaped quote does not end the string
            // and expose the brackets behind it to the count.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // For [[1],[2]] the depth goes 1, 2, 1, 2 and the result is 2: siblings do not add up.
            deepest = std::max(deepest, ++depth);
            // The result is then limit + 1, which is all the caller needs to refuse the text.
            if (deepest > limit) break;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::optional<Json> ParseDataText(std::string_view text, DataFault& fault) {
    // Both limits are tested before the parser sees the text, and size comes first so that the
    // nesting scan is bounded too.
    if (text.size() > kMaxDataFileBytes) {
        fault.Set("", fmt::format("is larger than {} bytes ({} bytes)", kMaxDataFileBytes, text.size()));
        return std::nullopt;
    }
    if (NestingDepth(text, kMaxDataNesting) > kMaxDataNesting) {
        fault.Set("", fmt::format("nests arrays and objects deeper than {} levels", kMaxDataNesting));
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // parse_error derives from Json::exception, so it must be caught first to keep its byte
        // position. The second handler takes numbers such as 1e999 that no double can hold.
        fault.Set("", fmt::format("is not valid JSON (byte {})", e.byte));
    } catch (const Json::exception&) {
        fault.Set("", "is not valid JSON (a number out of range)");
    }
    return std::nullopt;
}

std::optional<Json> LoadDataFile(const std::filesystem::path& file, DataFault& fault) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        fault.Set("", "cannot be opened");
        return std::nullopt;
    }
    // a file far past the limit is not read whole only to be refused
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // A failed size query is not a fault; the file is then read, and ParseDataText applies the
    // limit to what arrived.
    if (!ec && size > kMaxDataFileBytes) {
        fault.Set("", fmt::format("is larger than {} bytes ({} bytes)", kMaxDataFileBytes, size));
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        fault.Set("", "cannot be read");
        return std::nullopt;
    }
    // An empty file arrives here as empty text and is refused by the parser as invalid JSON.
    return ParseDataText(text.str(), fault);
}

// Whole numbers pass as well. `out` is written only after the checks succeed, so a caller's
// default survives a fault; the other single-value readers keep the same rule.
bool ReadDoubleValue(const Json& j, std::string_view pointer, double& out, DataFault& fault) {
    if (!j.is_number()) return fault.Set(pointer, "must be a number, found " + DescribeJson(j));
    const double v = j.get<double>();
    if (!std::isfinite(v)) return fault.Set(pointer, "must be a finite number");
    out = v;
    return true;
}

bool ReadFloatValue(const Json& j, std::string_view pointer, float& out, DataFault& fault) {
    double v = 0;
    if (!ReadDoubleValue(j, pointer, v, fault)) return false;
    const auto f = static_cast<float>(v);
    // Narrowing needs its own test: 1e39 is finite as a double but beyond the largest float, about
    // 3.4e38.
    if (!std::isfinite(f)) return fault.Set(pointer, "must be a finite number");
    out = f;
    return true;
}

bool ReadIntValue(const Json& j, std::string_view pointer, int& out, DataFault& fault) {
    // The test is on how the number was written: 3.0 is stored as floating point and refused,
    // though its value is whole.
    if (!j.is_number_integer()) return fault.Set(pointer, "must be a whole number, found " + DescribeJson(j));
    // Large unsigned values are caught before the signed read, where 18446744073709551615 would
    // turn into -1 and pass the range test below.
    if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX))
        return fault.Set(pointer, "is out of range");
    const auto v = j.get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return fault.Set(pointer, "is out of range");
    out = static_cast<int>(v);
    return true;
}

bool ReadStringValue(const Json& j, std::string_view pointer, std::string& out, DataFault& fault) {
    if (!j.is_string()) return fault.Set(pointer, "must be a string, found " + DescribeJson(j));
    out = j.get<std::string>();
    return true;
}

ObjectReader::ObjectReader(DataFault& fault, const Json& json, std::string pointer)
    : fault_(fault), json_(json), pointer_(std::move(pointer)) {
    // Recording the fault here lets Find stop at its Ok() test instead of searching a value that
    // has no keys.
    if (!json_.is_object()) fault_.Set(pointer_, "must be an object, found " + DescribeJson(json_));
}

const Json* ObjectReader::Find(std::string_view key, bool required) {
    if (!Ok()) return nullptr;
    known_.insert(std::string(key));
    auto it = json_.find(key);
    // An absent optional key is no fault, and the caller's output keeps its value. A key that
    // holds null counts as present and fails the type check of its reader.
    if (it == json_.end()) {
        if (required) fault_.Set(Path(key), "is missing");
        return nullptr;
    }
    return &*it;
}

void ObjectReader::String(std::string_view key, std::string& out, bool required) {
    if (const Json* j = Find(key, required)) ReadStringValue(*j, Path(key), out, fault_);
}

void ObjectReader::Float(std::string_view key, float& out, bool required) {
    if (const Json* j = Find(key, required)) ReadFloatValue(*j, Path(key), out, fault_);
}

void ObjectReader::Double(std::string_view key, double& out, bool required) {
    if (const Json* j = Find(key, required)) ReadDoubleValue(*j, Path(key), out, fault_);
}

void ObjectReader::Int(std::string_view key, int& out, bool required) {
    if (const Json* j = Find(key, required)) ReadIntValue(*j, Path(key), out, fault_);
}

void ObjectReader::Bool(std::string_view key, bool& out, bool required) {
    if (const Json* j = Find(key, required)) {
        if (!j->is_boolean()) return void(Fail(key, "must be true or false, found " + DescribeJson(*j)));
        out = j->get<bool>();
    }
}

// Writes into `v` element by element, so a fault partway leaves it partly changed. Callers
// therefore pass a local array and assign their output only on true; false also covers an absent
// optional key.
template <size_t N>
bool ObjectReader::FloatArray(std::string_view key, std::array<float, N>& v, bool required) {
    const Json* j = Find(key, required);
    if (!j) return false;
    if (!j->is_array() || j->size() != N)
        return Fail(key, fmt::format("must be an array of {} numbers, found {}", N, DescribeJson(*j)));
    for (size_t i = 0; i < N; ++i)
        if (!ReadFloatValue((*j)[i], JsonPointer(Path(key), i), v[i], fault_)) return false;
    return true;
}

void ObjectReader::Vector2(std::string_view key, Vec2& out, bool required) {
    std::array<float, 2> v{out.x, out.y};
    if (FloatArray(key, v, required)) out = {v[0], v[1]};
}

void ObjectReader::Vector3(std::string_view key, Vec3& out, bool required) {
    std::array<float, 3> v{out.x, out.y, out.z};
    if (FloatArray(key, v, required)) out = {v[0], v[1], v[2]};
}

void ObjectReader::Colour(std::string_view key, Color& out, bool required) {
    std::array<float, 4> v{out.r, out.g, out.b, out.a};
    if (!FloatArray(key, v, required)) return;
    // The components are checked before any is stored, with 0 and 1 themselves allowed. The fault
    // points at the component, so a bad blue value ends in "/2".
    for (size_t i = 0; i < 4; ++i)
        if (v[i] < 0 || v[i] > 1)
            return void(fault_.Set(JsonPointer(Path(key), i), fmt::format("must lie between 0 and 1, found {}", v[i])));
    out = {v[0], v[1], v[2], v[3]};
}

// The callback returns nothing and reports through the shared fault. Ok() is tested before each
// element, so the first bad one ends the loop.
void ObjectReader::Array(std::string_view key, bool required,
                         const std::function<void(const Json&, const std::string&)>& element) {
    const Json* j = Find(key, required);
    if (!j) return;
    if (!j->is_array()) return void(Fail(key, "must be an array, found " + DescribeJson(*j)));
    const std::string path = Path(key);
    for (size_t i = 0; i < j->size() && Ok(); ++i) element((*j)[i], JsonPointer(path, i));
}

// Appends without clearing, so entries already in `out` stay, as do those read before a bad
// element. FloatList and IntList behave the same way.
void ObjectReader::StringList(std::string_view key, std::vector<std::string>& out, bool required) {
    Array(key, required, [&](const Json& j, const std::string& path) {
        std::string v;
        if (ReadStringValue(j, path, v, fault_)) out.push_back(std::move(v));
    });
}

void ObjectReader::FloatList(std::string_view key, std::vector<float>& out, bool required) {
    Array(key, required, [&](const Json& j, const std::string& path) {
        float v = 0;
        if (ReadFloatValue(j, path, v, fault_)) out.push_back(v);
    });
}

void ObjectReader::IntList(std::string_view key, std::vector<int>& out, bool required) {
    Array(key, required, [&](const Json& j, const std::string& path) {
        int v = 0;
        if (ReadIntValue(j, path, v, fault_)) out.push_back(v);
    });
}

void ObjectReader::Finish() {
    // After a fault Find no longer notes keys, so `known_` may be incomplete and valid fields
    // would look unknown.
    if (!Ok() || !json_.is_object()) return;
    // Without this check a misspelt optional key would go unnoticed and leave its default in
    // place.
    for (const auto& [key, value] : json_.items())
        if (!known_.contains(key)) return void(Fail(key, "is not a field of this record"));
}

}  // namespace sundral
