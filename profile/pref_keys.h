// Every preference-store key of the game, with its type, its first-run or missing value, who
// writes it and what it means. The store reads 0, 0.0 or "" for a key never written; booleans
// are ints (1 = true, anything else false); dates are the decimal text of a packed DateTime.
#pragma once

#include <array>
#include <string_view>

namespace sundral::prefkeys {

// ---- The profile (UserData) ------------------------------------------------------------------

// float (stored at the store's full width: every coin counts). The balance. 1000 when missing;
// written with every bet and every credit, each in the spin's transaction, and by SavePrefs.
inline constexpr std::string_view kCoins = "Coins";
// int. Player level from 1. First run 1; written on level-up; read at creation and by the
// lobby's locks.
inline constexpr std::string_view kLevel = "Level";
// float. Total experience points. First run 0; written by AddExperience (every call).
inline constexpr std::string_view kExperience = "Experience";
// float. Experience at which the current level began. First run 0; written on level-up.
inline constexpr std::string_view kLastLevelExperience = "LastLevelExperience";
// float. Experience needed for the next level. First run 1000; written on level-up.
inline constexpr std::string_view kExperienceToLevel = "ExperienceToLevel";
// int. Number of the coming launch (1 before the first). First run 1; written at every creation.
inline constexpr std::string_view kReviewCounter = "ReviewCounter";
// int. Rate-us launch counter. 0 when missing; written at every creation and when the player
// accepts the rate-us prompt (+10, so it never meets the repeat value again).
inline constexpr std::string_view kRateUsCounter = "rateUsCounter";
// int. Bonus-game rotation, 1 to 5. First run 5; written by SavePrefs.
inline constexpr std::string_view kBonusGame = "BonusGame";
// int. Returns from the double-up game since the last interstitial. First run 0; SavePrefs.
inline constexpr std::string_view kInterstitialCounter = "InterstitialCounter";
// float. Index of the selected bet step (a whole number). 0 when missing; SavePrefs.
inline constexpr std::string_view kCurrentBet = "CurrentBet";
// int. Bonus games ended since the last interstitial. 0 when missing; SavePrefs.
inline constexpr std::string_view kInterstitialBonusCounter = "interstitialBonusCounter";
// bool. The free bonus is ready to be collected. false when missing; SavePrefs.
inline constexpr std::string_view kFreeBonusActive = "FreeBonusActive";
// bool. The double-win payout boost is running. false when missing; SavePrefs.
inline constexpr std::string_view kDoubleWinPayout = "DoubleWinPayout";
// float. Seconds left of the double-win payout boost. 0 when missing; SavePrefs.
inline constexpr std::string_view kDoubleWinPayoutTimer = "DoubleWinPayoutTimer";
// bool. The more-bonus boost is running. false when missing; SavePrefs.
inline constexpr std::string_view kIsMoreBonus = "IsMoreBonus";
// int. The bonus symbol's frequency saved while the more-bonus boost runs. SavePrefs.
inline constexpr std::string_view kTempBonusFrequency = "TempBonusFrequency";
// float. Seconds left of the more-bonus boost. SavePrefs.
inline constexpr std::string_view kMoreBonusTimer = "MoreBonusTimer";
// bool. The more-scatter boost is running. SavePrefs.
inline constexpr std::string_view kIsMoreScatter = "IsMoreScatter";
// int. The scatter symbol's frequency saved while the more-scatter boost runs. SavePrefs.
inline constexpr std::string_view kTempScatterFrequency = "TempScatterFrequency";
// float. Seconds left of the more-scatter boost. SavePrefs.
inline constexpr std::string_view kMoreScatterTimer = "MoreScatterTimer";
// string. When the free bonus was last collected: a packed local DateTime as decimal text
// (negative). Missing or unreadable: the current time is stored on first read (GetTimePrefs);
// written by setLastFreeBonus.
inline constexpr std::string_view kLastFreeBonus = "LastFreeBonus";

// ---- The player's settings (the slot machine's settings panel) -----------------------------

// bool. Sound effects on. true when missing; written by the settings panel's switch.
inline constexpr std::string_view kSettingsSound = "SettingsSound";
// bool. Music on. true when missing; written by the settings panel's switch.
inline constexpr std::string_view kSettingsMusic = "SettingsMusic";
// bool. Full screen at the next start (and at once where the window can change). false when
// missing; written by the settings panel's switch, read by the program at start.
inline constexpr std::string_view kSettingsFullscreen = "SettingsFullscreen";

// ---- Play under way: keys of our own, so a run killed at any moment resumes where it stood ----

// string. The spin accepted but not yet settled: its outcome, fixed when it was accepted
// (profile/spin_record.h). Written with the bet taken; removed when the win is credited. A launch
// that finds it settles it.
inline constexpr std::string_view kSpinInFlight = "SpinInFlight";
// int. Spins accepted in this profile's life, the journal's spin number. 0 when missing.
inline constexpr std::string_view kSpinCount = "SpinCount";
// int. Free spins left of the running series. 0 when missing.
inline constexpr std::string_view kScattersLeft = "ScattersLeft";
// int. Free spins the cascade machine owes: won by its settled spins, not yet taken (a free
// spin is taken off in its acceptance). 0 when missing; a value that is not a whole number from
// 0 to 1000000 is logged, set aside and read as 0. Played when the machine's scene starts.
inline constexpr std::string_view kCascadeFreeSpins = "CascadeFreeSpins";
// float. Coins won so far in the running series, credited when it ends. 0 when missing.
inline constexpr std::string_view kTotalFreeCoins = "TotalFreeCoins";
// float. The level-up reward not yet paid. 0 when missing.
inline constexpr std::string_view kLevelRewardOwed = "LevelRewardOwed";
// int. Bonus symbols of a spin settled at launch whose bonus game has not begun. 0 when missing.
inline constexpr std::string_view kBonusOwed = "BonusOwed";
// string. The pick bonus in progress: picks left, prizes, chests opened, coins found
// (profile/spin_record.h). Removed when its prize is credited.
inline constexpr std::string_view kPickBonus = "PickBonus";
// string. The hand-over to an external game: its flag and the carriers' amounts, so that a
// result the game left is credited after a kill. Removed with the credit.
inline constexpr std::string_view kHandOver = "HandOver";

// ---- Consent (ads/) ------------------------------------------------------------------------

// bool. Ad personalisation consent, written and read by the consent panel.
inline constexpr std::string_view kAgreeBool = "AgreeBool";
// int. The consent screen was answered (always written as 1); read at start-up.
inline constexpr std::string_view kResultGdpr = "result_gdpr";
// int. The consent screen's answer, 1 = yes, 0 = no.
inline constexpr std::string_view kResultGdprSdk = "result_gdpr_sdk";

// ---- Ads manager (ads/) --------------------------------------------------------------------

// int. Ad source per placement; 0 when missing, replaced at once by 1, 1, 2, 2.
inline constexpr std::string_view kBannerSource = "BannerSource";
inline constexpr std::string_view kInterstitialSource = "InterstitialSource";
inline constexpr std::string_view kVideoSource = "VideoSource";
inline constexpr std::string_view kVideoSource2 = "VideoSource2";
// string. Ad identifiers given by the settings server, written after each settings response;
// read when "KeyFromServer" exists. "" when missing.
inline constexpr std::string_view kKeyFromServer = "KeyFromServer";
inline constexpr std::string_view kPelmoAppId = "PelmoAppId";
inline constexpr std::string_view kPelmoBanner = "PelmoBanner";
inline constexpr std::string_view kPelmoInterstitial = "PelmoInterstitial";

// ---- Leaderboard (leaderboard/) ------------------------------------------------------------

// string. The player's leaderboard name. "" when missing.
inline constexpr std::string_view kPlayerName = "playerName";

// ---- Wheel of fortune (wheel/) -------------------------------------------------------------

// int. The wheel's own coin balance; 3000 when missing; written only when the app is paused.
inline constexpr std::string_view kWheelCoinsCount = "COINS_COUNT";
// string. General date-time text (en-US "G") from which the 30-minute wait for the next free
// turn is counted; the current time when missing; written only on pause during the countdown.
inline constexpr std::string_view kWheelTimerKey = "TIMER_KEY";

// ---- Features of our own (docs/extras.md): never read by the game's rules -------------------

// int. Autoplay's spins: 10, 25, 50, 100 or 250; 0 plays until stopped. 25 when missing or any
// other value; written when the player starts autoplay from its panel.
inline constexpr std::string_view kAutoplaySpins = "AutoplaySpins";
// int. Autoplay stops once one spin wins at least this many coins: 0 (never), 100, 500, 1000,
// 5000, 10000, 50000, 100000 or 1000000. 0 when missing or any other value; written with the spins.
inline constexpr std::string_view kAutoplayWinLimit = "AutoplayWinLimit";
// int. Autoplay stops before a spin that would leave fewer coins: 0 (off), 100, 500, 1000, 5000,
// 10000, 50000 or 100000. 0 when missing or any other value; written with the spins.
inline constexpr std::string_view kAutoplayBalanceLimit = "AutoplayBalanceLimit";
// bool. Autoplay stops when free spins or a bonus game start (on Gemfall, free spins: it has no bonus
// game). true when missing; written with the spins. The choices are one set for both machines.
inline constexpr std::string_view kAutoplayStopOnFeature = "AutoplayStopOnFeature";
// bool. Turbo: the reels travel faster. false when missing; written by its switch in the settings panel.
inline constexpr std::string_view kTurbo = "Turbo";
// bool. Quick stop: Spin or Space while the reels travel stops them at once. false when missing;
// written by its switch in the settings panel.
inline constexpr std::string_view kQuickStop = "QuickStop";
// int. The volume of the sound effects and of the music, whole percent 0..100 (what is heard is
// each player's own volume times it; the settings panel's switches are their mutes). 100 when
// missing, the nearest end when outside; written when the player lets go of its slider.
inline constexpr std::string_view kEffectsVolume = "EffectsVolume";
inline constexpr std::string_view kMusicVolume = "MusicVolume";
// bool. Reduced motion: nothing drawn flashes more than three times a second, fewer particles
// (core/reduced_motion.h). false when missing; written by its switch in the settings panel.
// `sundral --reduced-motion` turns it on for one run without writing it.
inline constexpr std::string_view kReducedMotion = "ReducedMotion";
// string. The player's lifetime play statistics (profile/play_statistics.h): "v=1 spins=12 ..."
// of 64-bit decimal counts, coins in plain decimals with at most three fraction digits. Zero
// counts when missing; an unreadable record is logged and set aside. Written whenever a count
// changes, inside the transaction of the spin or credit that changed it; reset by the panel.
inline constexpr std::string_view kPlayStatistics = "PlayStatistics";

// ---- The whole table, for tools and checks ---------------------------------------------------

enum class PrefType { Int, Float, String, Bool };

struct PrefKey {
    std::string_view key;
    PrefType type;
};

inline constexpr std::array kAllPrefKeys{
    PrefKey{kCoins, PrefType::Float},
    PrefKey{kLevel, PrefType::Int},
    PrefKey{kExperience, PrefType::Float},
    PrefKey{kLastLevelExperience, PrefType::Float},
    PrefKey{kExperienceToLevel, PrefType::Float},
    PrefKey{kReviewCounter, PrefType::Int},
    PrefKey{kRateUsCounter, PrefType::Int},
    PrefKey{kBonusGame, PrefType::Int},
    PrefKey{kInterstitialCounter, PrefType::Int},
    PrefKey{kCurrentBet, PrefType::Float},
    PrefKey{kInterstitialBonusCounter, PrefType::Int},
    PrefKey{kFreeBonusActive, PrefType::Bool},
    PrefKey{kDoubleWinPayout, PrefType::Bool},
    PrefKey{kDoubleWinPayoutTimer, PrefType::Float},
    PrefKey{kIsMoreBonus, PrefType::Bool},
    PrefKey{kTempBonusFrequency, PrefType::Int},
    PrefKey{kMoreBonusTimer, PrefType::Float},
    PrefKey{kIsMoreScatter, PrefType::Bool},
    PrefKey{kTempScatterFrequency, PrefType::Int},
    PrefKey{kMoreScatterTimer, PrefType::Float},
    PrefKey{kLastFreeBonus, PrefType::String},
    PrefKey{kSettingsSound, PrefType::Bool},
    PrefKey{kSettingsMusic, PrefType::Bool},
    PrefKey{kSettingsFullscreen, PrefType::Bool},
    PrefKey{kSpinInFlight, PrefType::String},
    PrefKey{kSpinCount, PrefType::Int},
    PrefKey{kScattersLeft, PrefType::Int},
    PrefKey{kCascadeFreeSpins, PrefType::Int},
    PrefKey{kTotalFreeCoins, PrefType::Float},
    PrefKey{kLevelRewardOwed, PrefType::Float},
    PrefKey{kBonusOwed, PrefType::Int},
    PrefKey{kPickBonus, PrefType::String},
    PrefKey{kHandOver, PrefType::String},
    PrefKey{kAgreeBool, PrefType::Bool},
    PrefKey{kResultGdpr, PrefType::Int},
    PrefKey{kResultGdprSdk, PrefType::Int},
    PrefKey{kBannerSource, PrefType::Int},
    PrefKey{kInterstitialSource, PrefType::Int},
    PrefKey{kVideoSource, PrefType::Int},
    PrefKey{kVideoSource2, PrefType::Int},
    PrefKey{kKeyFromServer, PrefType::String},
    PrefKey{kPelmoAppId, PrefType::String},
    PrefKey{kPelmoBanner, PrefType::String},
    PrefKey{kPelmoInterstitial, PrefType::String},
    PrefKey{kPlayerName, PrefType::String},
    PrefKey{kWheelCoinsCount, PrefType::Int},
    PrefKey{kWheelTimerKey, PrefType::String},
    PrefKey{kAutoplaySpins, PrefType::Int},
    PrefKey{kAutoplayWinLimit, PrefType::Int},
    PrefKey{kAutoplayBalanceLimit, PrefType::Int},
    PrefKey{kAutoplayStopOnFeature, PrefType::Bool},
    PrefKey{kTurbo, PrefType::Bool},
    PrefKey{kQuickStop, PrefType::Bool},
    PrefKey{kEffectsVolume, PrefType::Int},
    PrefKey{kMusicVolume, PrefType::Int},
    PrefKey{kReducedMotion, PrefType::Bool},
    PrefKey{kPlayStatistics, PrefType::String},
};

// ---- The desktop program's own keys ----------------------------------------------------------

// int. The window's place and size (window mode) when the game last ended; written at the end
// of a windowed run, read when the next one opens its window. Missing: the largest portrait
// window that fits the screen.
inline constexpr std::string_view kWindowX = "WindowX";
inline constexpr std::string_view kWindowY = "WindowY";
inline constexpr std::string_view kWindowWidth = "WindowWidth";
inline constexpr std::string_view kWindowHeight = "WindowHeight";

}  // namespace sundral::prefkeys
