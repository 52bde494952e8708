// The memory game's designer data (assets/config/memory.json): the pictures, one per kind, and
// the coin value of each, read and checked before a card is dealt.
//
//     { "cards": ["sprites/memory/shell.svg", ...], "value": [500, ...] }
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sundral {

inline constexpr std::string_view kMemoryConfigFile = "config/memory.json";

// With k kinds a triple is certain by the (2k + 1)-th card turned, so 9 kinds keep every game
// within the 20 open cards the rules record.
inline constexpr int kMaxMemoryKinds = 9;

struct MemoryConfig {
    // asset path of each kind's picture; the index is the kind
    std::vector<std::string> cards;
    // coin value of each kind, same index as cards
    std::vector<int> value;
};

struct MemoryConfigResult {
    MemoryConfig config;
    // "FILE:/pointer: message" for the first fault; empty when the file was read whole
    std::string error;
    explicit operator bool() const { return error.empty(); }
};

// Tells whether a picture path loads (resolves to a readable picture under the asset roots).
using PictureCheck = std::function<bool(std::string_view assetPath)>;

// Reads a memory file. Refused, with the file and field: no kind, more than kMaxMemoryKinds,
// a value count other than the picture count, a picture that does not load, unknown keys.
MemoryConfigResult ParseMemoryConfig(std::string_view text, std::string_view fileName, const PictureCheck& pictureLoads);
MemoryConfigResult LoadMemoryConfig(const std::filesystem::path& file, const PictureCheck& pictureLoads);

}  // namespace sundral
