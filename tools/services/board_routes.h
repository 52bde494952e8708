// The leaderboard requests of sundral-services, read from the raw request target: split at "/",
// then each segment decoded ("+" as a space, "%XX" as its byte). cpp-httplib's decoded `path`
// cannot be used: it turns "%2F" into a "/" before the split, so a name holding an encoded "/"
// would move the segments.
//
//   /{code}/delete/{name}            private code   answers ""
//   /{code}/add-pipe/{name}/{score}  private code   answers the board
//   /{code}/pipe                     public code    answers the board
//   /{code}/pipe-get/{name}          public code    answers the name's row or ""
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sundral::services {

enum class BoardRoute { Delete, AddPipe, Pipe, PipeGet };

// a write route takes the private code, a read route the public one
bool IsWriteRoute(BoardRoute route);
std::string_view RouteName(BoardRoute route);

// "+" as a space and "%XX" as its byte; nullopt for a "%" not followed by two hex digits.
std::optional<std::string> DecodeSegment(std::string_view raw);

// The path of a raw target ("/a/b?x=1" → "/a/b").
std::string_view TargetPath(std::string_view target);

// A target of one of the four shapes, its segments decoded but not yet checked.
struct BoardTarget {
    BoardRoute route;
    std::string code;
    std::string name;
    std::string score;
    // the name or score segment holds a "%" not followed by two hex digits
    bool badEscape = false;
};

// nullopt when the path has none of the four shapes, or the code cannot be decoded.
std::optional<BoardTarget> MatchBoardTarget(std::string_view path);

// A score: an optional "-" and digits, within the int range.
std::optional<int> ParseBoardScore(std::string_view text);

}  // namespace sundral::services
