// Reading and checking the wheel's setup file, and the run's shared instance of it.
#include "bonus/wheel/wheel_setup.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/data_reader.h"
#include "core/engine.h"
#include "core/resources.h"

namespace sundral {

namespace {

// Prize icons (128 px) are half a world unit wide on their chunk.
constexpr float kIconPixelsPerUnit = 256;

// Reads all fields first and judges the values only if that went well; otherwise a field that
// failed to read would be judged by its default. A quantity of 0 is accepted.
void ReadPrize(const Json& j, const std::string& path, RewardItem& out, DataFault& fault,
               const std::function<bool(std::string_view)>& iconExists) {
    ObjectReader r(fault, j, path);
    r.String("rewardSprite", out.icon, true);
    r.Int("rewardQuantity", out.rewardQuantity, true);
    r.Enum("rewardType", out.rewardType, true);
    r.Finish();
    if (!r.Ok()) return;
    if (out.rewardQuantity < 0)
        r.Fail("rewardQuantity", fmt::format("must not be negative, found {}", out.rewardQuantity));
    else if (!iconExists(out.icon))
        r.Fail("rewardSprite", fmt::format("the picture \"{}\" does not load", out.icon));
}

// The theme by its enumerator name, or by its index 0 ... 4.
void ReadTheme(ObjectReader& r, WheelTheme& out) {
    const Json* j = r.Find("theme", false);
    // Without the key the theme already in the setup stays.
    if (!j) return;
    if (j->is_number_integer()) {
        // Read as 64 bits and checked before the cast, so a large number cannot wrap into the
        // valid range. Index 3 gives Theme4; 5 is refused.
        const auto index = j->get<int64_t>();
        if (index < 0 || index > 4)
            return void(r.Fail("theme", fmt::format("must lie between 0 and 4, found {}", index)));
        out = WheelTheme(index);
        return;
    }
    ReadEnumValue(*j, r.Path("theme"), out, r.fault());
}

// Collects the keys in a local list and replaces the curve only when the whole list is valid.
// Heights are checked at the last key alone, so a curve may rise above 1 on its way and come back.
void ReadCurve(ObjectReader& r, EaseCurve& out) {
    std::vector<Vec2> keys;
    r.Array("spinCurve", false, [&](const Json& j, const std::string& path) {
        if (!j.is_array() || j.size() != 2)
            return void(r.fault().Set(path, "must be a key [elapsed fraction, turn fraction], found " + DescribeJson(j)));
        Vec2 key;
        if (!ReadFloatValue(j[0], JsonPointer(path, size_t(0)), key.x, r.fault()) ||
            !ReadFloatValue(j[1], JsonPointer(path, size_t(1)), key.y, r.fault()))
            return;
        if (keys.empty() && key.x != 0)
            return void(r.fault().Set(JsonPointer(path, size_t(0)), fmt::format("the first key must start at 0, found {}", key.x)));
        // Two keys at the same time would make Evaluate divide by zero. The rise, together with
        // the required end at 1, also keeps every key between 0 and 1 in time.
        if (!keys.empty() && !(key.x > keys.back().x))
            return void(r.fault().Set(JsonPointer(path, size_t(0)),
                                      fmt::format("must be later than the key before ({}), found {}", keys.back().x, key.x)));
        keys.push_back(key);
    });
    // Tells a missing curve, which leaves the default in place, from an empty list, which goes on
    // to be refused for having too few keys.
    if (!r.Ok() || !r.Find("spinCurve", false)) return;
    if (keys.size() < 2) return void(r.Fail("spinCurve", "needs at least two keys"));
    if (keys.back() != Vec2{1, 1})
        return void(r.Fail("spinCurve", fmt::format("must end at [1, 1], found [{}, {}]", keys.back().x, keys.back().y)));
    out.keys = std::move(keys);
}

// An empty optional means that no setup has been made yet, which a default setup could not
// express.
struct SetupHolder {
    std::optional<SpinWheelSetup> setup;
};

// A prize without an icon path gets a null sprite, and its chunk then shows no icon.
void LoadIcons(Engine& engine, SpinWheelSetup& setup) {
    Resources& res = engine.Module<Resources>();
    for (RewardItem& prize : setup.rewarItem)
        prize.rewardSprite = prize.icon.empty() ? nullptr : res.LoadSprite(prize.icon, kIconPixelsPerUnit);
}

}  // namespace

// Finds the first key at or after t and interpolates from the one before it. On the default curve
// t = 0.25 lies between (0.2, 0.34) and (0.3, 0.5): 0.34 + 0.16 × 0.05 / 0.1 = 0.42. With no keys
// the result is t itself.
float EaseCurve::Evaluate(float t) const {
    if (keys.empty()) return t;
    if (t <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].x) {
            const Vec2 a = keys[i - 1], b = keys[i];
            return a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x);
        }
    return keys.back().y;
}

