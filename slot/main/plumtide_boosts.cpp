// The boosts' objects of the scene "Plumtide": the boost panel, the words and buttons of the
// double-payout offer and of the out-of-money panel, the two boost countdowns, the double-payout indicator, and the five-of-a-kind, big-win and level-up
// banners. Panels and their buttons come from the UI kit; a button calls the machine's operation
// of its name.
#include "slot/main/plumtide_boosts.h"
#include "slot/main/plumtide_art.h"
#include "slot/main/plumtide_draw_order.h"

#include <memory>
#include <string>

#include "core/audio.h"
#include "core/engine.h"
#include "core/resources.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
#include "core/ui_kit.h"
#include "slot/main/olvar_slots.h"

namespace sundral {

namespace {

using namespace plumtide_art;
using namespace plumtide;

// The kit and the machine whose operations the buttons call.
struct Builder {
    UiKit kit;
    OlvarSlots& slots;

    // A panel button: the plain button art with its label, calling the machine's operation `call`.
    UIButton& Button(GameObject& parent, Rect rect, std::string label, int size, const std::string& call) {
        return kit.Button(parent, call, rect, std::move(label), CallByNameOn(slots, call), size);
    }
};

constexpr TextStyle Words(int size, FontStyle style = FontStyle::Normal) {
    return {.size = size, .fontStyle = style};
}

// The portrait camera shows 10.24 world units over the 800 reference pixels of the UI, centred:
// this converts a world height to the UI's reference pixels.
constexpr float kUiPixelsPerUnit = 800 / 10.24f;
constexpr float UiY(float worldY) { return 400 - worldY * kUiPixelsPerUnit; }

// the level-up reward's plate
constexpr Color kRewardBack{0.141f, 0.031f, 0.227f, 0.92f};

// -- Panels ----------------------------------------------------------------------------------------

GameObject& BuildBoostPanel(Builder& b) {
    ModalPanel panel = b.kit.Panel("boostPanel", {30, 170, 420, 470}, "BOOSTS", kBoostCanvas);
    GameObject& area = *panel.back;
    struct Offer {
        const char* name;
        const char* what;
        const char* icon;
        const char* call;
    };
    const Offer offers[] = {
        {"Double payouts", "Every win pays twice\nfor 5 minutes", "sprites/ui/btn_double.svg", "Doublepayout"},
        {"More bonus", "More treasure chests\nfor 2 minutes", "sprites/symbols/bonus.svg", "Morebonus"},
        {"More scatters", "More pearls\nfor 2 minutes", "sprites/symbols/scatter.svg", "MoreScater"},
    };
    float y = 84;
    for (const Offer& offer : offers) {
        b.kit.Image(area, std::string(offer.name) + " Icon", {28, y + 6, 68, 68}, offer.icon);
        b.kit.Text(area, offer.name, {108, y + 4, 170, 28}, offer.name,
                   {.size = 18, .color = kGold, .alignment = TextAnchor::MiddleLeft});
        b.kit.Text(area, std::string(offer.name) + " Text", {108, y + 34, 170, 40}, offer.what,
                   {.size = 13, .alignment = TextAnchor::UpperLeft, .fontStyle = FontStyle::Normal});
        b.Button(area, {286, y + 16, 110, 44}, "WATCH", 16, offer.call);
        y += 100;
    }
    b.kit.Text(area, "Video Note", {0, y + 2, 420, 20}, "Each boost starts with a short video.", Words(12, FontStyle::Italic));
    b.Button(area, {150, y + 32, 120, 42}, "CLOSE", 16, "quitboostpanel");
    return *panel.root;
}

// The offers' words and buttons, on the backs of the offer panels the scene made.
void FillOfferPanel(Builder& b, GameObject& back) {
    b.kit.Text(back, "Offer Text", {24, kOfferWordsTop, kOfferBack.width - 48, 40},
               "Watch a video: every win pays twice for 5 minutes.", Words(14));
    const float w = (kOfferBack.width - 60) / 3;
    const float top = kOfferButtonsTop;
    b.Button(back, {15, top, w, 44}, "WATCH NOW", 14, "watchnow");
    b.Button(back, {30 + w, top, w, 44}, "NOT NOW", 14, "notnow");
    b.Button(back, {45 + 2 * w, top, w, 44}, "NEVER ASK", 14, "dontofferagain");
}

void FillOutOfMoneyPanel(Builder& b, GameObject& back) {
    b.kit.Text(back, "Free Coins Text", {10, kOfferWordsTop, kOfferBack.width - 20, 40}, "Take 1000 free coins and play on!",
               Words(16));
    const float middle = kOfferBack.width / 2;
    b.kit.Image(back, "Coin", {middle - 122, kOfferButtonsTop + 4, 36, 36}, "sprites/ui/coin.svg");
    b.Button(back, {middle - 80, kOfferButtonsTop, 200, 44}, "GET 1000 COINS", 15, "GetCoin");
}

// -- Badges and banners --------------------------------------------------------------------------

// A countdown badge: its own 3D label shows the time left, with the boosted symbol beside it.
GameObject& BuildTimerBadge(Scene& scene, Resources& res, std::string name, Vec3 position, const char* symbol) {
    GameObject& badge = scene.CreateObject(std::move(name));
    badge.transform.localPosition = position;
    AddText(badge, "02:00", 24, kGold, kBadge + 2);
    GameObject& back = scene.CreateObject("Back", &badge);
    back.transform.localPosition = {-0.12f, 0, 0.05f};
    back.transform.localScale = {1.15f, 1.15f, 1};
    AddPicture(back, res.LoadSprite("sprites/ui/display_box.svg", 200), kBadge);
    GameObject& icon = scene.CreateObject("Icon", &badge);
    icon.transform.localPosition = {-0.72f, 0, 0};
    icon.transform.localScale = {0.5f, 0.5f, 1};
    AddPicture(icon, res.LoadSprite(symbol, 320), kBadge + 1);
    badge.SetActive(false);
    return badge;
}

// A banner plaque with its words; `sound` plays each time it is shown.
GameObject& BuildBanner(Scene& scene, Resources& res, std::string name, const char* art, const char* sound) {
    GameObject& banner = scene.CreateObject(std::move(name));
    banner.transform.localPosition = {0, 0.5f, -3};
    AddPicture(banner, res.LoadSprite(art, 100), kBanner);
    if (sound) {
        auto& player = banner.AddComponent<AudioSource>();
        player.clip = res.LoadAudioClip(sound);
        player.playOnAwake = true;
    }
    banner.SetActive(false);
    return banner;
}

}  // namespace

void BuildPlumtideBoosts(Scene& scene, OlvarSlots& slots) {
    Resources& res = scene.engine().Module<Resources>();
    Builder b{UiKit(scene, res, PanelLook()), slots};

    slots.boostPanel = BuildBoostPanel(b);
    if (GameObject* offer = OfferBack(slots.DoubleWinPanel)) FillOfferPanel(b, *offer);
    if (GameObject* broke = OfferBack(slots.isOutofMoney)) FillOutOfMoneyPanel(b, *broke);

    slots.bonusTimerObject = BuildTimerBadge(scene, res, "BonusTimer", {-1.85f, 2.82f, -1}, "sprites/symbols/bonus.svg");
    slots.scatterTimerObject =
        BuildTimerBadge(scene, res, "ScatterTimer", {1.95f, 2.82f, -1}, "sprites/symbols/scatter.svg");

    GameObject& indicator = scene.CreateObject("DoubleWinIndicator");
    indicator.transform.localPosition = {0, 4.6f, -1};
    AddPicture(indicator, res.LoadSprite("sprites/ui/display_box.svg", 200), kBadge);
    GameObject& x2 = scene.CreateObject("Text", &indicator);
    AddText(x2, "x2 PAYOUT", 18, kGold, kBadge + 1);
    indicator.SetActive(false);
    slots.doubleWinIdicator = indicator;

    GameObject& five = BuildBanner(scene, res, "FiveOfKind", "sprites/ui/banner_fivekind.svg", "sounds/five_of_kind.wav");
    AddText(scene.CreateObject("Text", &five), "FIVE OF A KIND", 40, kCream, kBanner + 1);
    slots.fiveOfKind = five;

    GameObject& big = BuildBanner(scene, res, "BigWin", "sprites/ui/banner_bigwin.svg", "sounds/win_big.wav");
    GameObject& bigTitle = scene.CreateObject("Title", &big);
    bigTitle.transform.localPosition = {0, 0.2f, 0};
    AddText(bigTitle, "BIG WIN", 36, kGold, kBanner + 1);
    GameObject& amount = scene.CreateObject("BigWinText", &big);
    amount.transform.localPosition = {0, -0.22f, 0};
    slots.bigWinText = AddText(amount, "", 32, kCream, kBanner + 1);
    slots.bigWin = big;

    // The level-up banner plays its sound when the machine shows it.
    GameObject& level = BuildBanner(scene, res, "NextLevel", "sprites/ui/banner_levelup.svg", nullptr);
    auto& fanfare = level.AddComponent<AudioSource>();
    fanfare.clip = res.LoadAudioClip("sounds/level_up.wav");
    fanfare.playOnAwake = false;
    GameObject& levelTitle = scene.CreateObject("Title", &level);
    levelTitle.transform.localPosition = {0, 0.2f, 0};
    AddText(levelTitle, "LEVEL UP!", 32, kGold, kBanner + 1);
    GameObject& levelNumber = scene.CreateObject("Level Text", &level);
    levelNumber.transform.localPosition = {0, -0.22f, 0};
    AddText(levelNumber, "", 36, kCream, kBanner + 1);
    GameObject& reward = b.kit.Canvas("Reward", kBoostCanvas, &level);
    b.kit.Fill(reward, "Reward Back", {130, UiY(-0.55f), 220, 44}, kRewardBack, 14);
    b.kit.Image(reward, "Coin", {142, UiY(-0.55f) + 6, 32, 32}, "sprites/ui/coin.svg");
    slots.NextLevelCoins = b.kit.Text(reward, "NextLevelCoins", {170, UiY(-0.55f), 170, 44}, "", {.size = 22, .color = kGold});
    slots.nextLevel = level;
}

}  // namespace sundral
