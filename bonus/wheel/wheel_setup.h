// The wheel of fortune's designer data: the sixteen prizes, the starting skin, the speed, the
// price of a paid turn, which turns the scene offers and the easing curve of a spin, read from
// assets/config/wheel.json ("FortuneWheelSetup"). One shared instance per run.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/enum_names.h"
#include "core/math.h"

namespace sundral {

class Engine;
struct Sprite;

enum class RewardType { Coin = 0, Diamond = 1, Time = 2, Magnet = 3, Shield = 4 };
enum class WheelTheme { Theme1 = 0, Theme2 = 1, Theme3 = 2, Theme4 = 3, Theme5 = 4 };
enum class TurnType { PaidOnly = 0, FreeOnly = 1, Both = 2 };

template <>
struct EnumNames<RewardType> {
    static constexpr std::pair<RewardType, std::string_view> entries[] = {
        {RewardType::Coin, "Coin"},     {RewardType::Diamond, "Diamond"}, {RewardType::Time, "Time"},
        {RewardType::Magnet, "Magnet"}, {RewardType::Shield, "Shield"},
    };
};
template <>
struct EnumNames<WheelTheme> {
    static constexpr std::pair<WheelTheme, std::string_view> entries[] = {
        {WheelTheme::Theme1, "Theme1"}, {WheelTheme::Theme2, "Theme2"}, {WheelTheme::Theme3, "Theme3"},
        {WheelTheme::Theme4, "Theme4"}, {WheelTheme::Theme5, "Theme5"},
    };
};
template <>
struct EnumNames<TurnType> {
    static constexpr std::pair<TurnType, std::string_view> entries[] = {
        {TurnType::PaidOnly, "PaidOnly"}, {TurnType::FreeOnly, "FreeOnly"}, {TurnType::Both, "Both"}};
};

// One prize, one chunk of the wheel.
struct RewardItem {
    // asset path of the prize icon shown on the chunk ("" for an empty slot)
    std::string icon;
    // the icon, loaded when the setup is made the run's instance
    std::shared_ptr<Sprite> rewardSprite;
    // shown on the chunk; paid when the prize is coins
    int rewardQuantity = 0;
    RewardType rewardType = RewardType::Coin;
};

// The spin's easing: keyframes of (elapsed fraction, fraction of the turn), joined by straight
// lines. A usable curve starts at elapsed 0, rises in elapsed and ends at (1, 1).
struct EaseCurve {
    std::vector<Vec2> keys{{0, 0}, {1, 1}};
    // The fraction of the turn at an elapsed fraction (clamped to the first and last keys).
    float Evaluate(float t) const;
};

inline constexpr size_t kWheelPrizeCount = 16;

struct SpinWheelSetup {
    std::vector<RewardItem> rewarItem = std::vector<RewardItem>(kWheelPrizeCount);
    WheelTheme theme = WheelTheme::Theme1;
    // full turns per spin unit
    int speed = 0;
    // price of a paid turn, in wheel coins
    int spinTurnCost = 300;
    bool freeTurn = false;
    bool paidTurn = false;
    EaseCurve spinCurve = DefaultSpinCurve();

    // a quick start that slows down over the last two thirds
    static EaseCurve DefaultSpinCurve();

    // The run's setup: loaded from kWheelSetupFile on first use; when the file is missing or
    // refused, the defaults above (logged), kept for the run.
    static SpinWheelSetup& Instance(Engine& engine);
    // Makes `setup` the run's instance (tests, tools); its icons are loaded here.
    static SpinWheelSetup& SetInstance(Engine& engine, SpinWheelSetup setup);
};

// the setup's asset path
inline constexpr std::string_view kWheelSetupFile = "config/wheel.json";

struct SpinWheelSetupResult {
    std::optional<SpinWheelSetup> setup;
    // "FILE:/pointer: what" when refused
    std::string error;
};

// Reads a setup text. `iconExists` answers whether an icon's asset path can be loaded; `fileName`
// names the file in the error.
SpinWheelSetupResult ParseSpinWheelSetup(std::string_view text, std::string_view fileName,
                                         const std::function<bool(std::string_view)>& iconExists);
SpinWheelSetupResult LoadSpinWheelSetup(const std::filesystem::path& file,
                                        const std::function<bool(std::string_view)>& iconExists);

}  // namespace sundral
