// The scene "Plumtide": camera, background, the reel window (backing columns, the background's
// upper and lower parts drawn over the strips so only the window shows them, the frame), the
// buttons and displays named by the machine's file, sounds, particles and the machine itself.
#include "slot/main/plumtide_scene.h"
#include "slot/main/plumtide_panels.h"
#include "slot/main/plumtide_bonus.h"
#include "slot/main/plumtide_paylines.h"
#include "slot/main/plumtide_boosts.h"
#include "slot/main/plumtide_art.h"
#include "slot/main/plumtide_draw_order.h"
#include "slot/main/plumtide_extras.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/audio.h"
#include "core/camera.h"
#include "core/engine.h"
#include "core/particles.h"
#include "effects/particle_presets.h"
#include "core/physics3d.h"
#include "core/resources.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
#include "core/ui_kit.h"
#include "profile/user_data.h"
#include "profile/user_data_template.h"
#include "slot/rules/machine_config.h"
#include "slot/main/olvar_slots.h"

namespace sundral {

namespace {

using namespace plumtide_art;

using namespace plumtide;

// The art is drawn at 100 pixels per world unit: the 600 × 1024 background fills the portrait
// view of orthographic size 5.12 exactly.
constexpr float kArtPixelsPerUnit = 100;
// Symbol pictures (256 px) are 0.8 units wide before iconSize; with the fixed reel offsets the
// five reels and their frame then fit the 6-unit-wide view.
constexpr float kSymbolPixelsPerUnit = 320;
constexpr float kButtonPixelsPerUnit = 190;
constexpr float kSpinButtonPixelsPerUnit = 215;
// The reel frame's window (x 30..530, y 30..330 of its 560 × 360 pixels) is 5 × 3 cells of 100 px.
constexpr float kFrameCellPixels = 100;

// The word written over a number display (the art holds no text).
std::string_view DisplayCaption(DisplayFunction type) {
    switch (type) {
        case DisplayFunction::LineCount: return "LINES";
        case DisplayFunction::BetAmount: return "BET";
        case DisplayFunction::TotalBet: return "TOTAL BET";
        case DisplayFunction::TotalWin: return "WIN";
    }
    return "";
}

// The art's own picture for a button's function, used when the machine's file names a picture
// that is not there.
std::string_view ButtonArt(ButtonFunction type) {
    switch (type) {
        case ButtonFunction::Spin: return "btn_spin";
        case ButtonFunction::DecreaseLines: return "btn_lines_minus";
        case ButtonFunction::IncreaseLines: return "btn_lines_plus";
        case ButtonFunction::DecreaseBet: return "btn_bet_minus";
        case ButtonFunction::IncreaseBet: return "btn_bet_plus";
        case ButtonFunction::PayTable: return "btn_paytable";
        case ButtonFunction::MaxBet: return "btn_maxbet";
        case ButtonFunction::Settings: return "btn_settings";
        case ButtonFunction::LeaderBoard: return "btn_leaderboard";
        case ButtonFunction::Boost: return "btn_boost";
        case ButtonFunction::Double: return "btn_double";
        case ButtonFunction::Lobby: return "btn_lobby";
        case ButtonFunction::CollectBonus: return "btn_collect";
    }
    return "btn_spin";
}

// A button picture: the configured file, else the art's own, noting the configured one in `missing`.
std::shared_ptr<Sprite> ButtonPicture(Engine& engine, const std::string& configured, ButtonFunction type,
                                      bool pressed, float pixelsPerUnit, std::vector<std::string>& missing) {
    Resources& res = engine.Module<Resources>();
    if (!configured.empty() && engine.ResolveAsset(configured)) return res.LoadSprite(configured, pixelsPerUnit);
    missing.push_back(configured);
    return res.LoadSprite("sprites/ui/" + std::string(ButtonArt(type)) + (pressed ? "_pressed.svg" : ".svg"), pixelsPerUnit);
}

// A hidden offer panel over the reels: the kit's panel on the wide back, with its title; the
// offer's words and buttons are added by the part that answers it.
GameObject& MakePanel(UiKit& kit, std::string name, std::string title) {
    return *kit.Panel(std::move(name), kOfferBack, std::move(title), kOfferCanvas, kOfferBackSprite).root;
}

void ShowMachineError(Scene& scene) {
    GameObject& o = scene.CreateObject("MachineError");
    AddText(o, "This machine is out of order.", 26, kCream, kControl);
}

// The reel window: backing columns, the background's parts above and below the window drawn
// over the strips (so a strip shows only through the window) and the frame.
void BuildReelWindow(Scene& scene, Resources& res, OlvarSlots& slots, Vec2 cell) {
    const float pitch = cell.x + slots.reelSpaceX;
    auto reelX = [&](int r) { return slots.reelOffsetX + float(r) * pitch - 2.5f * cell.x; };
    const float centreX = reelX(2), centreY = slots.reelOffsetY;

    auto column = res.LoadSprite("sprites/ui/reel_column.svg", kArtPixelsPerUnit);
    for (int r = 0; r < kReelCount; ++r) {
        GameObject& back = scene.CreateObject("Reel Back " + std::to_string(r));
        back.transform.localPosition = {reelX(r), centreY, 1};
        back.transform.localScale = {pitch, cell.y, 1};
        AddPicture(back, column, kReelBack);
    }

    // The covers are cut from the normal picture and from the free-spin one alike, so the machine
    // can swap them with the background (both pictures share one size).
    if (auto texture = res.LoadTexture("sprites/ui/background.svg")) {
        auto night = res.LoadTexture("sprites/ui/background_freespins.svg");
        const float halfHeight = float(texture->height > 0 ? texture->height : 1024) / kArtPixelsPerUnit / 2;
        const float width = float(texture->width > 0 ? texture->width : 600);
        const float height = halfHeight * 2 * kArtPixelsPerUnit;
        const float windowTop = (halfHeight - (centreY + 1.5f * cell.y)) * kArtPixelsPerUnit;
        const float windowBottom = (halfHeight - (centreY - 1.5f * cell.y)) * kArtPixelsPerUnit;
        auto slice = [&](std::string name, float fromPixel, float toPixel) {
            auto cut = [&](const std::shared_ptr<Texture>& from) -> std::shared_ptr<Sprite> {
                if (!from) return nullptr;
                auto sprite = Sprite::Create(from, kArtPixelsPerUnit);
                sprite->rect = {0, fromPixel, width, toPixel - fromPixel};
                return sprite;
            };
            GameObject& cover = scene.CreateObject(std::move(name));
            cover.transform.localPosition = {0, halfHeight - (fromPixel + toPixel) / 2 / kArtPixelsPerUnit, 0};
            auto normal = cut(texture);
            SpriteRenderer& picture = AddPicture(cover, normal, kWindowCover);
            slots.backgroundCovers.push_back({picture, normal, cut(night)});
        };
        slice("Background Top", 0, std::floor(windowTop));
        slice("Background Bottom", std::ceil(windowBottom), height);
    }

    GameObject& frame = scene.CreateObject("ReelFrame");
    frame.transform.localPosition = {centreX, centreY, 0};
    // a window cell of the frame spans one reel pitch and one cell height
    frame.transform.localScale = {pitch * kArtPixelsPerUnit / kFrameCellPixels, cell.y * kArtPixelsPerUnit / kFrameCellPixels, 1};
    AddPicture(frame, res.LoadSprite("sprites/ui/reel_frame.svg", kArtPixelsPerUnit), kReelFrame);
}

void BuildControls(Scene& scene, Engine& engine, const MachineConfig& config, std::vector<std::string>& missing) {
    Resources& res = engine.Module<Resources>();
    for (const ButtonInfo& b : config.buttonInfo) {
        if (b.sprite.name.empty()) continue;
        const float ppu = b.functionType == ButtonFunction::Spin ? kSpinButtonPixelsPerUnit : kButtonPixelsPerUnit;
        GameObject& button = scene.CreateObject(b.sprite.name);
        button.transform.localPosition = b.sprite.position;
        auto& picture = AddPicture(button, ButtonPicture(engine, b.buttonUp, b.functionType, false, ppu, missing), kControl);
        auto& collider = button.AddComponent<BoxCollider>();
        const Vec3 size = picture.bounds().size();
        collider.size = {size.x, size.y, 0.2f};
        // offered by the machine when a win may be doubled or the free bonus is ready
        if (b.functionType == ButtonFunction::Double || b.functionType == ButtonFunction::CollectBonus)
            button.SetActive(false);
    }
    auto box = res.LoadSprite("sprites/ui/display_box.svg", 200);
    for (const DisplayInfo& d : config.displayInfo) {
        if (d.textObject.name.empty()) continue;
        GameObject& back = scene.CreateObject(d.textObject.name + " Back");
        back.transform.localPosition = d.textObject.position + Vec3{0, 0, 0.1f};
        AddPicture(back, box, kControl);
        GameObject& text = scene.CreateObject(d.textObject.name);
        text.transform.localPosition = d.textObject.position;
        AddText(text, "", 26, kGold, kControl + 2);
        GameObject& caption = scene.CreateObject(d.textObject.name + " Caption");
        caption.transform.localPosition = d.textObject.position + Vec3{0, 0.41f, 0};
        // 16 at 0.1 world units an em is 12.5 pixels of the 480 × 800 screen: the smallest legible
        AddText(caption, std::string(DisplayCaption(d.functionType)), 16, kCream, kControl + 2);
    }
}

}  // namespace

void BuildPlumtide(Scene& scene) {
    Engine& engine = scene.engine();
    Resources& res = engine.Module<Resources>();

    GameObject& cameraObject = scene.CreateObject("SlotCamera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform.localPosition = {0, 0, -10};
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 5.12f;
    camera.aspect = kPortraitAspect;
    camera.backgroundColor = {0.07f, 0.02f, 0.16f, 1};

    GameObject& background = scene.CreateObject("Classic Background");
    AddPicture(background, res.LoadSprite("sprites/ui/background.svg", kArtPixelsPerUnit), kBackground);

    // The machine's data: a file that cannot be read leaves the scene without a machine.
    const auto file = engine.ResolveAsset(kPlumtideMachineFile);
    MachineConfigResult machine;
    if (file)
        machine = LoadMachineConfig(*file);
    else
        machine.error = std::string(kPlumtideMachineFile) + ": the file is missing";
    if (!machine) {
        engine.log.Error("SLOT: " + machine.error);
        ShowMachineError(scene);
        return;
    }
    const MachineConfig& config = *machine;

    // The player's displays sit in a row below the top buttons.
    UserData& profile = EnsureUserData(engine);
    for (GameObject* group : {profile.objCoinInfo.Get(), profile.objExpInfo.Get(), profile.objLevelInfo.Get()})
        if (group) group->transform.localPosition.y = 3.9f;

    GameObject& extras = BeginPlumtideExtras(scene);
    auto& slots = cameraObject.AddComponent<OlvarSlots>();
    slots.iconPixelsPerUnit = kSymbolPixelsPerUnit;

    // One cell's size, as the machine will measure it from the first symbol's picture.
    Vec2 cell{256 / kSymbolPixelsPerUnit * config.iconSize, 256 / kSymbolPixelsPerUnit * config.iconSize};
    if (!config.iconInfo.empty())
        if (auto t = res.LoadTexture(config.iconInfo[0].sprite); t && t->width > 0 && t->height > 0)
            cell = {float(t->width) / kSymbolPixelsPerUnit * config.iconSize, float(t->height) / kSymbolPixelsPerUnit * config.iconSize};
    BuildReelWindow(scene, res, slots, cell);
    std::vector<std::string> missingArt;
    BuildControls(scene, engine, config, missingArt);
    BuildPlumtidePaylines(scene, config);

    GameObject& info = scene.CreateObject("InfoWord");
    info.transform.localPosition = {0, 2.15f, 0};
    AddText(info, "", 18, kCream, kControl + 2);
    GameObject& title = scene.CreateObject("Title");
    title.transform.localPosition = {0.05f, -1.45f, 0};
    AddText(title, "PLUMTIDE", 44, kGold, kControl + 2);
    // told whenever a spin is refused for its cost, between the title and the bet controls
    GameObject& notEnough = scene.CreateObject("NotEnoughCoins");
    notEnough.transform.localPosition = {0.05f, -2.05f, -1};
    AddText(notEnough, "NOT ENOUGH COINS FOR THIS BET", 17, {1.0f, 0.45f, 0.4f, 1}, kControl + 3);
    notEnough.SetActive(false);

    // Sounds: the machine's own player (stopped at each spin's end), the spin music and the
    // feature sounds.
    auto& own = cameraObject.AddComponent<AudioSource>();
    own.playOnAwake = false;
    GameObject& music = scene.CreateObject("SpinMusic", &cameraObject);
    auto& spinMusic = music.AddComponent<AudioSource>();
    spinMusic.clip = res.LoadAudioClip("sounds/music_main.wav");
    spinMusic.loop = true;
    spinMusic.playOnAwake = false;
    spinMusic.volume = 0.6f;
    GameObject& special = scene.CreateObject("SpecialAudio", &cameraObject);
    auto& specialAudio = special.AddComponent<AudioSource>();
    specialAudio.playOnAwake = false;

    // Particles: diamonds burst from the reels at every spin, coins rain after a big win.
    GameObject& diamonds = scene.CreateObject("SendDiamonds");
    diamonds.transform.localPosition = {slots.reelOffsetX + 2 * (cell.x + slots.reelSpaceX) - 2.5f * cell.x, slots.reelOffsetY, -1};
    auto& burst = diamonds.AddComponent<ParticleSystem>();
    burst.settings = presets::Burst();
    burst.settings.playOnAwake = false;
    burst.sprite = res.LoadSprite("sprites/ui/diamond.svg", 320);
    burst.sortingOrder = kParticles;
    GameObject& coins = scene.CreateObject("CoinShower");
    coins.transform.localPosition = {0, 5.4f, -1};
    auto& shower = coins.AddComponent<ParticleSystem>();
    shower.settings = presets::CoinShower();
    shower.sprite = res.LoadSprite("sprites/ui/coin.svg", 160);
    shower.sortingOrder = kParticles;

    // The panels the spin cycle opens; their words and buttons come with the boosts and the bonus.
    UiKit kit(scene, res, PanelLook());
    slots.isOutofMoney = MakePanel(kit, "isOutofMoney", "Out of coins");
    slots.DoubleWinPanel = MakePanel(kit, "DoubleWinPanel", "Double payouts!");
    slots.BonusSpinPanel = MakePanel(kit, "BonusSpinPanel", "Bonus spin!");

    BuildPlumtideBonus(scene, slots, config);
    slots.Configure(config);
    slots.backgroundSpinAudio = spinMusic;
    slots.specialAudio = specialAudio;
    slots.sendDiamonds = burst;
    slots.coinShower = shower;
    slots.infoWord = info;
    slots.notEnoughCoins = notEnough;
    slots.freeSpinBackgroundImage = res.LoadSprite("sprites/ui/background_freespins.svg", kArtPixelsPerUnit);
    slots.freeSpinAudioClip = res.LoadAudioClip("sounds/music_freespins.wav");
    slots.openChest = res.LoadSprite("sprites/ui/chest_open.svg", 200);
    slots.winBetButtonUpLight = res.LoadSprite("sprites/ui/btn_double_lit.svg", kButtonPixelsPerUnit);
    slots.collectBonusButtonUpLight = res.LoadSprite("sprites/ui/btn_collect_lit.svg", kButtonPixelsPerUnit);
    // pressed looks the machine's file could not give
    for (size_t i = 0; i < slots.buttonInfo.size() && i < config.buttonInfo.size(); ++i)
        if (!slots.buttonInfo[i].buttonDown) {
            const ButtonFunction type = config.buttonInfo[i].functionType;
            const float ppu = type == ButtonFunction::Spin ? kSpinButtonPixelsPerUnit : kButtonPixelsPerUnit;
            slots.buttonInfo[i].buttonDown = ButtonPicture(engine, config.buttonInfo[i].buttonDown, type, true, ppu, missingArt);
        }
    if (!missingArt.empty())
        engine.log.Warning("PLUMTIDE: " + std::to_string(missingArt.size()) + " button pictures named by " +
                           std::string(kPlumtideMachineFile) + " are missing (the first: " + missingArt.front() +
                           "); the art's own buttons are shown");
    BuildPlumtidePanels(scene, slots, config);
    BuildPlumtideBoosts(scene, slots);
    BuildPlumtideExtras(scene, extras, slots);
}

}  // namespace sundral
