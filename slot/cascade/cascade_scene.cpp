// The scene "CascadeSlots": camera, background, the board (back, frame, five trap doors), the
// paylines' drawings, the buttons and displays named by the machine's file, the free-spin
// display, the pay table drawn from the machine's data, sounds, the coin shower and the
// explosion, the player's displays, the machine itself and the AUTO button with its panel.
#include "slot/cascade/cascade_scene.h"

#include <cmath>
#include <string>

#include "core/audio.h"
#include "core/camera.h"
#include "core/engine.h"
#include "core/line_renderer.h"
#include "core/number_text.h"
#include "core/particles.h"
#include "core/physics2d.h"
#include "core/physics3d.h"
#include "core/resources.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
#include "core/ui_kit.h"
#include "effects/particle_presets.h"
#include "profile/user_data.h"
#include "profile/user_data_template.h"
#include "slot/cascade/cascade_autoplay_panel.h"
#include "slot/cascade/drop_slots.h"
#include "slot/cascade/spent_explosion.h"
#include "slot/rules/cascade_config.h"
#include "slot/shared/paylines.h"

namespace sundral {

namespace {

// The scene's draw order, back to front: the world's sprites, lines and texts, then the UI
// canvases, drawn over the whole world in their order (the highest takes a press first).
enum DrawOrder : int {
    kBackgroundOrder = -10,
    kBoardBackOrder = -5,
    kDoorOrder = 0,
    kSymbolOrder = 5,
    kFrameOrder = 8,
    kPaylineOrder = 12,
    kControlOrder = 20,
    kCaptionOrder = 22,
    kParticleOrder = 30,
    // the AUTO button right of Spin and its status line, under the panels
    kAutoButtonCanvasOrder = 40,
    kPayTableOrder = 50,
    kAutoplayPanelOrder = 51,
};

constexpr Color kGold{1.0f, 0.886f, 0.478f, 1};
constexpr Color kIce{0.78f, 0.95f, 1.0f, 1};

// Art at 100 pixels per world unit; symbols are 256 px pictures one unit wide before iconSize.
constexpr float kArtPixelsPerUnit = 100;
constexpr float kSymbolPixelsPerUnit = 256;
constexpr float kButtonPixelsPerUnit = 225;
constexpr float kSpinButtonPixelsPerUnit = 170;
constexpr float kMaxBetPixelsPerUnit = 200;
constexpr float kDisplayPixelsPerUnit = 200;
// The camera looks at the board's centre line (the drop's fixed offsets put the board left of
// x = 0), low enough that new symbols appear from above the view.
constexpr Vec3 kCameraPosition{-0.555f, -0.9f, -10};
constexpr float kOrthographicSize = 5.12f;
// Door 0's height decides where new symbols appear: every spawn must lie above the landing
// line and every resting symbol below it.
constexpr float kDoorY = -4.6f;
constexpr float kLandingLine = 5;
// the player's displays sit in a row along the top of the view
constexpr float kProfileRowY = 3.85f;
constexpr int kVelocityIterations = 30;

SpriteRenderer& AddPicture(GameObject& o, const std::shared_ptr<Sprite>& sprite, int order) {
    auto& picture = o.AddComponent<SpriteRenderer>();
    picture.sprite = sprite;
    picture.sortingOrder = order;
    return picture;
}

TextMesh& AddText(GameObject& o, std::string text, int fontSize, Color color, int order) {
    auto& label = o.AddComponent<TextMesh>();
    label.text = std::move(text);
    label.characterSize = 0.1f;
    label.fontSize = fontSize;
    label.anchor = TextAnchor::MiddleCenter;
    label.alignment = TextAlignment::Center;
    label.color = color;
    label.font = "DejaVuSans-Bold";
    label.sortingOrder = order;
    return label;
}

std::shared_ptr<Sprite> Art(Resources& res, const std::string& name, float ppu = kArtPixelsPerUnit) {
    return res.LoadSprite("sprites/cascade/" + name + ".svg", ppu);
}

void ShowMachineError(Scene& scene) {
    GameObject& o = scene.CreateObject("MachineError");
    o.transform.localPosition = kCameraPosition + Vec3{0, 0, 10};
    AddText(o, "This machine is out of order.", 26, kIce, kControlOrder);
}

// The caption over a display or a pair of buttons.
std::string_view DisplayCaption(DisplayFunction type) {
    switch (type) {
        case DisplayFunction::LineCount: return "LINES";
        case DisplayFunction::BetAmount: return "BET";
        case DisplayFunction::TotalBet: return "TOTAL BET";
        case DisplayFunction::TotalWin: return "WIN";
    }
    return "";
}

float ButtonPixelsPerUnit(ButtonFunction type) {
    if (type == ButtonFunction::Spin) return kSpinButtonPixelsPerUnit;
    if (type == ButtonFunction::MaxBet) return kMaxBetPixelsPerUnit;
    return kButtonPixelsPerUnit;
}

std::string_view ButtonCaption(ButtonFunction type) {
    switch (type) {
        case ButtonFunction::MaxBet: return "MAX BET";
        case ButtonFunction::PayTable: return "PAYS";
        case ButtonFunction::Lobby: return "LOBBY";
        default: return "";
    }
}

void BuildBoard(Scene& scene, Resources& res, DropSlots& slots, float cell) {
    const float w = cell;
    const float left = -2.5f * w - 0.65f;
    const float right = 4 * 1.05f * w + left + w;
    const float centreX = (left + right) / 2, centreY = kDoorY + 1.5f * w;
    // the frame's window (540 × 320 px) is drawn a little larger than the board
    const Vec3 frameScale{(right - left + 0.3f) / 5.4f, (3 * w + 0.3f) / 3.2f, 1};
    GameObject& back = scene.CreateObject("BoardBack");
    back.transform.localPosition = {centreX, centreY, 1};
    back.transform.localScale = frameScale;
    AddPicture(back, Art(res, "board_back"), kBoardBackOrder);
    GameObject& frame = scene.CreateObject("BoardFrame");
    frame.transform.localPosition = {centreX, centreY, 0};
    frame.transform.localScale = frameScale;
    AddPicture(frame, Art(res, "board_frame"), kFrameOrder);

    // A static door under each column, its top at the door height: hiding it takes its collider
    // out of the world and the column falls out.
    auto doorPicture = res.LoadTexture("sprites/cascade/door.svg");
    for (int c = 0; c < kReelCount; ++c) {
        GameObject& door = scene.CreateObject("TrapDoor " + std::to_string(c));
        door.transform.localPosition = {float(c) * 1.05f * w + left + w / 2, kDoorY, 0};
        door.transform.localScale = {w, 1, 1};
        auto& picture = AddPicture(door, doorPicture ? Sprite::Create(doorPicture, kArtPixelsPerUnit, {0.5f, 1}) : nullptr,
                                   kDoorOrder);
        auto& collider = door.AddComponent<BoxCollider2D>();
        collider.size = {1, 0.24f};
        collider.offset = {0, -0.12f};
        collider.restitution = 0;
        slots.trapDoors[size_t(c)] = picture;
    }
}

void BuildControls(Scene& scene, Resources& res, const CascadeConfig& config) {
    for (const ButtonInfo& b : config.buttonInfo) {
        if (b.sprite.name.empty()) continue;
        GameObject& button = scene.CreateObject(b.sprite.name);
        button.transform.localPosition = b.sprite.position;
        auto& picture = AddPicture(button, res.LoadSprite(b.buttonUp, ButtonPixelsPerUnit(b.functionType)), kControlOrder);
        auto& collider = button.AddComponent<BoxCollider>();
        const Vec3 size = picture.bounds().size();
        collider.size = {size.x > 0 ? size.x : 0.8f, size.y > 0 ? size.y : 0.5f, 0.2f};
        if (const std::string_view caption = ButtonCaption(b.functionType); !caption.empty()) {
            GameObject& label = scene.CreateObject(b.sprite.name + " Caption");
            label.transform.localPosition = b.sprite.position + Vec3{0, -0.42f, 0};
            AddText(label, std::string(caption), 11, kIce, kCaptionOrder);
        }
    }
    auto box = Art(res, "display_box", kDisplayPixelsPerUnit);
    for (const DisplayInfo& d : config.displayInfo) {
        if (d.textObject.name.empty()) continue;
        GameObject& back = scene.CreateObject(d.textObject.name + " Back");
        back.transform.localPosition = d.textObject.position + Vec3{0, 0, 0.1f};
        AddPicture(back, box, kControlOrder);
        GameObject& text = scene.CreateObject(d.textObject.name);
        text.transform.localPosition = d.textObject.position;
        AddText(text, "", 24, kGold, kCaptionOrder);
        GameObject& caption = scene.CreateObject(d.textObject.name + " Caption");
        caption.transform.localPosition = d.textObject.position + Vec3{0, 0.32f, 0};
        AddText(caption, std::string(DisplayCaption(d.functionType)), 11, kIce, kCaptionOrder);
    }
}

// The scene's panels: gold titles, ice labels, the machine's panel picture, plain blue buttons.
UiLook PanelLook() {
    UiLook look;
    look.titleColor = kGold;
    look.labelColor = kIce;
    look.panelSprite = "sprites/cascade/panel.svg";
    look.buttonSprite = "";
    look.buttonColor = {0.12f, 0.45f, 0.85f, 1};
    return look;
}

// The pay table, drawn from the machine's data: each drawable symbol's picture and what its
// runs pay, the wild and the scatter explained. Closed by any press or Escape.
GameObject* BuildPayTable(Scene& scene, Resources& res, DropSlots& slots, const CascadeConfig& config) {
    UiKit kit(scene, res, PanelLook());
    ModalPanel panel = kit.Panel("Paytable", {30, 70, 420, 660}, "PAYS", kPayTableOrder);
    const int drawable = int(config.iconInfo.size()) - 1;
    const float rowHeight = drawable > 0 ? std::min(56.0f, 520.0f / float(drawable)) : 56;
    for (int i = 0; i < drawable; ++i) {
        const IconInfo& icon = config.iconInfo[size_t(i)];
        const float y = 62 + float(i) * rowHeight;
        kit.Image(*panel.back, "Symbol " + std::to_string(i), {24, y, rowHeight - 6, rowHeight - 6}, icon.sprite);
        std::string pays;
        if (icon.iconType == IconType::Scatter)
            pays = "3+ anywhere: free spins (3, 8, 15 …)";
        else if (icon.iconType == IconType::Bonus)
            pays = "no pay";
        else {
            if (icon.xTwo > 0) pays += "2: " + FloatText(icon.xTwo) + "   ";
            pays += "3: " + FloatText(icon.xThree) + "   4: " + FloatText(icon.xFour) + "   5: " + FloatText(icon.xFive);
            if (icon.iconType == IconType::Wild) pays += "   (wild)";
        }
        kit.Text(*panel.back, "Pays " + std::to_string(i), {24 + rowHeight, y, 340 - rowHeight, rowHeight - 6}, pays,
                 {.size = 15, .alignment = TextAnchor::MiddleLeft, .wordWrap = false});
    }
    kit.Text(*panel.back, "Note", {20, 586, 380, 30}, "Wins × bet per line. Winning symbols explode and refill.",
             {.size = 12, .fontStyle = FontStyle::Normal});
    kit.Button(*panel.back, "PaytableClose", {130, 612, 160, 40}, "CLOSE", CallByNameOn(slots, "PaytableClose"), 18);
    return panel.root;
}

// While this scene runs the player's displays stand in a row along its top; leaving puts them
// back where the profile keeps them for the other scenes.
class ProfileDisplaysPlacement : public Behaviour {
public:
    void Awake() override {
        auto* profile = engine().FindWithTag("Player") ? engine().FindWithTag("Player")->GetComponent<UserData>() : nullptr;
        if (!profile) return;
        for (GameObject* group : {profile->objCoinInfo.Get(), profile->objExpInfo.Get(), profile->objLevelInfo.Get()}) {
            if (!group) continue;
            moved_.push_back({Ref<GameObject>(group), group->transform.localPosition});
            group->transform.localPosition = {group->transform.localPosition.x + kCameraPosition.x, kProfileRowY,
                                              group->transform.localPosition.z};
        }
    }
    void OnDestroy() override {
        for (auto& [group, position] : moved_)
            if (group) group->transform.localPosition = position;
    }
    std::string_view ClassName() const override { return "ProfileDisplaysPlacement"; }

private:
    std::vector<std::pair<Ref<GameObject>, Vec3>> moved_;
};

}  // namespace

std::optional<std::string> DropLayoutFault(const CascadeConfig& config) {
    const float h = config.iconSize;
    for (int s = 0; s < kRowCount; ++s) {
        const float spawn = 0.25f * h - 1.05f * kDoorY + float(s) * 1.25f * h;
        const float rest = kDoorY + float(s) * h;
        if (!(spawn > kLandingLine) || !(rest < kLandingLine))
            return "cell " + std::to_string(s) + " of " + config.name + " would appear at y " + std::to_string(spawn) +
                   " and rest at y " + std::to_string(rest) + "; symbols must appear above y 5 and rest below it";
    }
    return std::nullopt;
}

void BuildCascadeSlots(Scene& scene) {
    Engine& engine = scene.engine();
    Resources& res = engine.Module<Resources>();

    GameObject& cameraObject = scene.CreateObject("CascadeCamera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform.localPosition = kCameraPosition;
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = kOrthographicSize;
    camera.aspect = kPortraitAspect;
    camera.backgroundColor = {0.05f, 0.03f, 0.14f, 1};

    // A landing symbol stops the stack below it within one step, so the symbols under it are not
    // pushed into a second fall (and a second landing sound).
    scene.System<Physics2DWorld>().velocityIterations = kVelocityIterations;

    GameObject& background = scene.CreateObject("Background");
    background.transform.localPosition = {kCameraPosition.x, kCameraPosition.y, 5};
    AddPicture(background, Art(res, "background"), kBackgroundOrder);

    // The profile first, as the lobby would have made it.
    EnsureUserData(engine);

    const auto file = engine.ResolveAsset(kCascadeMachineFile);
    CascadeConfigResult machine;
    if (file)
        machine = LoadCascadeConfig(*file);
    else
        machine.error = std::string(kCascadeMachineFile) + ": the file is missing";
    if (!machine) {
        engine.log.Error("CASCADE: " + machine.error);
        ShowMachineError(scene);
        return;
    }
    const CascadeConfig& config = *machine;
    const float cell = config.iconSize;  // a symbol's picture is one unit wide before iconSize
    // a layout that breaks the drop is a fault of the machine's data
    if (const auto fault = DropLayoutFault(config)) {
        engine.log.Error("CASCADE: " + *fault);
        ShowMachineError(scene);
        return;
    }
    scene.CreateObject("ProfileDisplays").AddComponent<ProfileDisplaysPlacement>();

    GameObject& title = scene.CreateObject("Title");
    title.transform.localPosition = {kCameraPosition.x, 3.1f, 0};
    AddText(title, "GEMFALL", 44, kGold, kCaptionOrder);

    // Autoplay from the UI, made before the machine so that in each frame it sees the player's
    // Spin and back key before the machine acts on them.
    auto& autoplay = scene.CreateObject("CascadeAutoplay").AddComponent<CascadeAutoplayPanel>();
    auto& slots = cameraObject.AddComponent<DropSlots>();
    slots.iconPixelsPerUnit = kSymbolPixelsPerUnit;
    slots.symbolSortingOrder = kSymbolOrder;
    BuildBoard(scene, res, slots, cell);
    BuildControls(scene, res, config);
    machine::MakeLineDrawings(scene, config.linesInfo.lineInfo, "Paylines", kPaylineOrder);

    // The free-spin display: its panel and the count of spins left.
    GameObject& freeSpins = scene.CreateObject("FreeSpins");
    freeSpins.transform.localPosition = {kCameraPosition.x, 2.15f, -1};
    AddPicture(freeSpins, Art(res, "freespin_panel", 200), kControlOrder);
    GameObject& freeLabel = scene.CreateObject("FreeSpinsLabel", &freeSpins);
    freeLabel.transform.localPosition = {-0.25f, 0, 0};
    AddText(freeLabel, "FREE SPINS", 18, kIce, kCaptionOrder);
    GameObject& freeCount = scene.CreateObject("FreeSpinsCount", &freeSpins);
    freeCount.transform.localPosition = {0.6f, 0, 0};
    auto& count = AddText(freeCount, "", 26, kGold, kCaptionOrder);

    // Sounds: the machine's own player and the feature sounds.
    auto& own = cameraObject.AddComponent<AudioSource>();
    own.playOnAwake = false;
    GameObject& special = scene.CreateObject("SpecialAudio", &cameraObject);
    auto& specialAudio = special.AddComponent<AudioSource>();
    specialAudio.playOnAwake = false;

    // Coins rain from above the board while the shown balance counts up.
    GameObject& coins = scene.CreateObject("CoinShower");
    coins.transform.localPosition = {kCameraPosition.x, 4.4f, -1};
    auto& shower = coins.AddComponent<ParticleSystem>();
    shower.settings = presets::CoinShower();
    shower.sprite = Art(res, "coin", 160);
    shower.sortingOrder = kParticleOrder;

    slots.Configure(config);
    slots.coinShower = shower;
    slots.specialAudio = specialAudio;
    slots.scatterObject = freeSpins;
    slots.scatterCountObject = count;
    slots.explosionParticle = CascadeExplosionTemplate(Art(res, "spark", 160), kParticleOrder);
    slots.Paytable = BuildPayTable(scene, res, slots, config);
    BuildCascadeAutoplay(scene, PanelLook(), autoplay, slots, kAutoButtonCanvasOrder, kAutoplayPanelOrder);
}

}  // namespace sundral
