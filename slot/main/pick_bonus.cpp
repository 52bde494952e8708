// OlvarSlots' pick-a-chest bonus: the bonus-spin offer, the opening through the bonus camera,
// the shuffled prizes, opening chests by pressing them, the reveal and credit at the end, the
// fading of the slot view and the bonus music, and the chests' values in the GUI pass.
#include "slot/main/olvar_slots.h"

#include <algorithm>
#include <string>
#include <optional>
#include <utility>

#include "core/animation.h"
#include "core/audio.h"
#include "core/camera.h"
#include "core/engine.h"
#include "core/gui.h"
#include "core/number_text.h"
#include "core/particles.h"
#include "core/physics3d.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
#include "core/prefs.h"
#include "profile/spin_record.h"
#include "profile/user_data.h"

namespace sundral {

namespace {

// Picks granted by the bonus-spin offer.
constexpr int kOfferPicks = 3;
// The reach of a press into the chests, world units.
constexpr float kPressReach = 100;

constexpr float kAnnounceSeconds = 3.1f;
constexpr float kOpenSeconds = 0.5f;
constexpr float kLastPickSeconds = 1;
constexpr float kRevealSeconds = 2;
constexpr float kCloseSeconds = 0.3f;
// a chest left shut, under its value at the reveal
constexpr Color kMissedChestTint{0.42f, 0.42f, 0.5f, 1};
// the values' size at the 480-pixel reference width, and their colours: a prize won in gold
constexpr float kValueFontSize = 30;
constexpr Color kWonValue{1.0f, 0.86f, 0.35f, 1};
constexpr Color kMissedValue{0.93f, 0.93f, 1.0f, 1};

// The chest's own parts, any of which a scene may lack.
struct ChestParts {
    GameObject* object = nullptr;
    SpriteRenderer* picture = nullptr;
    Collider* collider = nullptr;
    machine::BonusObjectValue* value = nullptr;
};

ChestParts PartsOf(GameObject* object) {
    ChestParts parts;
    parts.object = object;
    if (!object) return parts;
    parts.picture = object->GetComponent<SpriteRenderer>();
    parts.collider = object->GetComponent<Collider>();
    parts.value = object->GetComponent<machine::BonusObjectValue>();
    return parts;
}

void Switch(Component* component, bool enabled) {
    if (component) component->SetEnabled(enabled);
}

// Moves `value` towards `target` by at most `step`.
float Towards(float value, float target, float step) {
    if (value < target) return std::min(value + step, target);
    return std::max(value - step, target);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The bonus-spin offer
// ---------------------------------------------------------------------------------------------

void OlvarSlots::BonusSpinWin() {
    tempBonusState = kOfferPicks;
    CallBonus();
    if (BonusSpinPanel) BonusSpinPanel->SetActive(false);
    if (userData) userData->counterBonus = 0;
    LightenButtons();
}

// ---------------------------------------------------------------------------------------------
// Opening the game
// ---------------------------------------------------------------------------------------------

// The announcement of any bonus game, here or in a scene of its own: the machine's own sound
// stopped, the announcement sound, the bonus word placed and its clip "ShowBonusWord".
void OlvarSlots::AnnounceBonusGame() {
    if (auto* own = gameObject().GetComponent<AudioSource>(); own && own->isPlaying()) own->Stop();
    if (audioInfo.size() > SoundSlot(MachineSound::BonusAnnounced) && specialAudio)
        if (auto clip = SoundClip(SoundSlot(MachineSound::BonusAnnounced))) specialAudio->PlayOneShot(clip);
    if (bonusInfo.bonusText) {
        // Scatters on the same spin show their banner over the window: the word then stands
        // above the window, so the two never overlap.
        if (reelInfo.size() == size_t(kReelCount) && !reelInfo[2].slotOrder.empty() && reelInfo[2].slotOrder.back().sprite) {
            const Vec3 top = reelInfo[2].slotOrder.back().sprite->transform.position();
            const bool banner = bigFreeSpins && bigFreeSpins->IsActiveSelf();
            Vec3 p = bonusInfo.bonusText->transform.position();
            p.x = top.x;
            p.y = banner ? top.y + reelInfo[2].slotOrder.back().size.y * 1.25f : top.y - reelInfo[2].slotOrder.back().size.y;
            bonusInfo.bonusText->transform.SetPosition(p);
        }
        if (auto* clips = bonusInfo.bonusText->GetComponent<Animation>()) clips->Play("ShowBonusWord");
    }
}

Sequence OlvarSlots::BonusFade() {
    if (!userData) co_return;
    // 1. The announcement.
    userData->inBonusGame = true;
    if (scatterObject && scatterObject->IsActiveSelf()) scatterObject->SetActive(false);
    // A scene with fewer chests than picks would never let the game end: the picks are those
    // the chests can take.
    const size_t offered = std::min(bonusInfo.bonusItemInfo.size(), bonusInfo.winningAmounts.size());
    picks = std::clamp(picks, 0, int(offered));
    if (bonusInfo.bonusAmountText) bonusInfo.bonusAmountText->text = std::to_string(picks);
    if (bonusInfo.bonusInfoParent) bonusInfo.bonusInfoParent->SetActive(true);
    // a game taken up again keeps the prizes it had laid out
    const std::optional<PickBonusRecord> resumed = std::exchange(resumePick_, std::nullopt);
    if (!resumed || resumed->prizes.empty()) RandomArrangement(bonusInfo.winningAmounts);
    bonusWinnings = resumed ? resumed->won : 0.0;
    // the game is stored from its announcement on (with the end of the spin that won it)
    StorePickBonus();
    AnnounceBonusGame();
    co_await sundral::Wait(kAnnounceSeconds);

    // 2. The slot view goes, the chests come.
    tempBonusState = 0;
    displayWinningEffects = false;
    displayWinningLine = false;
    if (coinShower) coinShower->settings.emissionEnabled = false;
    for (auto& drawing : lineParentObjects_)
        if (drawing) drawing->SetActive(false);
    fadeValue = 0;
    userData->fluxCoins = userData->coins;
    for (ReelInfo& reel : reelInfo)
        if (reel.reel) reel.reel->SetActive(false);
    if (audioInfo.size() > SoundSlot(MachineSound::BonusStarts) && specialAudio)
        if (auto clip = SoundClip(SoundSlot(MachineSound::BonusStarts))) specialAudio->PlayOneShot(clip);
    if (GameObject* back = bonusInfo.bonusBackground.Get()) {
        if (auto* clips = back->GetComponent<Animation>()) clips->Play("BonusStart");
        if (audioInfo.size() > SoundSlot(MachineSound::PickBonusLoop))
            if (auto* music = back->GetComponent<AudioSource>()) {
                music->clip = SoundClip(SoundSlot(MachineSound::PickBonusLoop));
                music->loop = true;
                if (music->clip) music->Play();
            }
    }
    const float betPerLine = BetPerLine();
    for (size_t i = 0; i < bonusInfo.bonusItemInfo.size(); ++i) {
        ChestParts chest = PartsOf(bonusInfo.bonusItemInfo[i].object.Get());
        // a chest without a prize in the table is not offered
        const bool hasPrize = i < bonusInfo.winningAmounts.size();
        Switch(chest.picture, hasPrize);
        Switch(chest.collider, hasPrize);
        if (!chest.value) continue;
        chest.value->Value = hasPrize ? bonusInfo.winningAmounts[i] * betPerLine : 0.0f;
        chest.value->displayValue = false;
        if (resumed && i < resumed->prizes.size()) chest.value->Value = float(resumed->prizes[i]);
    }
    // the chests a killed game had opened are open again, their prizes already counted
    if (resumed)
        for (int i : resumed->opened) {
            if (size_t(i) >= bonusInfo.bonusItemInfo.size()) continue;
            ChestParts chest = PartsOf(bonusInfo.bonusItemInfo[size_t(i)].object.Get());
            if (chest.value) chest.value->displayValue = true;
            if (chest.picture) {
                closedChest = chest.picture->sprite;
                chest.picture->sprite = openChest;
            }
            Switch(chest.collider, false);
        }
    StorePickBonus();
    co_await sundral::Wait(kOpenSeconds);

    // 3. Only the bonus camera's view is left. The slot view fades out over a second (see
    //    FadeBonusObjects) with the chests showing through it; it is switched off once it has
    //    gone, and only then do the chests take presses.
    co_await sundral::Until([this] {
        const Camera* camera = slotCamera ? slotCamera->GetComponent<Camera>() : nullptr;
        return !camera || !(camera->alpha > 0);
    });
    if (slotCamera)
        if (auto* camera = slotCamera->GetComponent<Camera>()) camera->SetEnabled(false);
    // with no chest to open the game ends at once
    if (picks <= 0) StartSequence(CheckPicks());
}

void OlvarSlots::RandomArrangement(std::vector<float>& values) {
    // Each entry swaps with one below it: no entry keeps its place (a random cyclic order).
    for (int n = int(values.size()) - 1; n >= 1; --n) {
        const int k = random().Range(0, n);
        std::swap(values[size_t(n)], values[size_t(k)]);
    }
}

// ---------------------------------------------------------------------------------------------
// Picking
// ---------------------------------------------------------------------------------------------

void OlvarSlots::ClickBonus(Vec2 position) {
    if (picks <= 0 || !bonusInfo.bonusCamera) return;
    // the chests are not seen until the slot view has faded out: a press then would be blind
    if (const Camera* view = slotCamera ? slotCamera->GetComponent<Camera>() : nullptr; view && view->IsEnabled()) return;
    const Ray ray = bonusInfo.bonusCamera->ScreenPointToRay(position);
    const auto hit = Physics::Raycast(engine(), ray, kPressReach);
    if (!hit || !hit->gameObject || !hit->gameObject->CompareTag("Item")) return;
    ChestParts chest = PartsOf(hit->gameObject.Get());
    if (!chest.value) return;

    if (audioInfo.size() > SoundSlot(MachineSound::ChestOpened) && !audioInfo[SoundSlot(MachineSound::ChestOpened)].audioClip.empty())
        if (auto* sound = bonusInfo.bonusCamera->gameObject().GetComponent<AudioSource>()) {
            sound->volume = audioInfo[SoundSlot(MachineSound::ChestOpened)].audioVolume;
            if (auto clip = SoundClip(SoundSlot(MachineSound::ChestOpened))) sound->PlayOneShot(clip);
        }

    bonusWinnings += chest.value->Value;
    chest.value->displayValue = true;
    if (chest.picture) {
        closedChest = chest.picture->sprite;
        chest.picture->sprite = openChest;
    }
    // an opened chest takes no more presses
    Switch(chest.collider, false);

    picks -= 1;
    if (bonusInfo.bonusAmountText) bonusInfo.bonusAmountText->text = std::to_string(picks);
    StorePickBonus();
    StartSequence(CheckPicks());
}

Sequence OlvarSlots::CheckPicks() {
    if (picks != 0) co_return;
    co_await sundral::Wait(kLastPickSeconds);
    StartSequence(EndBonusGame());
}

// ---------------------------------------------------------------------------------------------
// The end: reveal, credit, back to the reels
// ---------------------------------------------------------------------------------------------

Sequence OlvarSlots::EndBonusGame() {
    // 1. Every chest's value shows, opened or not.
    picks = 0;
    if (bonusInfo.bonusInfoParent) bonusInfo.bonusInfoParent->SetActive(false);
    for (const machine::BonusItemInfo& item : bonusInfo.bonusItemInfo) {
        ChestParts chest = PartsOf(item.object.Get());
        // The chests stay in sight under their values, the ones left shut dimmed, so the player
        // tells what was picked from what was missed.
        if (chest.picture && chest.picture->sprite != openChest) chest.picture->color = kMissedChestTint;
        Switch(chest.collider, false);
        if (chest.value) chest.value->displayValue = true;
    }
    co_await sundral::Wait(kRevealSeconds);

    // 2.
    for (machine::BonusItemInfo& item : bonusInfo.bonusItemInfo) {
        item.valueOpacity = 0;
        if (auto* value = item.object ? item.object->GetComponent<machine::BonusObjectValue>() : nullptr) value->displayValue = false;
    }
    if (bonusInfo.bonusBackground)
        if (auto* clips = bonusInfo.bonusBackground->GetComponent<Animation>(); clips && clips->HasClip("BonusEnd"))
            clips->Play("BonusEnd");
    if (audioInfo.size() > SoundSlot(MachineSound::PickBonusEnds) && !audioInfo[SoundSlot(MachineSound::PickBonusEnds)].audioClip.empty() && specialAudio)
        if (auto* sound = specialAudio->gameObject().GetComponent<AudioSource>()) {
            sound->volume = audioInfo[SoundSlot(MachineSound::PickBonusEnds)].audioVolume;
            if (auto clip = SoundClip(SoundSlot(MachineSound::PickBonusEnds))) sound->PlayOneShot(clip);
        }
    co_await sundral::Wait(kCloseSeconds);

    // 3. The reels again, and the prize.
    if (userData) userData->inBonusGame = false;
    HideSquares();
    LightIcons();
    // a bonus win is not offered for doubling
    if (userData) userData->winDoubleBet = false;
    if (slotCamera)
        if (auto* camera = slotCamera->GetComponent<Camera>()) camera->SetEnabled(true);
    fadeValue = 1;
    if (userData) {
        // the prize and the end of the game, together
        PrefsTransaction paid(userData->Store(), true);
        AddCoins(bonusWinnings, true);
        userData->pickBonus.clear();
        userData->StoreChanges();
        userData->Credited(CreditKind::PickBonus, bonusWinnings);
    }
    displayWinningEffects = true;
    bonusWinnings = 0;
    UpdateText();
    if (bonusInfo.bonusBackground)
        if (auto* music = bonusInfo.bonusBackground->GetComponent<AudioSource>(); music && music->isPlaying()) music->Stop();
    for (ReelInfo& reel : reelInfo)
        if (reel.reel) reel.reel->SetActive(true);
    CloseChest();
    if (userData) {
        userData->interstitialBonusCounter += 1;
        if (userData->interstitialBonusCounter > 0) {
            userData->interstitialBonusCounter = 0;
            InterstitialAds();
        }
    }
    co_await sundral::Wait(kCloseSeconds);
}

// ---------------------------------------------------------------------------------------------
// Kept and taken up again
// ---------------------------------------------------------------------------------------------

void OlvarSlots::StorePickBonus() {
    if (!userData) return;
    PickBonusRecord record;
    record.picks = picks;
    record.won = bonusWinnings;
    // the prizes once they are laid out on the chests (the announcement has none yet)
    bool laidOut = false;
    for (size_t i = 0; i < bonusInfo.bonusItemInfo.size(); ++i) {
        auto* value = bonusInfo.bonusItemInfo[i].object ? bonusInfo.bonusItemInfo[i].object->GetComponent<machine::BonusObjectValue>()
                                                        : nullptr;
        record.prizes.push_back(value ? double(value->Value) : 0.0);
        if (value && value->displayValue) record.opened.push_back(int(i));
        if (value && value->Value != 0) laidOut = true;
    }
    if (!laidOut || fadeValue != 0) {
        record.prizes.clear();
        record.opened.clear();
    }
    userData->pickBonus = PickBonusText(record);
    userData->StoreChanges();
}

void OlvarSlots::ResumePickBonus(const PickBonusRecord& record) {
    if (!userData || userData->inBonusGame) return;
    log().Info("PICK: a pick bonus was under way; it goes on with " + std::to_string(record.picks) + " picks");
    picks = record.picks;
    resumePick_ = record;
    StartSequence(BonusFade());
}

void OlvarSlots::CloseChest() {
    for (const machine::BonusItemInfo& item : bonusInfo.bonusItemInfo)
        if (auto* picture = item.object ? item.object->GetComponent<SpriteRenderer>() : nullptr) {
            picture->sprite = closedChest;
            picture->color = Color::White();
            // hidden until the next game opens them
            picture->SetEnabled(false);
        }
}

// ---------------------------------------------------------------------------------------------
// Every frame and every GUI pass
// ---------------------------------------------------------------------------------------------

void OlvarSlots::FadeBonusObjects(float deltaTime) {
    for (auto& picture : bonusInfo.fadeObjects) {
        if (!picture || picture->color.a == fadeValue) continue;
        picture->color.a = Towards(picture->color.a, fadeValue, deltaTime);
    }
    // The whole slot view cross-fades with the bonus camera's at the same pace: the fade objects
    // alone sit among opaque parts that would hide the change.
    if (Camera* view = slotCamera ? slotCamera->GetComponent<Camera>() : nullptr; view && view->alpha != fadeValue)
        view->alpha = Towards(view->alpha, fadeValue, deltaTime);
    if (!userData || !userData->inBonusGame || !bonusInfo.bonusBackground) return;
    if (auto* music = bonusInfo.bonusBackground->GetComponent<AudioSource>())
        music->volume = Towards(music->volume, 1 - fadeValue, deltaTime);
}

void OlvarSlots::DrawChestValues() {
    if (!userData || !userData->inBonusGame || !bonusInfo.bonusCamera) return;
    Gui& gui = engine().Module<Gui>();
    const float screenWidth = float(engine().screen.width);
    const float screenHeight = float(engine().screen.height);
    const float s = native_width > 0 ? screenWidth / native_width : 1.0f;
    const float dt = std::min(time().deltaTime, 1.0f);

    // The labels' size goes on a copy of the skin, so other labels keep theirs.
    GUISkin skin = gui.CurrentSkin();
    skin.label.fontSize = int(s * kValueFontSize);
    skin.label.fontStyle = FontStyle::Bold;
    const GUISkin* previous = gui.skin();
    gui.SetSkin(&skin);
    for (machine::BonusItemInfo& item : bonusInfo.bonusItemInfo) {
        if (!item.object) continue;
        auto* chest = item.object->GetComponent<machine::BonusObjectValue>();
        if (!chest || !chest->displayValue) continue;
        const Vec3 point = bonusInfo.bonusCamera->WorldToScreenPoint(item.object->transform.position());
        const float x = point.x, y = screenHeight - point.y;
        item.valueOpacity = item.valueOpacity + (1 - item.valueOpacity) * dt;
        const SpriteRenderer* picture = item.object->GetComponent<SpriteRenderer>();
        Color shown = picture && picture->sprite == openChest ? kWonValue : kMissedValue;
        shown.a = item.valueOpacity;
        // a won prize sits on the open lid, clear of the gold inside; a dark ring under every
        // value keeps it legible over the art
        const float lift = picture && picture->sprite == openChest ? 22 * s : 0;
        const Rect where{x - 50 * s, y - 40 * s - lift, 100 * s, 80 * s};
        const Color ring{0, 0, 0, shown.a};
        gui.SetColor(ring);
        for (Vec2 d : {Vec2{-1, -1}, Vec2{1, 1}, Vec2{-1, 1}, Vec2{1, -1}})
            DrawOutline({where.x + d.x, where.y + d.y, where.width, where.height}, FloatText(chest->Value), ring);
        gui.SetColor(shown);
        DrawOutline(where, FloatText(chest->Value), Color::Black());
    }
    gui.SetSkin(previous);
}

}  // namespace sundral
