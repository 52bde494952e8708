// Names on the leaderboard, as the game and the leaderboard service both check them: at most
// kMaxBoardNameLength characters of valid UTF-8, no control character, no "|" (the field
// separator of the board text) and no "/" (the separator of the request path), and not made
// only of dots (HTTP clients collapse "/./" and "/../", so such a name would change the path).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sundral {

inline constexpr size_t kMaxBoardNameLength = 32;

// The name with every "/" and "|" removed, as the game posts it.
std::string CleanBoardName(std::string_view name);

// Empty or made only of dots: such a name is never sent.
bool IsPathChangingBoardName(std::string_view name);

// Characters (code points) of valid UTF-8 text, or nullopt when it is not valid UTF-8
// (overlong forms, surrogates and values past U+10FFFF are invalid).
std::optional<size_t> Utf8Length(std::string_view text);

// A control character: C0 (below U+0020), DEL, or C1 (U+0080 to U+009F), for valid UTF-8.
bool HasControlCharacter(std::string_view text);

// What is wrong with the name as a board entry's name, or nullopt when it is a valid one.
std::optional<std::string> BoardNameFault(std::string_view name);

// Text typed into the name field, made fit for it: control characters dropped, invalid UTF-8
// dropped, cut to kMaxBoardNameLength characters.
std::string FitBoardNameField(std::string_view typed);

}  // namespace sundral
