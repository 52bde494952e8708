// DropSlots: taking the machine's data, the scene start, the order of one frame, the symbol draw,
// the sounds and pictures the tables name, and the operations callable by name.
#include "slot/cascade/drop_slots.h"

#include <cmath>
#include <string>

#include "core/audio.h"
#include "core/camera.h"
#include "core/engine.h"
#include "core/particles.h"
#include "core/resources.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
#include "profile/user_data.h"
#include "slot/shared/controls.h"
#include "slot/shared/displays.h"

namespace sundral {

DropSlots::DropSlots() : numberBoxes_(std::nullopt) {}
DropSlots::~DropSlots() = default;

// ---------------------------------------------------------------------------------------------
// The machine's data
// ---------------------------------------------------------------------------------------------

void DropSlots::Configure(const CascadeConfig& config) {
    static_cast<SlotMachineData&>(*this) = config;
    elbowPositions = config.elbowPositions;
    Scene& s = scene();
    buttonInfo = machine::FindButtons(engine(), s, config.buttonInfo);
    displayInfo = machine::FindDisplays(s, config.displayInfo);
    lineParentObjects_ = machine::FindLineDrawings(s, linesInfo.lineInfo);
}

// ---------------------------------------------------------------------------------------------
// The scene start and the frame
// ---------------------------------------------------------------------------------------------

void DropSlots::Awake() {
    // 1.
    generatingSymbols = true;
    if (GameObject* player = engine().FindWithTag("Player")) userData = player->GetComponent<UserData>();
    // A spin of this machine still in flight lost the scene before its end (the lobby was
    // entered while it dropped): it is paid now, its free spins owed, as a launch would.
    if (userData && userData->SpinInFlight() && userData->SpinInFlight()->cascade) userData->SettleSpinLeftBehind();

    // 2. A first board of drawn symbols; nothing is evaluated for it.
    drawTable_ = DrawTable::FromIcons(iconInfo);
    faceIcons = {};
    reelInfo.assign(kReelCount, ReelInfo{});
    for (ReelInfo& column : reelInfo) {
        column.slotOrder.assign(kRowCount, SlotInfo{});
        for (SlotInfo& cell : column.slotOrder) cell.ID = GenerateNewID();
    }

    // 3.
    PlaySound(CascadeSound::Release);
    if (scatterObject) scatterObject->SetActive(false);
    if (coinShower) coinShower->settings.emissionEnabled = false;

    // 4.
    StartSequence(GenerateNewColumns());
    GenerateLineInfo();
    lineCount = int(linesInfo.lineInfo.size());
    PopulateFaceIcons(false);
    UpdateText();
}

void DropSlots::Start() {
    // Touches reach the machine as presses of the primary pointer.
    engine().input.simulateMouseWithTouches = true;
    if (Paytable) Paytable->SetActive(false);
    // Free spins owed from before (a kill, or the lobby left while they were pending) are played
    // as pending ones are, once the first board has landed; until then the controls are dark.
    if (FreeSpinsLeft() > 0) {
        log().Info("CASCADE: " + std::to_string(FreeSpinsLeft()) + " free spins are owed; they are played now");
        DarkenButtons();
    }
}

void DropSlots::Update(float deltaTime) {
    // 1. Pointer input (and the keys).
    HandlePointer();
    HandleBackKey();
    // 2. Winning effects.
    ShowWinningEffects(deltaTime);
    // 3. Free spins.
    DriveFreeSpins();
    // 4. Landing check.
    if (spinning) CheckLanding();
}

// ---------------------------------------------------------------------------------------------
// The draw, the bet, sounds and pictures
// ---------------------------------------------------------------------------------------------

int DropSlots::GenerateNewID() {
    if (!nextSymbols.empty()) {
        const int scripted = nextSymbols.front();
        nextSymbols.pop_front();
        return scripted;
    }
    // The table may have changed since it was built (a test, a file taken again).
    if (drawTable_.SymbolCount() != int(iconInfo.size())) drawTable_ = DrawTable::FromIcons(iconInfo);
    return drawTable_.Draw(random());
}

float DropSlots::BetPerLine() const {
    if (betAmounts.empty()) return 0;
    return betAmounts[size_t(std::clamp(currentBet, 0, int(betAmounts.size()) - 1))];
}

void DropSlots::AddCoins(float amount, bool increment) {
    // a step of the spin in flight is paid on its record; anything else is a plain credit
    if (userData && userData->SpinInFlight())
        userData->PaySpinPart(amount, increment, currentBet);
    else if (userData)
        userData->AddCoins(amount, increment, currentBet);
    totalPayout += amount;
    coinsWon += amount;
}

void DropSlots::AddExperience(float amount) {
    if (userData) userData->AddExperience(amount);
}

std::shared_ptr<AudioClip> DropSlots::SoundClip(CascadeSound sound) {
    const size_t index = size_t(sound);
    if (index >= audioInfo.size() || audioInfo[index].audioClip.empty()) return nullptr;
    return engine().Module<Resources>().LoadAudioClip(audioInfo[index].audioClip);
}

void DropSlots::PlaySound(CascadeSound sound) {
    auto* own = gameObject().GetComponent<AudioSource>();
    if (!own) return;
    if (auto clip = SoundClip(sound)) own->PlayOneShot(clip, audioInfo[size_t(sound)].audioVolume);
}

std::shared_ptr<Sprite> DropSlots::IconSprite(int id) {
    if (iconSprites_.size() != iconInfo.size()) iconSprites_.assign(iconInfo.size(), nullptr);
    if (id < 0 || id >= int(iconInfo.size())) return nullptr;
    auto& sprite = iconSprites_[size_t(id)];
    if (!sprite) {
        // The cell's object stands at the picture's lower left corner, as the drop's positions
        // and the explosion's offset expect.
        const std::string& path = iconInfo[size_t(id)].sprite;
        if (auto texture = path.empty() ? nullptr : engine().Module<Resources>().LoadTexture(path))
            sprite = Sprite::Create(texture, iconPixelsPerUnit, {0, 0});
    }
    return sprite;
}

// ---------------------------------------------------------------------------------------------
// Calls by name
// ---------------------------------------------------------------------------------------------

const CallTable* DropSlots::Calls() const {
    using M = DropSlots;
    static const CallTable table = CallTable::Of<M>(
        {
            {"Spin", &M::SpinButton},
            {"GenerateNewColumns", &M::GenerateNewColumns},
            {"CalculatePayout", &M::CalculatePayout},
            {"CheckForWinningSymbols", &M::CheckForWinningSymbols},
            {"EndSpin", &M::EndSpin},
            {"EngageScatters", &M::EngageScatters},
            {"DisableAllVisuals", &M::DisableAllVisuals},
            {"IncreaseLines", &M::IncreaseLines},
            {"DecreaseLines", &M::DecreaseLines},
            {"IncreaseBet", &M::IncreaseBet},
            {"DecreaseBet", &M::DecreaseBet},
            {"MaxBet", &M::MaxBet},
            {"PayTable", &M::PayTable},
            {"PaytableClose", &M::PaytableClose},
            {"Lobby", &M::Lobby},
            {"SetVisuals", &M::SetVisuals},
            {"UpdateText", &M::UpdateText},
            {"DarkenButtons", &M::DarkenButtons},
            {"LightenButtons", &M::LightenButtons},
            {"GenerateLineInfo", &M::GenerateLineInfo},
            {"GenerateNewLine", &M::GenerateNewLine},
        },
        Behaviour::Calls());
    return &table;
}

}  // namespace sundral
