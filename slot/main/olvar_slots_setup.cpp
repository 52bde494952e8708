// OlvarSlots: taking the machine's data, creation and first-frame set-up, the order of one
// frame, the operations callable by name, and the pictures and sounds the tables name.
#include <algorithm>
#include <cmath>

#include "core/audio.h"
#include "core/camera.h"
#include "core/device.h"
#include "core/engine.h"
#include "core/number_text.h"
#include "core/particles.h"
#include "core/resources.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
#include "profile/carriers.h"
#include "profile/user_data.h"
#include "profile/user_data_template.h"
#include "slot/main/olvar_slots.h"
#include "slot/shared/controls.h"
#include "slot/shared/displays.h"

namespace sundral {

namespace {

// Strips hold at least the three cells of the window and never more than this many cells, so a
// wild value of iconsPerReel can neither index outside a strip nor exhaust memory.
constexpr int kMaxStripLength = 1000;

}  // namespace

OlvarSlots::OlvarSlots() : profileTemplate(&UserDataTemplate()) {}
OlvarSlots::~OlvarSlots() = default;

// ---------------------------------------------------------------------------------------------
// The machine's data
// ---------------------------------------------------------------------------------------------

void OlvarSlots::Configure(const MachineConfig& config) {
    // The numbers and tables, whole.
    static_cast<SlotMachineData&>(*this) = config;
    static_cast<ReelMachineData&>(*this) = config;

    // The scene objects the file names.
    Scene& s = scene();
    buttonInfo = machine::FindButtons(engine(), s, config.buttonInfo);
    displayInfo = machine::FindDisplays(s, config.displayInfo);
    lineParentObjects_ = machine::FindLineDrawings(s, linesInfo.lineInfo);

    auto object = [&](const std::string& name) -> GameObject* {
        return name.empty() ? nullptr : s.FindIncludingInactive(name);
    };
    const sundral::BonusInfo& bonus = config.bonusInfo;
    bonusInfo = {};
    bonusInfo.bonusText = object(bonus.bonusText);
    bonusInfo.bonusBackground = object(bonus.bonusBackground);
    bonusInfo.bonusInfoParent = object(bonus.bonusInfoParent);
    if (GameObject* o = object(bonus.bonusAmountText)) bonusInfo.bonusAmountText = o->GetComponent<TextMesh>();
    if (GameObject* o = object(bonus.bonusCamera)) bonusInfo.bonusCamera = o->GetComponent<Camera>();
    for (const sundral::BonusItemInfo& item : bonus.bonusItemInfo)
        bonusInfo.bonusItemInfo.push_back({object(item.object.name), item.valueOpacity});
    bonusInfo.winningAmounts = bonus.winningAmounts;
    for (const std::string& name : bonus.fadeObjects)
        if (GameObject* o = object(name))
            if (auto* picture = o->GetComponent<SpriteRenderer>()) bonusInfo.fadeObjects.emplace_back(picture);
}

// ---------------------------------------------------------------------------------------------
// Creation and the first frame
// ---------------------------------------------------------------------------------------------

void OlvarSlots::Awake() {
    // 1. Fixed settings, whatever the scene holds.
    numOfReels = kReelCount;
    reelOffsetX = 0.11f;
    reelSpaceX = 0.25f;
    reelOffsetY = 0.5f;
    native_width = 480;
    native_height = 800;
    fadeValue = 1;
    winBetButtonLight = true;
    collectBonusButtonLight = true;
    linePositions = {};
    infoWordDefault = "Playing 20 lines.Good Luck!!!";
    infoWordWin = "Spin Pays:";
    score = std::make_unique<Score>(engine().runState);
    log().Info("awake");

    // 2. The profile of the run, made here when no scene made it before.
    EnsureUserData(engine(), transform().position(), transform().rotation());

    // 3. Found by its tag, as every scene finds it.
    if (GameObject* player = engine().FindWithTag("Player")) userData = player->GetComponent<UserData>();
    if (userData && userData->dataSaved) GetSavedData();

    // 4. Back from an external bonus game.
    if (userData && userData->inExternalBonusGame) {
        userData->inExternalBonusGame = false;
        userData->interstitialBonusCounter += 1;
        if (userData->interstitialBonusCounter > 0) {
            userData->interstitialBonusCounter = 0;
            InterstitialAds();
        }
    }

    // 5.
    if (scatterObject) scatterObject->SetActive(false);
    if (bonusInfo.bonusInfoParent) bonusInfo.bonusInfoParent->SetActive(false);
    if (coinShower) coinShower->settings.emissionEnabled = false;

    // 6. Every cell is drawn (nothing to carry over yet) and the reels start at rest.
    GenerateNewReels();
    for (int r = 0; r < int(reelInfo.size()); ++r) RepositionReel(r, reelInfo[r].targetPosition);

    // 7.
    GenerateLineInfo();

    // 8.
    iconsSet = true;
    fadeValue = 1;
    lineCount = int(linesInfo.lineInfo.size());

    // 9. A button's released look is the picture it shows in the scene.
    for (ButtonInfo& button : buttonInfo)
        if (button.sprite)
            if (auto* shown = button.sprite->GetComponent<SpriteRenderer>()) button.buttonUp = shown->sprite;

    // 10.
    UpdateText();
}

void OlvarSlots::Start() {
    // 1.
    log().Info("varable");
    log().Info("start");
    log().Info(std::string("userData.isDoubleWinScene ") + (userData && userData->isDoubleWinScene ? "True" : "False"));

    // 2.
    if (doubleWinIdicator)
        if (auto* picture = doubleWinIdicator->GetComponent<Renderer>()) {
            Color c = picture->material().color;
            c.a = 1;
            picture->material().color = c;
        }

    // 3. The profile's display groups, when its template left them unset.
    if (userData) {
        if (!userData->objCoinInfo) userData->objCoinInfo = engine().Find("CoinInfo");
        if (!userData->objExpInfo) userData->objExpInfo = engine().Find("ExpInfo");
        if (!userData->objLevelInfo) userData->objLevelInfo = engine().Find("LevelInfo");
    }

    // 4. Touches reach the machine as presses of the primary pointer.
    engine().input.simulateMouseWithTouches = true;

    // 5. (with the end of the hand-over, in one transaction)
    CreditHandOver();

    // 6.
    slotCamera = engine().Find("SlotCamera");
    engine().services.device->SetKeepScreenAwake(true);

    // 7. The size of one cell, for the highlight squares.
    if (!reelInfo.empty() && !reelInfo[0].slotOrder.empty()) {
        spriteSize = reelInfo[0].slotOrder[0].size.x;
        spriteSizeY = reelInfo[0].slotOrder[0].size.y;
    }

    // 8.
    background = engine().Find("Classic Background");

    // 9.
    MakeSquares();

    // 10. (and what a killed run left under way)
    RestoreBoosts();
    ResumeInterruptedFeatures();
    if (userData && userData->freeBonusActive) StartSequence(ShowCollectBonus());
    if (userData && userData->scatterSpinning) SetFreeSpinBack();

    // 11.
    if (infoWord)
        if (auto* line = infoWord->GetComponent<TextMesh>()) line->text = infoWordDefault;
    UpdateText();

    // 12.
    if (slotCamera)
        if (auto* camera = slotCamera->GetComponent<Camera>()) camera->aspect = kPortraitAspect;

    // 13.
    if (userData && userData->review && RateUs) RateUs->SetActive(true);
    // The sound and music switches of the settings panel, kept from an earlier run.
    KeepAudioSettings();
}

void OlvarSlots::testLog(std::string_view text) {
    log().Info(text);
    log().Info("currentBet " + FloatText(userData ? userData->currentBet : 0.0f));
    for (float amount : betAmounts) log().Info(FloatText(amount));
}

void OlvarSlots::OnMouseDown() { log().Info("MouseDown"); }

void OlvarSlots::OnMouseUp() { log().Info("Drag ended!"); }

// ---------------------------------------------------------------------------------------------
// One frame
// ---------------------------------------------------------------------------------------------

void OlvarSlots::Update(float deltaTime) {
    // 1. A new strip length rebuilds the reels. A spin's result is fixed when it starts, so
    //    a change during a spin waits for the spin to end.
    if (prevIconCount != iconsPerReel && !spinning) GenerateNewReels();
    // 2. A payline template asked for on the previous frame.
    if (generatingLine) GenerateNewLine();
    // 3. Pointer press and release.
    HandlePointer();
    // 4. Fade objects and bonus music.
    FadeBonusObjects(deltaTime);
    // 5. Reel motion.
    if (spinning) MoveReels(deltaTime);
    // 6. Coin shower.
    UpdateCoinShower();
    // 7. Winning-line blink.
    BlinkWinningLine(deltaTime);
    // 8. Free-spin driver.
    DriveFreeSpins();
    // 9. Rebound of the reels that have stopped.
    Rebound(deltaTime);
    // 10. Back key.
    HandleBackKey();
    // 11. The double-payout indicator shows exactly while the boost runs.
    if (doubleWinIdicator) {
        const bool on = userData && userData->doubleWinPayout;
        if (doubleWinIdicator->IsActiveSelf() != on) doubleWinIdicator->SetActive(on);
    }
    // 12. Spin music fade-out.
    FadeSpinMusic(deltaTime);
    // 13. Boost countdowns.
    CountDownBoosts(deltaTime);
}

// ---------------------------------------------------------------------------------------------
// Bets and strips
// ---------------------------------------------------------------------------------------------

int OlvarSlots::StripLength(int r) const {
    const long long length = (long long)iconsPerReel + (long long)r * iconsPerReelDifference;
    return int(std::clamp<long long>(length, kRowCount, kMaxStripLength));
}

int OlvarSlots::BetStep() const {
    if (!userData || betAmounts.empty()) return 0;
    const float bet = userData->currentBet;
    // A stored bet step outside the table (or not a number) plays at the nearest step.
    if (!std::isfinite(bet)) return 0;
    return int(std::clamp(std::trunc(bet), 0.0f, float(betAmounts.size() - 1)));
}

float OlvarSlots::BetPerLine() const { return betAmounts.empty() ? 0.0f : betAmounts[size_t(BetStep())]; }

// ---------------------------------------------------------------------------------------------
// Pictures and sounds named by the tables
// ---------------------------------------------------------------------------------------------

std::shared_ptr<Sprite> OlvarSlots::IconSprite(int id) {
    if (iconSprites_.size() != iconInfo.size()) {
        iconSprites_.assign(iconInfo.size(), nullptr);
        iconSpritePaths_.assign(iconInfo.size(), {});
    }
    // A symbol the table no longer has (carried over from a longer table) shows blank.
    if (id < 0 || id >= int(iconInfo.size())) return BlankIconSprite();
    const std::string& path = iconInfo[size_t(id)].sprite;
    if (!iconSprites_[size_t(id)] || iconSpritePaths_[size_t(id)] != path) {
        std::shared_ptr<Sprite> picture =
            path.empty() ? nullptr : engine().Module<Resources>().LoadSprite(path, iconPixelsPerUnit);
        // A missing picture (logged by the loader) shows blank.
        iconSprites_[size_t(id)] = picture ? picture : BlankIconSprite();
        iconSpritePaths_[size_t(id)] = path;
    }
    return iconSprites_[size_t(id)];
}

std::shared_ptr<Sprite> OlvarSlots::BlankIconSprite() {
    // as large as the symbols that were found, so the reels keep their geometry
    Vec2 pixels{iconPixelsPerUnit, iconPixelsPerUnit};
    for (const auto& known : iconSprites_)
        if (known && known->texture) {
            pixels = known->pixelSize();
            break;
        }
    if (!blankIcon_ || blankIcon_->rect.width != pixels.x || blankIcon_->rect.height != pixels.y ||
        blankIcon_->pixelsPerUnit != iconPixelsPerUnit) {
        blankIcon_ = Sprite::Create(nullptr, iconPixelsPerUnit);
        blankIcon_->rect = {0, 0, pixels.x, pixels.y};
    }
    return blankIcon_;
}

std::shared_ptr<AudioClip> OlvarSlots::SoundClip(size_t index) {
    if (index >= audioInfo.size() || audioInfo[index].audioClip.empty()) return nullptr;
    return engine().Module<Resources>().LoadAudioClip(audioInfo[index].audioClip);
}

// ---------------------------------------------------------------------------------------------
// Calls by name
// ---------------------------------------------------------------------------------------------

const CallTable* OlvarSlots::Calls() const {
    using M = OlvarSlots;
    static const CallTable table = CallTable::Of<M>(
        {
            {"UpdateText", &M::UpdateText},
            {"Double", &M::Double},
            {"LeaderBoard", &M::LeaderBoard},
            {"PayTable", &M::PayTable},
            {"CollectBonus", &M::CollectBonus},
            {"ShowCollectBonus", &M::ShowCollectBonus},
            {"Wheel", &M::Wheel},
            {"Memory", &M::Memory},
            {"Dice", &M::Dice},
            {"HorceRace", &M::HorceRace},
            {"DarkenButtons", &M::DarkenButtons},
            {"LightenButtons", &M::LightenButtons},
            {"ButtonsUp", &M::ButtonsUp},
            {"GenerateNewReels", &M::GenerateNewReels},
            {"MaxBet", &M::MaxBet},
            {"StorePreviousFaceIcons", &M::StorePreviousFaceIcons},
            {"PopulateFaceIcons", &M::PopulateFaceIcons},
            {"CalculatePayout", &M::CalculatePayout},
            {"ShowFiveOfKind", &M::ShowFiveOfKind},
            {"CallBonus", &M::CallBonus},
            {"SetNextBonus", &M::SetNextBonus},
            {"setDefaultButtonLeaderBoard", &M::setDefaultButtonLeaderBoard},
            {"BlinkWinBet", &M::BlinkWinBet},
            {"ChangeWiningLine", &M::ChangeWiningLine},
            {"IncWinningLineCount", &M::IncWinningLineCount},
            {"HideAllLines", &M::HideAllLines},
            {"AnimateLineIcons", &M::AnimateLineIcons},
            {"DarkIcons", &M::DarkIcons},
            {"LightIcons", &M::LightIcons},
            {"MakeSquares", &M::MakeSquares},
            {"HideSquares", &M::HideSquares},
            {"EngageScatters", &M::EngageScatters},
            {"BonusFade", &M::BonusFade},
            {"ExternalBonusFade", &M::ExternalBonusFade},
            {"CheckPicks", &M::CheckPicks},
            {"EndBonusGame", &M::EndBonusGame},
            {"CloseChest", &M::CloseChest},
            {"EndExternalBonusGame", &M::EndExternalBonusGame},
            {"HideUserData", &M::HideUserData},
            {"ShowUserData", &M::ShowUserData},
            {"IncreaseLines", &M::IncreaseLines},
            {"DecreaseLines", &M::DecreaseLines},
            {"SetVisuals", &M::SetVisuals},
            {"IncreaseBet", &M::IncreaseBet},
            {"DecreaseBet", &M::DecreaseBet},
            {"GenerateLineInfo", &M::GenerateLineInfo},
            {"GenerateNewLine", &M::GenerateNewLine},
            {"UpdateAmountOfReels", &M::UpdateAmountOfReels},
            {"UpdateIconsPerReel", &M::UpdateIconsPerReel},
            {"CreateLine", &M::CreateLine},
            {"RemovePreviousReels", &M::RemovePreviousReels},
            {"Boost", &M::Boost},
            {"rateuson", &M::rateuson},
            {"rateusoff", &M::rateusoff},
            {"watchnow", &M::watchnow},
            {"notnow", &M::notnow},
            {"dontofferagain", &M::dontofferagain},
            {"Doublepayout", &M::Doublepayout},
            {"Morebonus", &M::Morebonus},
            {"MoreScater", &M::MoreScater},
            {"CloseInternetPanel", &M::CloseInternetPanel},
            {"BonusSpinWin", &M::BonusSpinWin},
            {"quitboostpanel", &M::quitboostpanel},
            {"No", &M::No},
            {"Yes", &M::Yes},
            {"PrivacyPolicy", &M::PrivacyPolicy},
            {"GetCoin", &M::GetCoin},
            {"SaveData", &M::SaveData},
            {"GetSavedData", &M::GetSavedData},
            {"SetMoreBonus", &M::SetMoreBonus},
            {"SetBonusFrequency", &M::SetBonusFrequency},
            {"ReSetMoreBonus", &M::ReSetMoreBonus},
            {"SetMoreScatter", &M::SetMoreScatter},
            {"SetScatterFrequency", &M::SetScatterFrequency},
            {"ReSetMoreScatter", &M::ReSetMoreScatter},
            {"SetFreeSpinBack", &M::SetFreeSpinBack},
            {"ReSetFreeSpinBack", &M::ReSetFreeSpinBack},
            {"LevelChange", &M::LevelChange},
            {"VideoAds", &M::VideoAds},
            {"InterstitialAds", &M::InterstitialAds},
            {"ClosePayTable", &M::ClosePayTable},
            {"PaytableClose", &M::PaytableClose},
            {"PaytableOpen", &M::PaytableOpen},
            {"Spin", &M::SpinButton},
            {"Lobby", &M::Lobby},
            {"Settings", &M::Settings},
            {"SettingsClose", &M::SettingsClose},
            {"SettingsSound", &M::SettingsSound},
            {"SettingsMusic", &M::SettingsMusic},
            {"SettingsFullscreen", &M::SettingsFullscreen},
        },
        Behaviour::Calls());
    return &table;
}

}  // namespace sundral
