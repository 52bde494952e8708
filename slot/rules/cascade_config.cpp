// Reads the cascade machine's JSON file into a CascadeConfig and checks what the cascade relies
// on: at least two symbols (the last is never drawn), a bet table that reaches the starting
// step, 15 payline anchors, and no normal or wild symbol whose run of three or more pays 0 (such
// a line would explode its symbols and, its step counting as no win, nothing would refill them).
#include "slot/rules/cascade_config.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/data_reader.h"
#include "slot/rules/record_readers.h"

namespace sundral {

// Turns JSON text or a JSON file into either a complete CascadeConfig or an error message. Both
// entry points pass ReadCascade to a shared helper, and it reads the fields into one config while
// a single DataFault gathers what goes wrong. CheckCascade runs last and only if no fault is set,
// because its rules compare fields with each other and need them all read.
std::vector<float> DefaultCascadeBetAmounts() {
    return {0.1f, 0.25f, 0.5f, 1, 2, 5, 10, 15, 20, 25, 50, 100, 150, 200, 250, 300, 500, 1000};
}

namespace {

using namespace record_readers;

void CheckCascade(const CascadeConfig& m, DataFault& fault) {
    const int n = static_cast<int>(m.iconInfo.size());
    if (n < 2 || n > kMaxSymbols)
        return void(fault.Set("/iconInfo", fmt::format("needs 2 to {} symbols (the last one is never drawn), "
                                                      "found {}",
                                                      kMaxSymbols, n)));
    // The last symbol is held to this rule too, although it is never drawn.
    for (int i = 0; i < n; ++i) {
        const IconInfo& icon = m.iconInfo[size_t(i)];
        // PayTable gives the other types no paying run, so their multipliers may be 0.
        if (icon.iconType != IconType::Normal && icon.iconType != IconType::Wild) continue;
        // xTwo is left out because a run of two counts as paying only when its multiplier is above
        // 0, so 0 there simply means no win.
        const std::pair<const char*, float> pays[] = {{"xThree", icon.xThree}, {"xFour", icon.xFour}, {"xFive", icon.xFive}};
        for (const auto& [key, value] : pays)
            if (!(value > 0))
                return void(fault.Set(fmt::format("/iconInfo/{}/{}", i, key),
                                      fmt::format("must be above 0 for a \"{}\" symbol (a winning line that pays "
                                                  "nothing would explode its symbols and never refill them)",
                                                  EnumName(icon.iconType))));
    }

    const int steps = static_cast<int>(m.betAmounts.size());
    if (steps < 1 || steps > kMaxBetSteps)
        return void(fault.Set("/betAmounts", fmt::format("needs 1 to {} bet steps, found {}", kMaxBetSteps, steps)));
    for (int i = 0; i < steps; ++i)
        if (!(m.betAmounts[size_t(i)] > 0) || m.betAmounts[size_t(i)] > kMaxBetAmount)
            return void(fault.Set(fmt::format("/betAmounts/{}", i), fmt::format("must lie above 0 and up to {}, found {}",
                                                                              kMaxBetAmount, m.betAmounts[size_t(i)])));
    // A table of 18 steps allows 3 to 17. The two bounds together also refuse every table shorter
    // than four steps.
    if (m.maxBet < kCascadeStartBet || m.maxBet >= steps)
        return void(fault.Set("/maxBet", fmt::format("must index betAmounts ({} to {}: the machine starts at step "
                                                    "{}), found {}",
                                                    kCascadeStartBet, steps - 1, kCascadeStartBet, m.maxBet)));
    // The negated range test refuses a NaN as well, since every comparison with it is false.
    if (!(m.iconSize >= 0.01f && m.iconSize <= 5))
        fault.Set("/iconSize", fmt::format("must lie between 0.01 and 5, found {}", m.iconSize));
}

CascadeConfigResult ReadCascade(const Json& doc, DataFault& fault) {
    CascadeConfig m;
    ObjectReader r(fault, doc);
    r.String("name", m.name);
    r.Enum("payoutOrder", m.payoutOrder);
    r.Float("iconSize", m.iconSize);
    r.Int("maxBet", m.maxBet, true);
    std::vector<float> bets;
    r.FloatList("betAmounts", bets);
    // Without the key the constructor's table stays; a list that is present replaces it even when
    // empty.
    if (doc.contains("betAmounts")) m.betAmounts = std::move(bets);
    ReadSymbols(r, m.iconInfo, fault);
    ReadSounds(r, m.audioInfo, fault);
    ReadLines(r, m.linesInfo, fault);
    std::vector<Vec2> elbows;
    r.Array("elbowPositions", true, [&](const Json& j, const std::string& path) {
        if (!j.is_array() || j.size() != 2) return void(fault.Set(path, "must be an array of 2 numbers"));
        Vec2 v;
        // The && reads y only after x succeeded, so elbows never holds a half-read anchor.
        if (ReadFloatValue(j[0], JsonPointer(path, 0), v.x, fault) && ReadFloatValue(j[1], JsonPointer(path, 1), v.y, fault))
            elbows.push_back(v);
    });
    // Malformed anchors are left out of elbows, so the count is judged only while no fault is set;
    // otherwise it could blame the number of anchors for one bad entry.
    if (fault.Ok() && elbows.size() != size_t(kFaceCount))
        r.Fail("elbowPositions",
               fmt::format("needs {} anchors (one per face position), found {}", kFaceCount, elbows.size()));
    // Reading goes on after a wrong count, so elbows may be shorter or longer than the array and
    // both bounds are needed.
    for (size_t i = 0; i < elbows.size() && i < m.elbowPositions.size(); ++i) m.elbowPositions[i] = elbows[i];
    ReadControls(r, m.buttonInfo, m.displayInfo, fault);
    r.Finish();
    if (fault.Ok()) CheckCascade(m, fault);
    // On a fault the partly filled m is dropped and the caller gets an empty config with the
    // message.
    if (!fault.Ok()) return {std::nullopt, fault.message};
    return {std::move(m), {}};
}

}  // namespace

CascadeConfigResult ParseCascadeConfig(std::string_view text, std::string_view fileName) {
    return ParseMachineText<CascadeConfigResult>(text, fileName, ReadCascade);
}

CascadeConfigResult LoadCascadeConfig(const std::filesystem::path& file) {
    return LoadMachineFile<CascadeConfigResult>(file, ReadCascade);
}

}  // namespace sundral