EaseCurve SpinWheelSetup::DefaultSpinCurve() {
    // Half of the turn is done after 0.3 of the time, while the last tenth of the time covers only
    // 0.015 of it.
    return {{{0, 0}, {0.1f, 0.16f}, {0.2f, 0.34f}, {0.3f, 0.5f}, {0.4f, 0.63f}, {0.5f, 0.74f}, {0.6f, 0.83f},
             {0.7f, 0.9f}, {0.8f, 0.95f}, {0.9f, 0.985f}, {1, 1}}};
}

// Fills a local setup and hands it over only at the end, so the caller gets either a complete
// setup or an error, never a half-read one.
SpinWheelSetupResult ParseSpinWheelSetup(std::string_view text, std::string_view fileName,
                                         const std::function<bool(std::string_view)>& iconExists) {
    DataFault fault{std::string(fileName)};
    SpinWheelSetupResult result;
    auto doc = ParseDataText(text, fault);
    if (!doc) {
        result.error = fault.message;
        return result;
    }
    SpinWheelSetup setup;
    ObjectReader r(fault, *doc);
    // Gathered separately because the new setup already holds sixteen empty prizes; appending to
    // those would give 32.
    std::vector<RewardItem> prizes;
    r.Array("rewarItem", true, [&](const Json& j, const std::string& path) {
        RewardItem prize;
        ReadPrize(j, path, prize, fault, iconExists);
        prizes.push_back(std::move(prize));
    });
    if (r.Ok() && prizes.size() != kWheelPrizeCount)
        r.Fail("rewarItem", fmt::format("must hold {} prizes, one per chunk, found {}", kWheelPrizeCount, prizes.size()));
    ReadTheme(r, setup.theme);
    r.Int("speed", setup.speed, true);
    // Zero is refused here although it is the field's default, so a setup read from a file always
    // turns the wheel at least once per spin unit.
    if (r.Ok() && setup.speed < 1) r.Fail("speed", fmt::format("must be at least 1, found {}", setup.speed));
    r.Int("spinTurnCost", setup.spinTurnCost);
    if (r.Ok() && setup.spinTurnCost < 0)
        r.Fail("spinTurnCost", fmt::format("must not be negative, found {}", setup.spinTurnCost));
    r.Bool("freeTurn", setup.freeTurn);
    r.Bool("paidTurn", setup.paidTurn);
    ReadCurve(r, setup.spinCurve);
    r.Finish();
    // The readers of the single prizes report into this same fault, so one test covers them too.
    if (!fault.Ok()) {
        result.error = fault.message;
        return result;
    }
    setup.rewarItem = std::move(prizes);
    result.setup = std::move(setup);
    return result;
}

// The document is written back to text and parsed again, so a file passes the same checks as a
// text given directly. Errors name the file without its folders.
SpinWheelSetupResult LoadSpinWheelSetup(const std::filesystem::path& file,
                                        const std::function<bool(std::string_view)>& iconExists) {
    DataFault fault{file.filename().string()};
    auto doc = LoadDataFile(file, fault);
    if (!doc) return {std::nullopt, fault.message};
    return ParseSpinWheelSetup(doc->dump(), file.filename().string(), iconExists);
}

// Loads once. The defaults are stored as well after a failure, so neither the file nor the log
// message is tried again on later calls.
SpinWheelSetup& SpinWheelSetup::Instance(Engine& engine) {
    SetupHolder& holder = engine.runState.Get<SetupHolder>();
    if (holder.setup) return *holder.setup;
    SpinWheelSetup setup;
    const auto file = engine.ResolveAsset(kWheelSetupFile);
    if (!file) {
        engine.log.Warning(fmt::format("WHEEL: {} is missing; the wheel plays with the default setup (no prizes)",
                                       kWheelSetupFile));
    } else {
        // Only asks whether each icon's path resolves; the pictures themselves are loaded in
        // SetInstance.
        auto loaded = LoadSpinWheelSetup(*file, [&](std::string_view icon) { return engine.ResolveAsset(icon).has_value(); });
        if (loaded.setup)
            setup = std::move(*loaded.setup);
        else
            engine.log.Error("WHEEL: " + loaded.error + "; the wheel plays with the default setup (no prizes)");
    }
    return SetInstance(engine, std::move(setup));
}

// Icons are loaded before the setup is stored, so the shared instance is never seen without them.
// A reference from an earlier call then shows the new values, but pointers to its prizes or curve
// keys do not survive.
SpinWheelSetup& SpinWheelSetup::SetInstance(Engine& engine, SpinWheelSetup setup) {
    SetupHolder& holder = engine.runState.Get<SetupHolder>();
    LoadIcons(engine, setup);
    holder.setup = std::move(setup);
    return *holder.setup;
}

}  // namespace sundral
