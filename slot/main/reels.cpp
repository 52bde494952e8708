// OlvarSlots' reels: building the strips from weighted random symbols (the rules' draw, the same
// code the simulator runs), the result window, reel motion, the stop and the rebound.
#include "slot/main/olvar_slots.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/audio.h"
#include "core/engine.h"
#include "core/sprite.h"

namespace sundral {

namespace {

// Moves `current` towards `target` by at most `maxDelta`, landing on it exactly.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------------------------

void OlvarSlots::GenerateNewReels() {
    StorePreviousFaceIcons();
    RemovePreviousReels();
    UpdateAmountOfReels();
    UpdateIconsPerReel();
    PopulateFaceIcons();
}

void OlvarSlots::StorePreviousFaceIcons() {
    prevFaceIcons = {};
    if (iconsSet) prevFaceIcons = faceIcons;
}

void OlvarSlots::RemovePreviousReels() {
    for (ReelInfo& reel : reelInfo) {
        for (SlotInfo& cell : reel.slotOrder)
            if (cell.sprite) engine().DestroyImmediate(*cell.sprite);
        if (reel.reel) engine().DestroyImmediate(*reel.reel);
    }
}

void OlvarSlots::UpdateAmountOfReels() {
    reelInfo.assign(kReelCount, ReelInfo{});
    for (int i = 0; i < kReelCount; ++i) {
        GameObject& container = scene().CreateObject("Reel " + std::to_string(i));
        container.SetParent(&gameObject(), true);
        auto& sound = container.AddComponent<AudioSource>();
        sound.playOnAwake = false;
        // the reel stop is a sound effect: it follows the settings panel's switch
        LoadSettingsOnce();
        sound.mute = !settingsSound;
        reelInfo[size_t(i)].reel = container;
    }
}

void OlvarSlots::UpdateIconsPerReel() {
    // Built for every build, so a boost that changed a symbol's frequency draws with it.
    drawTable_ = DrawTable::FromIcons(iconInfo);
    const Board* previous = iconsSet ? &prevFaceIcons : nullptr;
    std::vector<int> strip;
    for (int r = 0; r < int(reelInfo.size()); ++r) {
        ReelInfo& reel = reelInfo[size_t(r)];
        const int length = StripLength(r);
        strip.assign(size_t(length), kNoSymbol);
        // Every cell is drawn, the carried-over ones included; cells 0, 1, 2 then repeat the
        // bottom, middle and top row that were showing.
        BuildStrip(strip, r, drawTable_, random(), previous);

        const float containerY = reel.reel ? reel.reel->transform.position().y : 0.0f;
        reel.slotOrder.assign(size_t(length), SlotInfo{});
        for (int i = 0; i < length; ++i) {
            SlotInfo& cell = reel.slotOrder[size_t(i)];
            GameObject& o = scene().CreateObject("Slot " + std::to_string(i));
            auto& picture = o.AddComponent<SpriteRenderer>();
            o.transform.localScale = {iconSize, iconSize, 1};
            cell.sprite = o;
            cell.ID = strip[size_t(i)];
            // An empty symbol table leaves the cell blank and unplaced.
            if (cell.ID != kNoSymbol) {
                picture.sprite = IconSprite(cell.ID);
                if (!picture.sprite->texture) picture.color = Color::Clear();
                const Bounds b = picture.bounds();
                cell.size = {2 * b.extents.x, 2 * b.extents.y};
                const float w = cell.size.x, h = cell.size.y;
                o.transform.SetPosition(
                    {reelOffsetX + float(r) * (w + reelSpaceX) - 2.5f * w, containerY + float(i) * h, 0});
            }
            o.SetParent(reel.reel.Get(), true);
        }

        // The container starts where the carried-over result already stands (rows reelOffsetY − h₀,
        // reelOffsetY, reelOffsetY + h₀, as at rest), so the reel moves on from it without a jump;
        // at rest the top three cells fill the window around reelOffsetY again.
        const float h0 = reel.slotOrder.front().size.y;
        RepositionReel(r, reelOffsetY - h0);
        reel.targetPosition = float(2 - length) * h0 + reelOffsetY;
    }
    prevIconCount = iconsPerReel;
}

void OlvarSlots::PopulateFaceIcons() {
    faceIcons = {};
    std::vector<int> ids;
    for (int r = 0; r < int(reelInfo.size()) && r < kReelCount; ++r) {
        ids.clear();
        for (const SlotInfo& cell : reelInfo[size_t(r)].slotOrder) ids.push_back(cell.ID);
        FaceFromStrip(ids, r, faceIcons);
    }
}

void OlvarSlots::RepositionReel(int ID, float yPos) {
    if (ID < 0 || ID >= int(reelInfo.size()) || !reelInfo[size_t(ID)].reel) return;
    Transform& t = reelInfo[size_t(ID)].reel->transform;
    Vec3 p = t.position();
    p.y = yPos;
    t.SetPosition(p);
}

// ---------------------------------------------------------------------------------------------
// Motion, stop and rebound
// ---------------------------------------------------------------------------------------------

void OlvarSlots::MoveReels(float deltaTime) {
    curSpinSpeed = curSpinSpeed + (spinSpeed - curSpinSpeed) * std::min(deltaTime, 1.0f);
    const float step = std::max(0.0f, curSpinSpeed * deltaTime);
    // Reels are looked up by index on every turn: the stop of the last reel runs the end of the
    // spin, which may change the machine's state.
    for (int r = 0; r < numOfReels && r < int(reelInfo.size()); ++r) {
        if (!reelInfo[size_t(r)].spinning) continue;
        const float stop = reelInfo[size_t(r)].targetPosition - float(reboundAmount);
        float y = stop;
        if (GameObject* container = reelInfo[size_t(r)].reel.Get()) {
            Vec3 p = container->transform.position();
            p.y = MoveTowards(p.y, stop, step);
            container->transform.SetPosition(p);
            y = p.y;
        }
        // The move never passes the stop, so a travelling reel always reaches it exactly.
        if (y == stop && reelInfo[size_t(r)].spinning) StopReel(r);
    }
}

void OlvarSlots::Rebound(float deltaTime) {
    const float rate = std::min(float(reboundSpeed) * deltaTime, 1.0f);
    for (ReelInfo& reel : reelInfo) {
        if (reel.spinning || !reel.reel) continue;
        Vec3 p = reel.reel->transform.position();
        if (p.y < reel.targetPosition) {
            p.y = p.y + (reel.targetPosition - p.y) * rate;
            reel.reel->transform.SetPosition(p);
        }
    }
}

void OlvarSlots::StopReel(int key) {
    if (key < 0 || key >= int(reelInfo.size())) return;
    ReelInfo& reel = reelInfo[size_t(key)];
    reel.spinning = false;
    if (audioInfo.size() > SoundSlot(MachineSound::ReelStop))
        if (auto clip = SoundClip(SoundSlot(MachineSound::ReelStop)))
            if (auto* sound = reel.reel ? reel.reel->GetComponent<AudioSource>() : nullptr) sound->PlayOneShot(clip);
    if (key != kReelCount - 1) return;
    EndSpin();
}

}  // namespace sundral
