// The ad-settings answer's fields: sources, networks switched off, server-given ad identifiers.
#include "services/ads/ad_settings.h"

#include <algorithm>

#include "core/number_text.h"
#include "services/answer_fields.h"

namespace sundral {

// Turns the settings server's answer into checked values, without touching the manager's state.
// The body is split into fields once, and the other functions read that same list: sources by
// position, networks after a marker, ids by key name.
std::optional<std::vector<std::string>> UsableAdSettings(const std::string& body) {
    if (body.find('|') == std::string::npos) return std::nullopt;
    std::vector<std::string> values = SplitFields(body);
    if (values.front() != "ad") return std::nullopt;
    return values;
}

// A missing field counts as 0 and so fails the range test like a bad one. With numberOfSource 3,
// "3" gives 3 and "4" gives nullopt.
std::optional<int> SourceField(const std::vector<std::string>& values, size_t index, int numberOfSource) {
    const int source = index < values.size() ? ParseWholeNumber(values[index]) : 0;
    if (source < 1 || source > numberOfSource) return std::nullopt;
    return source;
}

NetworksOff NetworksToSwitchOff(const std::vector<std::string>& values) {
    NetworksOff out;
    // Walks from the end down to index 1, so the last "net" wins; an empty list never enters the
    // loop.
    for (size_t i = values.size(); i-- > 1;) {
        if (values[i] == "net") {
            out.netPosition = int(i);
            break;
        }
    }
    if (out.netPosition < 1) return out;
    const size_t countAt = size_t(out.netPosition) + 1;
    out.numOfNet = countAt < values.size() ? ParseWholeNumber(values[countAt]) : 0;
    if (out.numOfNet <= 0) return out;
    const size_t first = countAt + 1;
    // With ad|1|1|2|2|net|3|a|b, first is 7 and end is min(9, 10) = 9: names gets a and b, while
    // numOfNet stays 3.
    const size_t end = std::min(values.size(), first + size_t(out.numOfNet));
    for (size_t i = first; i < end; ++i) out.names.push_back(values[i]);
    return out;
}

void ReadServerAdKeys(const std::vector<std::string>& values, ServerAdKeys& keys) {
    for (size_t i = 0; i + 1 < values.size(); ++i) {
        const std::string& field = values[i];
        const std::string& next = values[i + 1];
        if (field == "keyFromServer")
            keys.keyFromServer = next;
        else if (field == "pelmoAppId")
            keys.pelmoAppId = next;
        else if (field == "pelmoBanner")
            keys.pelmoBanner = next;
        else if (field == "pelmoInterstitial")
            keys.pelmoInterstitial = next;
    }
}

}  // namespace sundral
