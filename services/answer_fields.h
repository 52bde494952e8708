// The outside services answer in plain text whose fields are separated by "|" (ad settings,
// country check, leaderboard rows). One splitter for all of them, so they agree on the edges:
// "a||b" has an empty middle field, "a|" ends with an empty field, "" is one empty field.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sundral {

std::vector<std::string> SplitFields(std::string_view text, char separator = '|');

// A server's text made fit for one log line: at most `maxBytes` bytes (then "..."), control
// characters shown as "\xNN", so an answer can never forge or break up the log.
std::string LoggableText(std::string_view text, size_t maxBytes = 200);

}  // namespace sundral
