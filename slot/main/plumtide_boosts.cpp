// The boosts' objects of the scene "Plumtide": the boost panel, the buttons of the double-payout
// offer and of the out-of-money panel (and a no-connection notice when the scene has none), the
// two boost countdowns, the double-payout indicator, and the five-of-a-kind, big-win and level-up
// banners. Panel buttons are UI buttons that call the machine's operation of their name.
#include "slot/main/plumtide_boosts.h"
#include "slot/main/plumtide_art.h"

#include <memory>
#include <string>

#include "core/audio.h"
#include "core/engine.h"
#include "core/resources.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
#include "core/ui.h"
#include "slot/main/olvar_slots.h"

namespace sundral {

namespace {

using namespace plumtide_art;

// Draw order of the world objects: over the reels and controls, and over the panels' backs.
constexpr int kBadgeOrder = 25;
constexpr int kBannerOrder = 60;
// UI canvases of the panels, above any other canvas of the scene.
constexpr int kPanelCanvasOrder = 10;

constexpr Color kPlum{0.141f, 0.031f, 0.227f, 0.92f};

// The portrait camera shows 10.24 world units over the 800 reference pixels of the UI, centred:
// this converts a world point of the panels' backs to the UI's reference pixels.
constexpr float kUiPixelsPerUnit = 800 / 10.24f;
constexpr float UiX(float worldX) { return 240 + worldX * kUiPixelsPerUnit; }
constexpr float UiY(float worldY) { return 400 - worldY * kUiPixelsPerUnit; }

UIText& Text(Scene& scene, GameObject& parent, std::string name, Rect rect, std::string text, int fontSize,
             Color color, FontStyle style = FontStyle::Bold) {
    GameObject& o = scene.CreateObject(std::move(name), &parent);
    auto& label = o.AddComponent<UIText>();
    label.rect = rect;
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.fontStyle = style;
    label.alignment = TextAnchor::MiddleCenter;
    return label;
}

UIImage& Image(Scene& scene, GameObject& parent, std::string name, Rect rect, std::shared_ptr<Sprite> sprite,
               Color fallback = kPlum) {
    GameObject& o = scene.CreateObject(std::move(name), &parent);
    auto& image = o.AddComponent<UIImage>();
    image.rect = rect;
    image.sprite = std::move(sprite);
    // a missing picture still shows where the element is
    if (!image.sprite) image.color = fallback;
    image.preserveAspect = true;
    return image;
}

// A panel button: the plain button art with its label, calling the machine's operation `call`.
void Button(Scene& scene, Resources& res, GameObject& parent, Rect rect, std::string label, int fontSize,
            OlvarSlots& slots, std::string call) {
    GameObject& o = scene.CreateObject(call, &parent);
    auto& image = o.AddComponent<UIImage>();
    image.rect = rect;
    image.sprite = res.LoadSprite("sprites/ui/button_plain.svg");
    if (!image.sprite) {
        image.color = {0.1f, 0.5f, 0.5f, 1};
        image.cornerRadius = 10;
    }
    auto& button = o.AddComponent<UIButton>();
    Ref<OlvarSlots> target(slots);
    button.onClick.AddListener([target, call] {
        if (OlvarSlots* m = target.Get()) m->CallByName(call);
    });
    Text(scene, o, "Label", {0, 0, rect.width, rect.height}, std::move(label), fontSize, kCream);
}

// A canvas on its own object, for UI inside or as a panel.
GameObject& CanvasObject(Scene& scene, std::string name, GameObject* parent = nullptr) {
    GameObject& o = scene.CreateObject(std::move(name), parent);
    o.AddComponent<Canvas>().sortingOrder = kPanelCanvasOrder;
    return o;
}

// -- Panels ----------------------------------------------------------------------------------------

GameObject& BuildBoostPanel(Scene& scene, Resources& res, OlvarSlots& slots) {
    GameObject& panel = CanvasObject(scene, "boostPanel");
    // the dimmed game behind takes no presses while the panel is open
    Image(scene, panel, "Shade", {0, 0, 480, 800}, nullptr, {0.02f, 0.0f, 0.06f, 0.6f});
    UIImage& back = Image(scene, panel, "Back", {30, 170, 420, 470}, res.LoadSprite("sprites/ui/panel.svg"));
    back.preserveAspect = false;
    GameObject& area = back.gameObject();

    Text(scene, area, "Title", {0, 26, 420, 40}, "BOOSTS", 30, kGold);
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
        Image(scene, area, std::string(offer.name) + " Icon", {28, y + 6, 68, 68}, res.LoadSprite(offer.icon));
        UIText& name = Text(scene, area, offer.name, {108, y + 4, 170, 28}, offer.name, 18, kGold);
        name.alignment = TextAnchor::MiddleLeft;
        UIText& what = Text(scene, area, std::string(offer.name) + " Text", {108, y + 34, 170, 40}, offer.what, 13,
                            kCream, FontStyle::Normal);
        what.alignment = TextAnchor::UpperLeft;
        Button(scene, res, area, {286, y + 16, 110, 44}, "WATCH", 16, slots, offer.call);
        y += 100;
    }
    Text(scene, area, "Video Note", {0, y + 2, 420, 20}, "Each boost starts with a short video.", 12, kCream,
         FontStyle::Italic);
    Button(scene, res, area, {150, y + 32, 120, 42}, "CLOSE", 16, slots, "quitboostpanel");
    panel.SetActive(false);
    return panel;
}

// The panel backs made with the scene sit at y 0.5 and are 600 × 300 pixels at 110 per unit;
// their words and buttons go over the lower half of the back.
void FillOfferPanel(Scene& scene, Resources& res, GameObject& panel, OlvarSlots& slots) {
    GameObject& ui = CanvasObject(scene, "Offer Buttons", &panel);
    const float left = UiX(-2.6f), top = UiY(0.5f);
    const float width = UiX(2.6f) - left;
    Text(scene, ui, "Offer Text", {left, top, width, 40}, "Watch a video: every win pays twice for 5 minutes.", 15,
         kCream, FontStyle::Normal);
    const float w = (width - 40) / 3;
    Button(scene, res, ui, {left + 10, top + 46, w, 44}, "WATCH NOW", 14, slots, "watchnow");
    Button(scene, res, ui, {left + 20 + w, top + 46, w, 44}, "NOT NOW", 14, slots, "notnow");
    Button(scene, res, ui, {left + 30 + 2 * w, top + 46, w, 44}, "NEVER ASK", 14, slots, "dontofferagain");
}

void FillOutOfMoneyPanel(Scene& scene, Resources& res, GameObject& panel, OlvarSlots& slots) {
    GameObject& ui = CanvasObject(scene, "Free Coins", &panel);
    const float left = UiX(-2.6f), top = UiY(0.5f);
    const float width = UiX(2.6f) - left;
    Text(scene, ui, "Free Coins Text", {left, top, width, 40}, "Take 1000 free coins and play on!", 16, kCream,
         FontStyle::Normal);
    Image(scene, ui, "Coin", {left + width / 2 - 122, top + 50, 36, 36}, res.LoadSprite("sprites/ui/coin.svg"));
    Button(scene, res, ui, {left + width / 2 - 80, top + 46, 200, 44}, "GET 1000 COINS", 15, slots, "GetCoin");
}

GameObject& BuildNoInternetPanel(Scene& scene, Resources& res, OlvarSlots& slots) {
    GameObject& panel = CanvasObject(scene, "NoInternetPanel");
    Image(scene, panel, "Shade", {0, 0, 480, 800}, nullptr, {0.02f, 0.0f, 0.06f, 0.6f});
    UIImage& back = Image(scene, panel, "Back", {50, 290, 380, 200}, res.LoadSprite("sprites/ui/panel_wide.svg"));
    back.preserveAspect = false;
    GameObject& area = back.gameObject();
    Text(scene, area, "Title", {0, 30, 380, 36}, "No connection", 26, kGold);
    Text(scene, area, "Text", {0, 70, 380, 40}, "Offers need the internet. Try again later.", 14, kCream,
         FontStyle::Normal);
    Button(scene, res, area, {130, 122, 120, 44}, "OK", 18, slots, "CloseInternetPanel");
    panel.SetActive(false);
    return panel;
}

// -- Badges and banners --------------------------------------------------------------------------

// A countdown badge: its own 3D label shows the time left, with the boosted symbol beside it.
GameObject& BuildTimerBadge(Scene& scene, Resources& res, std::string name, Vec3 position, const char* symbol) {
    GameObject& badge = scene.CreateObject(std::move(name));
    badge.transform.localPosition = position;
    AddText(badge, "02:00", 24, kGold, kBadgeOrder + 2);
    GameObject& back = scene.CreateObject("Back", &badge);
    back.transform.localPosition = {-0.12f, 0, 0.05f};
    back.transform.localScale = {1.15f, 1.15f, 1};
    AddPicture(back, res.LoadSprite("sprites/ui/display_box.svg", 200), kBadgeOrder);
    GameObject& icon = scene.CreateObject("Icon", &badge);
    icon.transform.localPosition = {-0.72f, 0, 0};
    icon.transform.localScale = {0.5f, 0.5f, 1};
    AddPicture(icon, res.LoadSprite(symbol, 320), kBadgeOrder + 1);
    badge.SetActive(false);
    return badge;
}

// A banner plaque with its words; `sound` plays each time it is shown.
GameObject& BuildBanner(Scene& scene, Resources& res, std::string name, const char* art, const char* sound) {
    GameObject& banner = scene.CreateObject(std::move(name));
    banner.transform.localPosition = {0, 0.5f, -3};
    AddPicture(banner, res.LoadSprite(art, 100), kBannerOrder);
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

    slots.boostPanel = BuildBoostPanel(scene, res, slots);
    if (GameObject* offer = scene.FindIncludingInactive("DoubleWinPanel")) FillOfferPanel(scene, res, *offer, slots);
    if (GameObject* broke = scene.FindIncludingInactive("isOutofMoney")) FillOutOfMoneyPanel(scene, res, *broke, slots);
    // The notice belongs with the scene's other panels; until the scene has one, the offers
    // still need somewhere to say that the network is missing.
    if (!slots.NoInternetPanel) {
        if (GameObject* notice = scene.FindIncludingInactive("NoInternetPanel"))
            slots.NoInternetPanel = notice;
        else
            slots.NoInternetPanel = BuildNoInternetPanel(scene, res, slots);
    }

    slots.bonusTimerObject = BuildTimerBadge(scene, res, "BonusTimer", {-1.85f, 2.82f, -1}, "sprites/symbols/bonus.svg");
    slots.scatterTimerObject =
        BuildTimerBadge(scene, res, "ScatterTimer", {1.95f, 2.82f, -1}, "sprites/symbols/scatter.svg");

    GameObject& indicator = scene.CreateObject("DoubleWinIndicator");
    indicator.transform.localPosition = {0, 4.6f, -1};
    AddPicture(indicator, res.LoadSprite("sprites/ui/display_box.svg", 200), kBadgeOrder);
    GameObject& x2 = scene.CreateObject("Text", &indicator);
    AddText(x2, "x2 PAYOUT", 18, kGold, kBadgeOrder + 1);
    indicator.SetActive(false);
    slots.doubleWinIdicator = indicator;

    GameObject& five = BuildBanner(scene, res, "FiveOfKind", "sprites/ui/banner_fivekind.svg", "sounds/five_of_kind.wav");
    AddText(scene.CreateObject("Text", &five), "FIVE OF A KIND", 40, kCream, kBannerOrder + 1);
    slots.fiveOfKind = five;

    GameObject& big = BuildBanner(scene, res, "BigWin", "sprites/ui/banner_bigwin.svg", "sounds/win_big.wav");
    GameObject& bigTitle = scene.CreateObject("Title", &big);
    bigTitle.transform.localPosition = {0, 0.2f, 0};
    AddText(bigTitle, "BIG WIN", 36, kGold, kBannerOrder + 1);
    GameObject& amount = scene.CreateObject("BigWinText", &big);
    amount.transform.localPosition = {0, -0.22f, 0};
    slots.bigWinText = AddText(amount, "", 32, kCream, kBannerOrder + 1);
    slots.bigWin = big;

    // The level-up banner plays its sound when the machine shows it.
    GameObject& level = BuildBanner(scene, res, "NextLevel", "sprites/ui/banner_levelup.svg", nullptr);
    auto& fanfare = level.AddComponent<AudioSource>();
    fanfare.clip = res.LoadAudioClip("sounds/level_up.wav");
    fanfare.playOnAwake = false;
    GameObject& levelTitle = scene.CreateObject("Title", &level);
    levelTitle.transform.localPosition = {0, 0.2f, 0};
    AddText(levelTitle, "LEVEL UP!", 32, kGold, kBannerOrder + 1);
    GameObject& levelNumber = scene.CreateObject("Level Text", &level);
    levelNumber.transform.localPosition = {0, -0.22f, 0};
    AddText(levelNumber, "", 36, kCream, kBannerOrder + 1);
    GameObject& reward = CanvasObject(scene, "Reward", &level);
    Image(scene, reward, "Reward Back", {130, UiY(-0.55f), 220, 44}, nullptr).cornerRadius = 14;
    Image(scene, reward, "Coin", {142, UiY(-0.55f) + 6, 32, 32}, res.LoadSprite("sprites/ui/coin.svg"));
    slots.NextLevelCoins = Text(scene, reward, "NextLevelCoins", {170, UiY(-0.55f), 170, 44}, "", 22, kGold);
    slots.nextLevel = level;
}

}  // namespace sundral
