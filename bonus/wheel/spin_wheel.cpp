// SpinWheel: set-up and themes, the spin, the prize of the chunk under the pointer, the winner's
// blink and the click channels. The light show is in light_show.cpp.
#include "bonus/wheel/spin_wheel.h"

#include <algorithm>
#include <string>

#include "bonus/wheel/ui_manager.h"
#include "bonus/wheel/wheel_parts.h"
#include "core/audio.h"
#include "core/engine.h"
#include "core/sprite.h"
#include "core/ui.h"
#include "flow/scene_names.h"

namespace sundral {

// Runs the wheel from set-up to payout. Start takes the theme's sprites from UIManager before
// SetupWheel lays out the chunks and starts the light show. StartSpin draws the length and final
// angle, and SpinTheWheel turns the wheel frame by frame, then pays through RewardPlayer. The
// prize is the index last stored by SetSelectedReward, not the drawn number. The flag spinning
// blocks a second spin, while spinend holds back the winner's blink until a spin has ended.
const CallTable* SpinWheel::Calls() const {
    static const CallTable table = CallTable::Of<SpinWheel>({
        {"StartSpin", &SpinWheel::StartSpin},
        {"RewardPlayer", &SpinWheel::RewardPlayer},
        {"Collectbutton", &SpinWheel::Collectbutton},
        {"SetupWheel", &SpinWheel::SetupWheel},
        {"PlayHitClip", &SpinWheel::PlayHitClip},
    }, Behaviour::Calls());
    return &table;
}

SpinWheel* SpinWheel::Find(Engine& engine) { return engine.FindObjectOfType<SpinWheel>(); }

UIManager* SpinWheel::Manager() {
    if (!manager_) manager_ = UIManager::Find(engine());
    return manager_.Get();
}

const SpinWheelSetup& SpinWheel::Setup() { return SpinWheelSetup::Instance(engine()); }

void SpinWheel::SetSelectedReward(int value) {
    // one past the last chunk would read past the chunks and the prizes
    const int last = std::max(0, int(Setup().rewarItem.size()) - 1);
    // With sixteen prizes, 16 is stored as 15 and -1 as 0; an empty list stores 0.
    _selectReward = std::clamp(value, 0, last);
}

// Returns nullptr for an index outside the list as well as for a chunk that no longer exists, so
// callers must test the result.
ChunkSlice* SpinWheel::Chunk(int index) const {
    if (index < 0 || size_t(index) >= chunkSlices.size()) return nullptr;
    return chunkSlices[size_t(index)].Get();
}

float SpinWheel::Angle() const { return transform().localEulerAngles().z; }

void SpinWheel::SetAngle(float degrees) { transform().localRotation = Quat::AngleAxis(degrees, {0, 0, 1}); }

// ---- Set-up and themes --------------------------------------------------------------------------

void SpinWheel::Start() {
    const SpinWheelSetup& setup = Setup();
    const int theme = int(setup.theme);
    if (UIManager* m = Manager()) {
        auto pick = [theme](const std::vector<std::shared_ptr<Sprite>>& list) {
            // A theme without an entry in the list gives a null sprite here, whereas SetWheelTheme
            // keeps the current one.
            return size_t(theme) < list.size() ? list[size_t(theme)] : nullptr;
        };
        chunkSp[0] = pick(m->chunkSp);
        pointSp[0] = pick(m->dotSp);
        circleBorderSp = pick(m->circleBorderSp);
        arrowBgSp = pick(m->arrowSp);
    }
    // Must follow the picks above, because it paints the chunks and sets the rim and pointer
    // backing from those sprites.
    SetupWheel();
    if (dropDown) {
        dropDown->value = theme;
        // Holds a Ref instead of a bare pointer, so a change arriving after the wheel is gone does
        // nothing.
        dropDown->onValueChanged.AddListener([self = Ref<SpinWheel>(this)](int themeID) {
            if (SpinWheel* wheel = self.Get()) wheel->OnThemeChanged(themeID);
        });
    }
}

void SpinWheel::SetupWheel() {
    spinning = false;
    // At least one, so an empty prize list cannot cause a division by zero; sixteen prizes give
    // 22.5 degrees per chunk.
    const size_t prizes = std::max<size_t>(1, Setup().rewarItem.size());
    anglePerItem = 360.0f / float(prizes);
    chunkSlices.clear();
    if (chunksParent)
        for (ChunkSlice* chunk : chunksParent->GetComponentsInChildren<ChunkSlice>(true)) chunkSlices.emplace_back(chunk);
    // Chunk i is turned back by i steps, so turning the wheel forward by the same i steps brings
    // it to where chunk 0 starts: chunk 4 lies at -90 degrees and arrives at a wheel angle of 90.
    for (size_t i = 0; i < chunkSlices.size(); ++i)
        chunkSlices[i]->transform().localRotation = Quat::AngleAxis(-float(i) * anglePerItem, {0, 0, 1});
    if (circleBorderSpRend) circleBorderSpRend->sprite = circleBorderSp;
    if (arrowBgSpRend) arrowBgSpRend->sprite = arrowBgSp;
    audSource.clear();
    // Several channels let quick clicks overlap; PlayHitClip picks an idle one.
    for (int i = 0; i < kClickChannels; ++i) {
        auto& channel = gameObject().AddComponent<AudioSource>();
        channel.loop = false;
        channel.playOnAwake = false;
        audSource.emplace_back(channel);
    }
    WheelAnimation(true);
}

void SpinWheel::SetWheelTheme(int index) {
    UIManager* m = Manager();
    if (!m || index < 0) return;
    auto pick = [index](const std::vector<std::shared_ptr<Sprite>>& list, std::shared_ptr<Sprite>& into) {
        // An index beyond a list leaves that sprite unchanged, so lists of different lengths are
        // tolerated.
        if (size_t(index) < list.size()) into = list[size_t(index)];
    };
    pick(m->chunkSp, chunkSp[0]);
    pick(m->dotSp, pointSp[0]);
    pick(m->circleBorderSp, circleBorderSp);
    pick(m->arrowSp, arrowBgSp);
    // the rim and the pointer's backing at once; chunks and dots at their next repaint
    if (circleBorderSpRend) circleBorderSpRend->sprite = circleBorderSp;
    if (arrowBgSpRend) arrowBgSpRend->sprite = arrowBgSp;
}

void SpinWheel::OnThemeChanged(int themeID) { SetWheelTheme(themeID); }

// ---- The spin -----------------------------------------------------------------------------------

void SpinWheel::StartSpin() {
    if (spinning) return;
    // The upper bound is exclusive: this draws 1 or 2, and k below runs from 0 to prizes - 1.
    randomTime = random().Range(1, 3);
    const int prizes = std::max(1, int(Setup().rewarItem.size()));
    const int k = random().Range(0, prizes);
    // Has to come before the spin is started, because it stops all of the wheel's sequences and
    // would end the spin too.
    WheelAnimation(false);
    const float time = float(randomTime) * kSecondsPerTime;
    // Whole turns plus k chunk steps. With a speed of 3, randomTime 2, k 4 and 22.5 degrees per
    // chunk this is 2160 + 90 = 2250 degrees, covered in 10 seconds.
    const float maxAngle = float(Setup().speed * randomTime * 360) + float(k) * anglePerItem;
    StartSequence(SpinTheWheel(time, maxAngle));
}

Sequence SpinWheel::SpinTheWheel(float time, float maxAngle) {
    spinning = true;
    float elapsed = 0;
    const float start = Angle();
    // maxAngle is an absolute angle, so the span is reduced by the starting angle and the wheel
    // stops on a chunk step wherever it began.
    const float span = maxAngle - start;
    while (elapsed < time) {
        SetAngle(start + span * spinCurve.Evaluate(elapsed / time));
        elapsed += this->time().deltaTime;
        co_await NextFrame();
    }
    // The loop ends before evaluating the curve at 1, so the exact final angle is set here.
    SetAngle(start + span);
    // stops every sequence of the wheel, this one too: it finishes this step, then ends
    WheelAnimation(false);
    RewardPlayer();
    if (prizeAudio) prizeAudio->Play();
    spinning = false;
    if (starttext) starttext->SetActive(false);
    if (scoreimage) scoreimage->SetActive(true);
    if (scoretext) scoretext->SetActive(true);
    if (buttoncollect) buttoncollect->gameObject().SetActive(true);
    // From here on Update may blink the winning chunk.
    spinend = false;
}

void SpinWheel::RewardPlayer() {
    log().Info("You have won " + std::to_string(SelectedReward()));
    UIManager* m = Manager();
    if (m) m->SpinCompleted();
    const auto& prizes = Setup().rewarItem;
    // The index is 0 even when the prize list is empty, so it is checked before use.
    if (size_t(SelectedReward()) >= prizes.size()) return;
    const RewardItem& prize = prizes[size_t(SelectedReward())];
    if (prize.rewardType == RewardType::Coin && m) m->ManipulateCoins(prize.rewardQuantity);
}

void SpinWheel::Collectbutton() { engine().LoadScene(DefData::mainScene); }

// ---- The winner's blink ---------------------------------------------------------------------------

void SpinWheel::Update(float deltaTime) {
    timer -= deltaTime;
    // The timer keeps running down before the first spin ends, so the first toggle can follow at
    // once.
    if (timer > 0 || spinend) return;
    ChunkSlice* winner = Chunk(SelectedReward());
    if (!winner || !winner->spRend) return;
    const auto& shown = winner->spRend->sprite;
    // The sprite on show is the blink's only state: normal turns lit and lit turns normal. The
    // null test keeps an empty sprite from matching an unset entry.
    if (shown && shown == chunkSp[0]) {
        winner->Paint(chunkSp[1]);
        timer = vracanjetajmera;
    } else if (shown && shown == chunkSp[1]) {
        winner->Paint(chunkSp[0]);
        timer = vracanjetajmera;
    }
}

// ---- Clicks ---------------------------------------------------------------------------------------

void SpinWheel::PlayHitClip() {
    for (const auto& ref : audSource) {
        AudioSource* channel = ref.Get();
        // Busy channels are passed over, so a click never cuts off one still sounding.
        if (!channel || channel->isPlaying()) continue;
        channel->clip = pointHitSound;
        channel->Play();
        return;
    }
    // all five busy: this click is dropped
}

void SpinWheel::HitStart(SpriteRenderer& sp) {
    PlayHitClip();
    sp.sprite = pointSp[1];
}

// Reads the current off sprite, so a dot takes on a changed theme when its hit ends.
void SpinWheel::HitEnd(SpriteRenderer& sp) { sp.sprite = pointSp[0]; }

}  // namespace sundral
