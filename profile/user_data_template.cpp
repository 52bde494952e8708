// The profile object's template: the UserData behaviour with its sound entries, its audio
// player, and the three display groups with their labels and the experience bar.
#include "profile/user_data_template.h"

#include "core/audio.h"
#include "core/engine.h"
#include "core/resources.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
#include "profile/user_data.h"

namespace sundral {

namespace {

constexpr int kDisplayOrder = 40;
constexpr Color kGold{1.0f, 0.886f, 0.478f};
constexpr Color kCream{1.0f, 0.957f, 0.863f};

SpriteRenderer& AddPicture(GameObject& parent, std::string name, std::string_view path, float pixelsPerUnit,
                           Vec3 localPosition, int order, Vec2 pivot = {0.5f, 0.5f}) {
    GameObject& o = parent.CreateChild(std::move(name));
    o.transform.localPosition = localPosition;
    auto& renderer = o.AddComponent<SpriteRenderer>();
    if (auto texture = parent.engine().Module<Resources>().LoadTexture(path))
        renderer.sprite = Sprite::Create(texture, pixelsPerUnit, pivot);
    renderer.sortingOrder = order;
    return renderer;
}

TextMesh& AddLabel(GameObject& parent, std::string name, Vec3 localPosition, int fontSize, TextAnchor anchor,
                   Color color) {
    GameObject& o = parent.CreateChild(std::move(name));
    o.transform.localPosition = localPosition;
    auto& label = o.AddComponent<TextMesh>();
    label.characterSize = 0.1f;
    label.fontSize = fontSize;
    label.anchor = anchor;
    label.alignment = anchor == TextAnchor::MiddleCenter ? TextAlignment::Center : TextAlignment::Left;
    label.color = color;
    label.font = "DejaVuSans-Bold";
    label.sortingOrder = kDisplayOrder + 2;
    return label;
}

void BuildUserData(GameObject& root) {
    root.tag = "Player";

    // Coins: a display box with a coin and the balance (a 240 × 64 px box is 1.5 × 0.4 units).
    GameObject& coinInfo = root.CreateChild("CoinInfo");
    coinInfo.transform.localPosition = kCoinInfoPosition;
    AddPicture(coinInfo, "CoinBack", "sprites/ui/display_box.svg", 160, {}, kDisplayOrder);
    AddPicture(coinInfo, "CoinIcon", "sprites/ui/coin.svg", 160, {-0.55f, 0, 0}, kDisplayOrder + 1);
    TextMesh& coinText = AddLabel(coinInfo, "CoinText", {-0.3f, 0, 0}, 28, TextAnchor::MiddleLeft, kGold);

    // Experience: the track, the fill growing from its left end, the numbers over them.
    // The fill's 400 px are kExpBarWidth / 34 units at scale 1, so a horizontal scale of 34 is
    // a full bar; its vertical scale of 34 gives the track's 0.2 units of height.
    GameObject& expInfo = root.CreateChild("ExpInfo");
    expInfo.transform.localPosition = kExpInfoPosition;
    AddPicture(expInfo, "ExpBack", "sprites/ui/xp_bar_back.svg", 400.0f / kExpBarWidth, {}, kDisplayOrder);
    SpriteRenderer& expBar =
        AddPicture(expInfo, "ExpBar", "sprites/ui/xp_bar_fill.svg", 400.0f * UserData::kExpBarFullScale / kExpBarWidth,
                   {-kExpBarWidth / 2, 0, 0}, kDisplayOrder + 1, {0, 0.5f});
    expBar.transform().localScale = {0, UserData::kExpBarFullScale, 1};
    // a dark copy a pixel behind the numbers keeps them legible over the light fill and the
    // dark track alike
    TextMesh& expShadow = AddLabel(expInfo, "ExpTextShadow", {0.014f, -0.014f, 0}, 16, TextAnchor::MiddleCenter,
                                   {0.06f, 0.02f, 0.1f, 0.9f});
    expShadow.sortingOrder = kDisplayOrder + 1;
    TextMesh& expText = AddLabel(expInfo, "ExpText", {0, 0, 0}, 16, TextAnchor::MiddleCenter, kCream);

    // Level: a star and the level number.
    GameObject& levelInfo = root.CreateChild("LevelInfo");
    levelInfo.transform.localPosition = kLevelInfoPosition;
    AddPicture(levelInfo, "LevelIcon", "sprites/ui/star.svg", 160, {-0.3f, 0, 0}, kDisplayOrder + 1);
    TextMesh& levelText = AddLabel(levelInfo, "LevelText", {-0.05f, 0, 0}, 28, TextAnchor::MiddleLeft, kGold);

    // The audio player: entry 0 counts up (replayed by the profile, so not looped), entry 1
    // is the coin one-shot.
    auto& source = root.AddComponent<AudioSource>();
    source.playOnAwake = false;
    source.loop = false;

    auto& profile = root.AddComponent<UserData>();
    profile.audioInfo = {
        {.clipName = "Count up", .audioVolume = 0.4f, .audioClip = "sounds/count_up.wav"},
        {.clipName = "Coin", .audioVolume = 0.8f, .audioClip = "sounds/coin.wav"},
    };
    profile.coinText = coinText;
    profile.levelText = levelText;
    profile.expText = expText;
    profile.expTextShadow = expShadow;
    profile.expBar = expBar;
    profile.objCoinInfo = coinInfo;
    profile.objExpInfo = expInfo;
    profile.objLevelInfo = levelInfo;
}

GameObject* FindProfileObject(Engine& engine) {
    constexpr std::string_view kName = "UserData(Clone)";
    if (GameObject* kept = engine.persistentScene().FindIncludingInactive(kName)) return kept;
    return engine.scene().FindIncludingInactive(kName);
}

}  // namespace

const ObjectTemplate& UserDataTemplate() {
    static const ObjectTemplate kTemplate{"UserData", BuildUserData};
    return kTemplate;
}

UserData& EnsureUserData(Engine& engine, Vec3 position, Quat rotation) {
    if (GameObject* existing = FindProfileObject(engine)) {
        if (auto* profile = existing->GetComponent<UserData>()) return *profile;
        engine.log.Warning("PROFILE: an object named UserData(Clone) has no profile; a profile is made");
    }
    GameObject& object = engine.Instantiate(UserDataTemplate(), position, rotation);
    engine.DontDestroyOnLoad(object);
    auto* profile = object.GetComponent<UserData>();
    // Inside another behaviour's Awake or a scene builder the engine runs the copy's Awake only
    // when that scope ends; callers read the profile at once, so its creation runs now (the
    // engine's own Awake call then finds it done).
    if (!profile->IsCreated()) profile->Awake();
    return *profile;
}

}  // namespace sundral
