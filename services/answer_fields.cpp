// Splitting service answers into fields, and showing them in the log.
#include "services/answer_fields.h"

#include <fmt/format.h>

namespace sundral {

// Cuts service answers into fields at each separator, keeping empty pieces, and makes raw server
// text printable on one log line; the two functions share no state.
std::vector<std::string> SplitFields(std::string_view text, char separator) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            fields.emplace_back(text.substr(start));
            return fields;
        }
        fields.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string LoggableText(std::string_view text, size_t maxBytes) {
    std::string out;
    const bool cut = text.size() > maxBytes;
    for (const char ch : text.substr(0, maxBytes)) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative without this cast,
        // count as below 0x20 and be escaped.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F)
            out += fmt::format("\\x{:02X}", c);
        else
            out += ch;
    }
    if (cut) out += "...";
    return out;
}

}  // namespace sundral
