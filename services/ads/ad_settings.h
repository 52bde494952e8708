// Reading the settings server's ad-settings answer, as plain functions over its fields (the
// answer split at "|"), so the ads manager and the tests read it the same way.
//
//   ad | banner | interstitial | video | video 2 | ... net | n | name1 ... name_n ...
//   ... keyFromServer | yes | pelmoAppId | id | pelmoBanner | id | pelmoInterstitial | id ...
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sundral {

// The answer is used only when it contains a "|" and its first field is "ad"; nullopt otherwise.
std::optional<std::vector<std::string>> UsableAdSettings(const std::string& body);

// Source field `index` (1 to 4) as a source from 1 to numberOfSource, or nullopt when it is
// missing, not a whole number, or out of range (the placement then keeps its source).
std::optional<int> SourceField(const std::vector<std::string>& values, size_t index, int numberOfSource);

// The mediation networks to switch off: after the last "net" field (from index 1 on), the count
// in the next field, then that many names. A count past the end gives the names present; a
// negative or unreadable count gives none.
struct NetworksOff {
    // index of the last "net" field, or -1
    int netPosition = -1;
    // the count as read (0 when unreadable)
    int numOfNet = 0;
    std::vector<std::string> names;
};
NetworksOff NetworksToSwitchOff(const std::vector<std::string>& values);

// The four key-value fields; each key takes the field right after it, a later one wins, and a
// key in the last field changes nothing.
struct ServerAdKeys {
    std::string keyFromServer;
    std::string pelmoAppId;
    std::string pelmoBanner;
    std::string pelmoInterstitial;

    bool operator==(const ServerAdKeys&) const = default;
};
void ReadServerAdKeys(const std::vector<std::string>& values, ServerAdKeys& keys);

}  // namespace sundral
