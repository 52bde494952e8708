// Matching and decoding leaderboard request targets.
#include "tools/services/board_routes.h"

#include <charconv>

namespace sundral::services {

// A route added to the enum counts as a read route, open to the public code, until it is listed
// here.
bool IsWriteRoute(BoardRoute route) { return route == BoardRoute::Delete || route == BoardRoute::AddPipe; }

// MatchBoardTarget compares against the same words but spells them out itself, so a renamed route
// has to change in both places.
std::string_view RouteName(BoardRoute route) {
    switch (route) {
        case BoardRoute::Delete: return "delete";
        case BoardRoute::AddPipe: return "add-pipe";
        case BoardRoute::Pipe: return "pipe";
        case BoardRoute::PipeGet: return "pipe-get";
    }
    // Reached only by a value outside the enum. Having no default case lets compilers warn when a
    // new route is not handled.
    return "";
}

namespace {
// The digit's value, 0 to 15 in either case ('b' and 'B' give 11), or -1 for anything else, which
// DecodeSegment takes as a bad escape.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<std::string> DecodeSegment(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // The bounds are tested before each read, so a "%" or "%4" at the very end counts as a
            // bad escape.
            const int high = i + 1 < raw.size() ? HexValue(raw[i + 1]) : -1;
            const int low = i + 2 < raw.size() ? HexValue(raw[i + 2]) : -1;
            if (high < 0 || low < 0) return std::nullopt;
            // "%2E" gives 2 * 16 + 14 = 46, a full stop. The byte can be anything, a "/" included,
            // which is why the split has to come before decoding.
            out += static_cast<char>(high * 16 + low);
            // Together with the loop's own step this passes the whole escape, so nothing is
            // decoded twice: "%2541" becomes "%41", not "A".
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string_view TargetPath(std::string_view target) {
    // Works on the undecoded target, so a "%3F" within a name stays part of the path.
    const size_t query = target.find_first_of("?#");
    return query == std::string_view::npos ? target : target.substr(0, query);
}

// Expects a path already cut by TargetPath, since a query would otherwise stick to the last
// segment.
std::optional<BoardTarget> MatchBoardTarget(std::string_view path) {
    if (path.empty() || path.front() != '/') return std::nullopt;
    std::vector<std::string_view> raw;
    // Starts after the leading "/" and keeps empty segments, so "/abc/pipe/" splits into three and
    // matches no route.
    for (size_t start = 1;;) {
        const size_t slash = path.find('/', start);
        raw.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    std::optional<BoardRoute> route;
    // The route word is compared undecoded, and the number of segments must fit it exactly.
    if (raw.size() == 2 && raw[1] == "pipe") route = BoardRoute::Pipe;
    else if (raw.size() == 3 && raw[1] == "pipe-get") route = BoardRoute::PipeGet;
    else if (raw.size() == 3 && raw[1] == "delete") route = BoardRoute::Delete;
    else if (raw.size() == 4 && raw[1] == "add-pipe") route = BoardRoute::AddPipe;
    if (!route) return std::nullopt;
    BoardTarget target{.route = *route};
    auto code = DecodeSegment(raw[0]);
    if (!code) return std::nullopt;
    target.code = std::move(*code);
    if (raw.size() >= 3) {
        auto name = DecodeSegment(raw[2]);
        // Unlike a bad code, a bad name or score still gives a target: the field is left empty and
        // `badEscape` set, so the caller has to look at the flag before using the fields.
        target.badEscape = !name;
        target.name = name.value_or("");
    }
    if (raw.size() == 4) {
        auto score = DecodeSegment(raw[3]);
        target.badEscape = target.badEscape || !score;
        target.score = score.value_or("");
    }
    return target;
}

// Checks the characters first, so "+5", " 5" and "-" are refused, then converts the text with its
// sign. That way -2147483648 fits, while 2147483648 is out of range and gives nullopt.
std::optional<int> ParseBoardScore(std::string_view text) {
    const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace sundral::services
