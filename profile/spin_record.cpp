// Writing and reading the records of play under way. Numbers are written with up to 17
// significant digits, so a double comes back exactly.
#include "profile/spin_record.h"

#include <charconv>
#include <cmath>
#include <map>

#include <fmt/format.h>

namespace sundral {
namespace {

using Fields = std::map<std::string, std::string, std::less<>>;

// Cuts the text at spaces and each token at its first '=', so order doesn't matter and a value may
// itself hold '='. Tokens without '=' are skipped, and a repeated name keeps its first value
// because emplace never overwrites. "opened=" stays in the map with an empty value, which List
// tells apart from a missing name.
Fields Split(std::string_view text) {
    Fields fields;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ') ++at;
        const size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view token = text.substr(at, end - at);
        if (const size_t eq = token.find('='); eq != std::string_view::npos)
            fields.emplace(std::string(token.substr(0, eq)), std::string(token.substr(eq + 1)));
        at = end;
    }
    return fields;
}

// The whole value must be one number: from_chars stops at the x of "12x", so end falls short and
// the result is nullopt, as it is for a missing name, an empty value or one out of T's range.
template <class T>
std::optional<T> Number(const Fields& fields, std::string_view name) {
    auto it = fields.find(name);
    if (it == fields.end()) return std::nullopt;
    T value{};
    const std::string& s = it->second;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    // from_chars also accepts "inf" and "nan" for floating-point types; a NaN would slip past the
    // callers' range checks, since every comparison with it is false.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// A name with an empty value gives an empty list, a missing name nullopt. One bad item rejects the
// whole list, so "10,,20" fails at its empty middle piece.
template <class T>
std::optional<std::vector<T>> List(const Fields& fields, std::string_view name) {
    auto it = fields.find(name);
    if (it == fields.end()) return std::nullopt;
    std::vector<T> out;
    std::string_view rest = it->second;
    while (!rest.empty()) {
        const size_t comma = std::min(rest.find(','), rest.size());
        Fields one{{"v", std::string(rest.substr(0, comma))}};
        auto v = Number<T>(one, "v");
        if (!v) return std::nullopt;
        out.push_back(*v);
        // The last item has no comma after it, so comma + 1 would pass the end; the min empties
        // rest and ends the loop.
        rest.remove_prefix(std::min(comma + 1, rest.size()));
    }
    return out;
}

std::string Exact(double value) { return fmt::format("{}", value); }

}  // namespace

std::string SpinOutcomeText(const SpinOutcome& o) {
    std::string text = fmt::format("n={} bet={} win={} series={} free={} bonus={}", o.number, Exact(o.bet),
                                   Exact(o.win), o.inSeries ? 1 : 0, o.freeSpins, o.bonusSymbols);
    // Written only when they differ from the defaults that ParseSpinOutcome assumes for absent
    // names.
    if (o.cascade) text += " cascade=1";
    if (o.paid != 0) text += " paid=" + Exact(o.paid);
    return text;
}

std::optional<SpinOutcome> ParseSpinOutcome(std::string_view text) {
    const Fields f = Split(text);
    auto number = Number<int64_t>(f, "n");
    auto bet = Number<double>(f, "bet");
    auto win = Number<double>(f, "win");
    auto series = Number<int>(f, "series");
    auto free = Number<int>(f, "free");
    auto bonus = Number<int>(f, "bonus");
    if (!number || !bet || !win || !series || !free || !bonus) return std::nullopt;
    if (*bet < 0 || *win < 0 || *free < 0 || *bonus < 0) return std::nullopt;
    // a part paid is optional; one that is there must be a number of the win's range
    std::optional<double> paid = 0.0;
    if (f.contains("paid")) paid = Number<double>(f, "paid");
    // With win=40, paid=30 passes and leaves 10 to pay; paid=50 rejects the record, as the
    // remainder would be negative.
    if (!paid || *paid < 0 || *paid > *win) return std::nullopt;
    // so is the machine: absent is the reel machine's, and only 0 or 1 tells one
    std::optional<int> cascade = 0;
    if (f.contains("cascade")) cascade = Number<int>(f, "cascade");
    if (!cascade || (*cascade != 0 && *cascade != 1)) return std::nullopt;
    return SpinOutcome{*number, *bet, *win, *series == 1, *free, *bonus, *paid, *cascade == 1};
}

std::string PickBonusText(const PickBonusRecord& r) {
    std::string prizes, opened;
    for (double p : r.prizes) prizes += (prizes.empty() ? "" : ",") + Exact(p);
    for (int i : r.opened) opened += (opened.empty() ? "" : ",") + std::to_string(i);
    return fmt::format("picks={} won={} prizes={} opened={}", r.picks, Exact(r.won), prizes, opened);
}

// Both lists must be present, though they may be empty. Each opened index must point into prizes:
// with three prizes 0 to 2 pass, and with none laid out any opened chest rejects the record.
std::optional<PickBonusRecord> ParsePickBonus(std::string_view text) {
    const Fields f = Split(text);
    auto picks = Number<int>(f, "picks");
    auto won = Number<double>(f, "won");
    auto prizes = List<double>(f, "prizes");
    auto opened = List<int>(f, "opened");
    if (!picks || !won || !prizes || !opened || *picks < 0 || *won < 0) return std::nullopt;
    for (int i : *opened)
        if (i < 0 || size_t(i) >= prizes->size()) return std::nullopt;
    return PickBonusRecord{*picks, *won, std::move(*prizes), std::move(*opened)};
}

}  // namespace sundral
