// The controls' panels of the scene "Plumtide": quit, rate us, no connection, the pay table and
// the settings. Each is a UI canvas over a dimmed game (the shade takes the presses, so nothing
// behind a panel is pressed); a button's object is named after the machine operation it calls.
#include "slot/main/plumtide_panels.h"
#include "slot/main/plumtide_art.h"

#include <memory>
#include <string>

#include "core/engine.h"
#include "core/number_text.h"
#include "core/resources.h"
#include "core/ui.h"
#include "slot/rules/evaluation.h"
#include "slot/rules/machine_config.h"
#include "slot/main/olvar_slots.h"

namespace sundral {

namespace {

using namespace plumtide_art;

// Over the scene's other canvases (the boost panel is 10), under nothing.
constexpr int kPanelCanvasOrder = 12;

constexpr Color kTeal{0.31f, 0.84f, 0.66f};
constexpr Color kShade{0.02f, 0.0f, 0.06f, 0.62f};
constexpr Color kPlum{0.141f, 0.031f, 0.227f, 0.94f};

struct Kit {
    Scene& scene;
    Resources& res;
    OlvarSlots& slots;
};

UIText& Text(Kit& kit, GameObject& parent, std::string name, Rect rect, std::string text, int size, Color color,
             TextAnchor alignment = TextAnchor::MiddleCenter, FontStyle style = FontStyle::Bold) {
    GameObject& o = kit.scene.CreateObject(std::move(name), &parent);
    auto& label = o.AddComponent<UIText>();
    label.rect = rect;
    label.text = std::move(text);
    label.fontSize = size;
    label.color = color;
    label.fontStyle = style;
    label.alignment = alignment;
    return label;
}

UIImage& Image(Kit& kit, GameObject& parent, std::string name, Rect rect, std::shared_ptr<Sprite> sprite,
               Color fallback = kPlum) {
    GameObject& o = kit.scene.CreateObject(std::move(name), &parent);
    auto& image = o.AddComponent<UIImage>();
    image.rect = rect;
    image.sprite = std::move(sprite);
    // a missing picture still shows where the element is
    if (!image.sprite) {
        image.color = fallback;
        image.cornerRadius = 12;
    }
    return image;
}

// A panel button: the plain button art with its label; it calls the machine operation `call`.
void Button(Kit& kit, GameObject& parent, Rect rect, std::string label, std::string call, int size = 20) {
    UIImage& image = Image(kit, parent, call, rect, kit.res.LoadSprite("sprites/ui/button_plain.svg"), {0.1f, 0.5f, 0.5f, 1});
    auto& button = image.gameObject().AddComponent<UIButton>();
    Ref<OlvarSlots> target(kit.slots);
    button.onClick.AddListener([target, call] {
        if (OlvarSlots* m = target.Get()) m->CallByName(call);
    });
    Text(kit, image.gameObject(), "Label", {0, 0, rect.width, rect.height}, std::move(label), size, kCream);
}

// A hidden panel: its canvas, the shade over the game, and the back with a title; returns the back.
GameObject& Panel(Kit& kit, std::string name, Rect back, std::string title, GameObject*& panelOut,
                  std::string_view art = "sprites/ui/panel.svg") {
    GameObject& panel = kit.scene.CreateObject(std::move(name));
    panel.AddComponent<Canvas>().sortingOrder = kPanelCanvasOrder;
    Image(kit, panel, "Shade", {0, 0, 480, 800}, nullptr, kShade).cornerRadius = 0;
    UIImage& plate = Image(kit, panel, "Back", back, kit.res.LoadSprite(std::string(art)));
    Text(kit, plate.gameObject(), "Title", {0, 22, back.width, 44}, std::move(title), 30, kGold);
    panel.SetActive(false);
    panelOut = &panel;
    return plate.gameObject();
}

GameObject& BuildQuit(Kit& kit) {
    GameObject* panel = nullptr;
    GameObject& back = Panel(kit, "QuitPanel", {40, 250, 400, 300}, "LEAVING SO SOON?", panel);
    Text(kit, back, "Question", {30, 80, 340, 90}, "Do you want to quit\nSundral Slots?", 22, kCream,
         TextAnchor::MiddleCenter, FontStyle::Normal);
    Button(kit, back, {40, 200, 140, 56}, "YES", "Yes");
    Button(kit, back, {220, 200, 140, 56}, "NO", "No");
    return *panel;
}

GameObject& BuildRateUs(Kit& kit) {
    GameObject* panel = nullptr;
    GameObject& back = Panel(kit, "RateUs", {40, 230, 400, 340}, "ENJOYING THE GAME?", panel);
    Text(kit, back, "Stars", {0, 74, 400, 50}, "\u2605 \u2605 \u2605 \u2605 \u2605", 34, kGold);
    Text(kit, back, "Question", {30, 126, 340, 80}, "Tell us what you think:\na few stars help a lot!", 20, kCream,
         TextAnchor::MiddleCenter, FontStyle::Normal);
    Button(kit, back, {30, 240, 160, 56}, "RATE NOW", "rateuson");
    Button(kit, back, {210, 240, 160, 56}, "LATER", "rateusoff");
    return *panel;
}

GameObject& BuildNoInternet(Kit& kit) {
    GameObject* panel = nullptr;
    GameObject& back = Panel(kit, "NoInternetPanel", {40, 260, 400, 280}, "NO CONNECTION", panel);
    Text(kit, back, "Notice", {30, 76, 340, 100}, "This needs the internet.\nPlease check your connection\nand try again.",
         20, kCream, TextAnchor::MiddleCenter, FontStyle::Normal);
    Button(kit, back, {120, 196, 160, 56}, "OK", "CloseInternetPanel");
    return *panel;
}

// The multipliers of a symbol, longest run first, leaving out runs that pay nothing.
std::string Pays(const IconInfo& icon) {
    std::string out;
    const std::pair<const char*, float> runs[] = {{"x5", icon.xFive}, {"x4", icon.xFour}, {"x3", icon.xThree}, {"x2", icon.xTwo}};
    for (const auto& [run, times] : runs) {
        if (times <= 0) continue;
        if (!out.empty()) out += "\n";
        out += std::string(run) + "  " + FloatText(times);
    }
    return out.empty() ? "pays nothing" : out;
}

std::string ScatterRule() {
    std::string counts, spins;
    for (int c = 3; c <= 5; ++c) {
        counts += (c > 3 ? (c == 5 ? " or " : ", ") : "") + std::to_string(c);
        spins += (c > 3 ? (c == 5 ? " or " : ", ") : "") + std::to_string(FreeSpinsForScatters(c));
    }
    return counts + " anywhere on the reels win " + spins + " free spins.";
}

GameObject& BuildPayTable(Kit& kit, const MachineConfig& config) {
    GameObject* panel = nullptr;
    GameObject& back = Panel(kit, "Paytable", {14, 20, 452, 760}, "PAY TABLE", panel);
    const std::string side = config.payoutOrder == PayoutOrder::fromRight ? "right" : "left";
    Text(kit, back, "Note", {0, 60, 452, 22}, "Line wins pay the multiplier times the bet per line, from the " + side + ".", 12,
         kCream, TextAnchor::MiddleCenter, FontStyle::Normal);

    // every symbol the reels can show (the last entry of the table never lands)
    const size_t drawable = config.iconInfo.empty() ? 0 : config.iconInfo.size() - 1;
    std::string wild, scatter, bonus;
    int cell = 0;
    for (size_t i = 0; i < drawable; ++i) {
        const IconInfo& icon = config.iconInfo[i];
        if (icon.iconType == IconType::Scatter) {
            if (scatter.empty()) scatter = icon.sprite;
            continue;
        }
        if (icon.iconType == IconType::Bonus) {
            if (bonus.empty()) bonus = icon.sprite;
            continue;
        }
        if (icon.iconType == IconType::Wild && wild.empty()) wild = icon.sprite;
        const float x = 24 + float(cell % 2) * 208, y = 88 + float(cell / 2) * 80;
        Image(kit, back, "Symbol " + std::to_string(i), {x, y, 72, 72}, kit.res.LoadSprite(icon.sprite)).preserveAspect = true;
        Text(kit, back, "Pays " + std::to_string(i), {x + 80, y, 120, 72}, Pays(icon), 16,
             icon.iconType == IconType::Wild ? kTeal : kGold, TextAnchor::MiddleLeft);
        ++cell;
    }

    float y = 88 + float((cell + 1) / 2) * 80 + 4;
    auto rule = [&](const std::string& picture, std::string name, std::string text) {
        if (picture.empty()) return;
        Image(kit, back, name + " Symbol", {24, y, 56, 56}, kit.res.LoadSprite(picture)).preserveAspect = true;
        Text(kit, back, name + " Rule", {92, y, 340, 56}, std::move(text), 14, kCream, TextAnchor::MiddleLeft,
             FontStyle::Normal);
        y += 58;
    };
    rule(wild, "Wild", "WILD stands in for the other paying symbols on a line, and pays on its own as shown.");
    rule(scatter, "Scatter", "SCATTER: " + ScatterRule());
    rule(bonus, "Bonus", "BONUS: 3 or more on an active line start a bonus game.");
    Button(kit, back, {146, 684, 160, 52}, "CLOSE", "PaytableClose");
    return *panel;
}

GameObject& BuildSettings(Kit& kit) {
    GameObject* panel = nullptr;
    GameObject& back = Panel(kit, "SettingsPanel", {40, 180, 400, 440}, "SETTINGS", panel);
    struct Row {
        const char* caption;
        const char* state;
        const char* call;
    };
    const Row rows[] = {{"SOUND EFFECTS", "SoundState", "SettingsSound"},
                        {"MUSIC", "MusicState", "SettingsMusic"},
                        {"DISPLAY", "WindowState", "SettingsFullscreen"}};
    float y = 82;
    for (const Row& row : rows) {
        Text(kit, back, std::string(row.caption) + " Caption", {30, y, 170, 56}, row.caption, 18, kCream,
             TextAnchor::MiddleLeft);
        Button(kit, back, {210, y, 160, 56}, "", row.call, 18);
        // the switch's state is written by the machine over the button
        if (Transform* label = back.transform.Find(std::string(row.call) + "/Label")) label->gameObject().name = row.state;
        y += 72;
    }
    Button(kit, back, {30, 306, 160, 52}, "PRIVACY", "PrivacyPolicy", 18);
    Button(kit, back, {210, 306, 160, 52}, "CLOSE", "SettingsClose", 18);
    Text(kit, back, "Version", {0, 396, 400, 24}, "Sundral Slots \u00b7 play coins only", 12, kTeal,
         TextAnchor::MiddleCenter, FontStyle::Normal);
    return *panel;
}

}  // namespace

void BuildPlumtidePanels(Scene& scene, OlvarSlots& slots, const MachineConfig& config) {
    Kit kit{scene, scene.engine().Module<Resources>(), slots};
    slots.QuitPanel = BuildQuit(kit);
    slots.RateUs = BuildRateUs(kit);
    slots.NoInternetPanel = BuildNoInternet(kit);
    slots.Paytable = BuildPayTable(kit, config);
    slots.settingsPanel = BuildSettings(kit);
    slots.LoadSettingsOnce();
    slots.RefreshSettingsPanel();
}

}  // namespace sundral
