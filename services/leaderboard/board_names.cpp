// Checking and cleaning leaderboard names.
#include "services/leaderboard/board_names.h"

#include <cstdint>

namespace sundral {

namespace {

// The code point at `at` and its length in bytes, or nullopt for an invalid sequence.
struct Decoded {
    uint32_t codePoint;
    size_t bytes;
};

// The caller must pass at < text.size(), since the first byte is read unchecked. Its high bits
// give the sequence length and the first payload bits; a stray continuation byte matches no
// pattern and is invalid.
std::optional<Decoded> DecodeUtf8(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    size_t length = 0;
    uint32_t cp = 0;
    if (first < 0x80) return Decoded{first, 1};
    if ((first & 0xE0) == 0xC0) {
        length = 2;
        cp = first & 0x1F;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3;
        cp = first & 0x0F;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4;
        cp = first & 0x07;
    } else {
        return std::nullopt;
    }
    // A sequence cut off by the end of the text is invalid; this test also keeps the reads below
    // in bounds.
    if (at + length > text.size()) return std::nullopt;
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes (0x03 << 6) |
        // 0x29 = 0xE9.
        cp = (cp << 6) | (next & 0x3F);
    }
    // Indexed by length: the smallest code point that needs that many bytes. C0 80 decodes to 0 in
    // two bytes, below 0x80, so it is refused as overlong.
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return Decoded{cp, length};
}

bool IsControl(uint32_t cp) { return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F); }

}  // namespace

// Working byte by byte cannot split a character, because "/" and "|" never occur inside a
// multi-byte UTF-8 sequence. Cleaning can create a dots-only name ("../" becomes ".."), so
// IsPathChangingBoardName has to be asked afterwards.
std::string CleanBoardName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (const char c : name)
        if (c != '/' && c != '|') out += c;
    return out;
}

bool IsPathChangingBoardName(std::string_view name) {
    return name.find_first_not_of('.') == std::string_view::npos;
}

std::optional<size_t> Utf8Length(std::string_view text) {
    size_t count = 0;
    for (size_t at = 0; at < text.size(); ++count) {
        const auto decoded = DecodeUtf8(text, at);
        if (!decoded) return std::nullopt;
        at += decoded->bytes;
    }
    return count;
}

bool HasControlCharacter(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const auto decoded = DecodeUtf8(text, at);
        if (!decoded) {
            // Moving on by a single byte finds the next valid character, so a control character
            // behind broken bytes is still seen.
            ++at;
            continue;
        }
        if (IsControl(decoded->codePoint)) return true;
        at += decoded->bytes;
    }
    return false;
}

// Reports the first fault found. Validity comes first, because the length has no meaning for
// broken UTF-8.
std::optional<std::string> BoardNameFault(std::string_view name) {
    const auto length = Utf8Length(name);
    if (!length) return "the name is not valid UTF-8";
    if (*length == 0 || *length > kMaxBoardNameLength) return "the name must be 1 to 32 characters";
    if (HasControlCharacter(name)) return "the name holds a control character";
    if (name.find_first_of("|/") != std::string_view::npos) return "the name holds a \"|\" or a \"/\"";
    if (IsPathChangingBoardName(name)) return "the name is made only of dots";
    return std::nullopt;
}

// Only kept characters count towards the limit, and whole sequences are appended, so the cut never
// splits one. "/" and "|" stay in; CleanBoardName takes them out.
std::string FitBoardNameField(std::string_view typed) {
    std::string out;
    size_t characters = 0;
    for (size_t at = 0; at < typed.size() && characters < kMaxBoardNameLength;) {
        const auto decoded = DecodeUtf8(typed, at);
        if (!decoded) {
            ++at;
            continue;
        }
        if (!IsControl(decoded->codePoint)) {
            out.append(typed.substr(at, decoded->bytes));
            ++characters;
        }
        at += decoded->bytes;
    }
    return out;
}

}  // namespace sundral
