// The controls' panels of the scene "Plumtide": quit, rate us, no connection, the pay table and
// the settings. Each is a UI kit panel over a dimmed game (the shade takes the presses, so
// nothing behind a panel is pressed); a button's object is named after the machine operation
// it calls.
#include "slot/main/plumtide_panels.h"
#include "slot/main/plumtide_art.h"
#include "slot/main/plumtide_draw_order.h"

#include <string>

#include "core/engine.h"
#include "core/number_text.h"
#include "core/resources.h"
#include "core/ui_kit.h"
#include "slot/rules/evaluation.h"
#include "slot/rules/machine_config.h"
#include "slot/main/olvar_slots.h"
#include "slot/main/volumes.h"
#include "slot/shared/ui_slider.h"

namespace sundral {

namespace {

using namespace plumtide_art;

// The kit and the machine whose operations the buttons call.
struct Builder {
    UiKit kit;
    OlvarSlots& slots;

    // A hidden panel at the controls' panels' place; its contents go on the back.
    ModalPanel Panel(std::string name, Rect back, std::string title) {
        return kit.Panel(std::move(name), back, std::move(title), plumtide::kPanelCanvas);
    }
    // A button named after the machine operation it calls.
    UIButton& Button(GameObject& parent, Rect rect, std::string label, const std::string& call, int size = 0) {
        return kit.Button(parent, call, rect, std::move(label), CallByNameOn(slots, call), size);
    }
};

constexpr TextStyle Words(int size, TextAnchor alignment = TextAnchor::MiddleCenter) {
    return {.size = size, .alignment = alignment, .fontStyle = FontStyle::Normal};
}

GameObject& BuildQuit(Builder& b) {
    ModalPanel panel = b.Panel("QuitPanel", {40, 250, 400, 300}, "LEAVING SO SOON?");
    b.kit.Text(*panel.back, "Question", {30, 80, 340, 90}, "Do you want to quit\nSundral Slots?", Words(22));
    b.Button(*panel.back, {40, 200, 140, 56}, "YES", "Yes");
    b.Button(*panel.back, {220, 200, 140, 56}, "NO", "No");
    return *panel.root;
}

GameObject& BuildRateUs(Builder& b) {
    ModalPanel panel = b.Panel("RateUs", {40, 230, 400, 340}, "ENJOYING THE GAME?");
    b.kit.Text(*panel.back, "Stars", {0, 74, 400, 50}, "\u2605 \u2605 \u2605 \u2605 \u2605", {.size = 34, .color = kGold});
    b.kit.Text(*panel.back, "Question", {30, 126, 340, 80}, "Tell us what you think:\na few stars help a lot!", Words(20));
    b.Button(*panel.back, {30, 240, 160, 56}, "RATE NOW", "rateuson");
    b.Button(*panel.back, {210, 240, 160, 56}, "LATER", "rateusoff");
    return *panel.root;
}

GameObject& BuildNoInternet(Builder& b) {
    ModalPanel panel = b.Panel("NoInternetPanel", {40, 260, 400, 280}, "NO CONNECTION");
    b.kit.Text(*panel.back, "Notice", {30, 76, 340, 100},
               "This needs the internet.\nPlease check your connection\nand try again.", Words(20));
    b.Button(*panel.back, {120, 196, 160, 56}, "OK", "CloseInternetPanel");
    return *panel.root;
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

GameObject& BuildPayTable(Builder& b, const MachineConfig& config) {
    ModalPanel panel = b.Panel("Paytable", {14, 20, 452, 760}, "PAY TABLE");
    GameObject& back = *panel.back;
    const std::string side = config.payoutOrder == PayoutOrder::fromRight ? "right" : "left";
    b.kit.Text(back, "Note", {24, 60, 452 - 48, 22}, "Line wins pay the multiplier times the bet per line, from the " + side + ".",
               Words(11));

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
        b.kit.Image(back, "Symbol " + std::to_string(i), {x, y, 72, 72}, icon.sprite);
        b.kit.Text(back, "Pays " + std::to_string(i), {x + 80, y, 120, 72}, Pays(icon),
                   {.size = 16, .color = icon.iconType == IconType::Wild ? kTeal : kGold, .alignment = TextAnchor::MiddleLeft});
        ++cell;
    }

    float y = 88 + float((cell + 1) / 2) * 80 + 4;
    auto rule = [&](const std::string& picture, std::string name, std::string text) {
        if (picture.empty()) return;
        b.kit.Image(back, name + " Symbol", {24, y, 56, 56}, picture);
        b.kit.Text(back, name + " Rule", {92, y, 340, 56}, std::move(text), Words(14, TextAnchor::MiddleLeft));
        y += 58;
    };
    rule(wild, "Wild", "WILD stands in for the other paying symbols on a line, and pays on its own as shown.");
    rule(scatter, "Scatter", "SCATTER: " + ScatterRule());
    rule(bonus, "Bonus", "BONUS: 3 or more on an active line start a bonus game.");
    b.Button(back, {146, 684, 160, 52}, "CLOSE", "PaytableClose");
    return *panel.root;
}

GameObject& BuildSettings(Builder& b) {
    ModalPanel panel = b.Panel("SettingsPanel", {30, 90, 420, 620}, "SETTINGS");
    GameObject& back = *panel.back;
    struct Row {
        const char* caption;
        const char* state;
        const char* call;
    };
    // sound and music: the volume's slider and its percentage, then the switch that mutes it
    const Row rows[] = {{"SOUND EFFECTS", "SoundState", "SettingsSound"},
                        {"MUSIC", "MusicState", "SettingsMusic"},
                        {"DISPLAY", "WindowState", "SettingsFullscreen"}};
    float y = 76;
    for (const Row& row : rows) {
        const bool volume = row.state != std::string_view("WindowState");
        b.kit.Text(back, std::string(row.caption) + " Caption", {36, y, volume ? 140.0f : 200.0f, 52}, row.caption,
                   {.size = volume ? 14 : 18, .alignment = TextAnchor::MiddleLeft});
        if (volume) {
            const bool music = row.state == std::string_view("MusicState");
            UiSlider& slider = BuildSlider(b.kit, back, music ? "MusicVolume" : "EffectsVolume", {176, y + 6, 92, 40});
            slider.label = b.kit.Text(back, std::string(music ? "MusicVolume" : "EffectsVolume") + " Percent",
                                      {284, y, 52, 52}, "", {.size = 13, .alignment = TextAnchor::MiddleCenter});
            ConnectVolumeSlider(slider, b.slots.engine(), music);
            b.Button(back, {338, y + 4, 58, 44}, "", row.call, 15);
        } else {
            b.Button(back, {244, y, 148, 52}, "", row.call, 18);
        }
        // the switch's state is written by the machine over the button
        if (Transform* label = back.transform.Find(std::string(row.call) + "/Label")) label->gameObject().name = row.state;
        y += 60;
    }
    // the rows of the features of our own (turbo, quick stop, reduced motion, statistics), filled
    // by their builder (slot/main/plumtide_extras.cpp)
    UIImage& extras = b.kit.Fill(back, std::string(kFeatureSettingsArea), {0, y, 420, 248}, Color::Clear());
    extras.raycastTarget = false;
    b.Button(back, {40, 512, 160, 52}, "PRIVACY", "PrivacyPolicy", 18);
    b.Button(back, {220, 512, 160, 52}, "CLOSE", "SettingsClose", 18);
    b.kit.Text(back, "Version", {0, 578, 420, 24}, "Sundral Slots \u00b7 play coins only",
               {.size = 12, .color = kTeal, .fontStyle = FontStyle::Normal});
    return *panel.root;
}

}  // namespace

void BuildPlumtidePanels(Scene& scene, OlvarSlots& slots, const MachineConfig& config) {
    Builder b{UiKit(scene, scene.engine().Module<Resources>(), PanelLook()), slots};
    slots.QuitPanel = BuildQuit(b);
    slots.RateUs = BuildRateUs(b);
    slots.NoInternetPanel = BuildNoInternet(b);
    slots.Paytable = BuildPayTable(b, config);
    slots.settingsPanel = BuildSettings(b);
    slots.LoadSettingsOnce();
    slots.RefreshSettingsPanel();
}

}  // namespace sundral
