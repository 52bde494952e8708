// The free-spin and pick-bonus parts of the scene "Plumtide": the free-spin HUD beside the info
// line, the free-spins banner, the bonus announcement, the bonus-spin offer's button (a UI kit
// button on the offer panel), and the chest game (backdrop, picks HUD, chests, bonus camera) placed beside the slot view.
#include "slot/main/plumtide_bonus.h"
#include "slot/main/plumtide_art.h"
#include "slot/main/plumtide_draw_order.h"

#include <memory>
#include <string>

#include "core/animation.h"
#include "core/audio.h"
#include "core/camera.h"
#include "core/engine.h"
#include "core/physics3d.h"
#include "core/resources.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
#include "core/ui_kit.h"
#include "slot/rules/machine_config.h"
#include "slot/main/olvar_slots.h"

namespace sundral {

namespace {

using namespace plumtide_art;

using namespace plumtide;

constexpr float kArtPixelsPerUnit = 100;
// The scene's opened chest is drawn at this size; the closed one matches it.
constexpr float kChestPixelsPerUnit = 200;
constexpr float kChestScale = 0.85f;
// the reels' centre and the info line's height in the slot view
constexpr float kReelCentreY = 0.5f;
constexpr float kInfoLineY = 2.15f;

void BuildFreeSpinParts(Scene& scene, Resources& res, OlvarSlots& slots) {
    // The free-spin HUD takes the info line's place while a series runs.
    GameObject& hud = scene.CreateObject("ScatterHud");
    hud.transform.localPosition = {0, kInfoLineY, 0};
    GameObject& caption = scene.CreateObject("Caption", &hud);
    caption.transform.localPosition = {0.35f, 0, 0};
    AddText(caption, "FREE SPINS LEFT", 18, kCream, kFreeSpinHud, TextAnchor::MiddleRight);
    GameObject& count = scene.CreateObject("ScatterCount", &hud);
    count.transform.localPosition = {0.5f, 0, 0};
    slots.scatterCountObject = AddText(count, "0", 22, kGold, kFreeSpinHud, TextAnchor::MiddleLeft);
    hud.SetActive(false);
    slots.scatterObject = hud;

    // The banner over the reels with the number of spins won.
    GameObject& banner = scene.CreateObject("BigFreeSpins");
    banner.transform.localPosition = {0, kReelCentreY, -3};
    AddPicture(banner, res.LoadSprite("sprites/ui/banner_freespins.svg", kArtPixelsPerUnit), kBanner);
    GameObject& word = scene.CreateObject("Word", &banner);
    word.transform.localPosition = {0, 0.28f, 0};
    AddText(word, "FREE SPINS", 34, kCream, kBanner + 1);
    GameObject& number = scene.CreateObject("NumOfSpins", &banner);
    number.transform.localPosition = {0, -0.22f, 0};
    slots.numOfSpins = AddText(number, "", 52, kGold, kBanner + 1);
    banner.SetActive(false);
    slots.bigFreeSpins = banner;
}

// The bonus-spin offer's one button, on the back of the offer panel the scene made.
void BuildOfferButton(Scene& scene, Resources& res, OlvarSlots& slots) {
    GameObject* back = OfferBack(slots.BonusSpinPanel);
    if (!back) return;
    UiKit kit(scene, res, PanelLook());
    constexpr float kWidth = 180;
    kit.Button(*back, "BonusSpinButton", {(kOfferBack.width - kWidth) / 2, kOfferButtonsTop - 16, kWidth, 56}, "PLAY",
               CallByNameOn(slots, "BonusSpinWin"), 26);
}

// The announcement over the reels, grown in and out by its clip.
void BuildBonusWord(Scene& scene, const std::string& name) {
    if (name.empty()) return;
    GameObject& word = scene.CreateObject(name);
    word.transform.localPosition = {0, kReelCentreY, -3};
    word.transform.localScale = {0, 0, 1};
    AddText(word, "BONUS", 72, kGold, kBanner + 2);
    auto clip = std::make_shared<AnimationClip>("ShowBonusWord");
    clip->AddKey(AnimatedProperty::LocalScale, 0, {0, 0, 1})
        .AddKey(AnimatedProperty::LocalScale, 0.3f, {1.25f, 1.25f, 1})
        .AddKey(AnimatedProperty::LocalScale, 0.5f, {1, 1, 1})
        .AddKey(AnimatedProperty::LocalScale, 2.7f, {1, 1, 1})
        .AddKey(AnimatedProperty::LocalScale, 3.0f, {0, 0, 1});
    word.AddComponent<Animation>().AddClip(clip);
}

void BuildChestGame(Scene& scene, Resources& res, const BonusInfo& bonus) {
    GameObject& world = scene.CreateObject("BonusWorld");
    world.transform.localPosition = {kBonusWorldX, 0, 0};

    if (!bonus.bonusBackground.empty()) {
        GameObject& back = scene.CreateObject(bonus.bonusBackground, &world);
        back.transform.localPosition = {0, 0, 1};
        AddPicture(back, res.LoadSprite("sprites/ui/bonus_background.svg", kArtPixelsPerUnit), kBonusBackdrop);
        auto start = std::make_shared<AnimationClip>("BonusStart");
        start->AddKey(0, Color{1, 1, 1, 0})
            .AddKey(0.5f, Color::White())
            .AddKey(AnimatedProperty::LocalScale, 0, {1.08f, 1.08f, 1})
            .AddKey(AnimatedProperty::LocalScale, 0.5f, {1, 1, 1});
        auto end = std::make_shared<AnimationClip>("BonusEnd");
        end->AddKey(0, Color::White()).AddKey(0.3f, Color{0.3f, 0.3f, 0.3f, 1});
        auto& clips = back.AddComponent<Animation>();
        clips.AddClip(start);
        clips.AddClip(end);
        auto& music = back.AddComponent<AudioSource>();
        music.playOnAwake = false;
        music.loop = true;
        music.volume = 0;
    }

    if (!bonus.bonusInfoParent.empty()) {
        GameObject& hud = scene.CreateObject(bonus.bonusInfoParent, &world);
        hud.transform.localPosition = {0, 3.55f, 0};
        GameObject& caption = scene.CreateObject("Caption", &hud);
        caption.transform.localPosition = {0, 0.45f, 0};
        AddText(caption, "PICKS LEFT", 22, kCream, kPicksHud);
        if (!bonus.bonusAmountText.empty()) {
            GameObject& picksLeft = scene.CreateObject(bonus.bonusAmountText, &hud);
            picksLeft.transform.localPosition = {0, -0.15f, 0};
            AddText(picksLeft, "0", 48, kGold, kPicksHud);
        }
        hud.SetActive(false);
    }

    // Chests wait hidden and unpressable until a game opens them.
    auto closed = res.LoadSprite("sprites/ui/chest_closed.svg", kChestPixelsPerUnit);
    for (const BonusItemInfo& item : bonus.bonusItemInfo) {
        if (item.object.name.empty()) continue;
        GameObject& chest = scene.CreateObject(item.object.name, &world);
        chest.tag = "Item";
        chest.transform.localPosition = item.object.position;
        chest.transform.localScale = {kChestScale, kChestScale, 1};
        auto& picture = AddPicture(chest, closed, kChest);
        auto& collider = chest.AddComponent<BoxCollider>();
        const Vec2 size = closed ? closed->worldSize() : Vec2{1.28f, 1.28f};
        collider.size = {size.x, size.y, 0.2f};
        picture.SetEnabled(false);
        collider.SetEnabled(false);
        chest.AddComponent<machine::BonusObjectValue>();
    }

    // Drawn first, so the slot view covers it until the machine switches the slot camera off.
    if (!bonus.bonusCamera.empty()) {
        GameObject& eye = scene.CreateObject(bonus.bonusCamera);
        eye.transform.localPosition = {kBonusWorldX, 0, -10};
        auto& camera = eye.AddComponent<Camera>();
        camera.orthographic = true;
        camera.orthographicSize = 5.12f;
        camera.aspect = kPortraitAspect;
        camera.depth = -1;
        camera.backgroundColor = {0.02f, 0.08f, 0.12f, 1};
        eye.AddComponent<AudioSource>().playOnAwake = false;
    }
}

}  // namespace

void BuildPlumtideBonus(Scene& scene, OlvarSlots& slots, const MachineConfig& config) {
    Resources& res = scene.engine().Module<Resources>();
    BuildFreeSpinParts(scene, res, slots);
    BuildOfferButton(scene, res, slots);
    BuildBonusWord(scene, config.bonusInfo.bonusText);
    BuildChestGame(scene, res, config.bonusInfo);
}

}  // namespace sundral
