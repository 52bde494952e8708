// AppDemo: the tap, the throw, the result on the GUI pass and the way back.
#include "bonus/dice/app_demo.h"

#include <string>

#include "bonus/dice/dice.h"
#include "core/audio.h"
#include "core/camera.h"
#include "core/engine.h"
#include "core/gui.h"
#include "core/physics3d.h"
#include "core/ui.h"
#include "flow/scene_names.h"

namespace sundral {

AppDemo::AppDemo() = default;
AppDemo::~AppDemo() = default;

const CallTable* AppDemo::Calls() const {
    static const CallTable table = CallTable::Of<AppDemo>({
        {"UpdateRoll", &AppDemo::UpdateRoll},
        {"Back", &AppDemo::Back},
    }, Behaviour::Calls());
    return &table;
}

void AppDemo::Awake() {
    memoryScore = std::make_unique<MemoryScore>(engine().runState);
    // The registries outlive the scene: dice of an earlier visit (paid again if left before a
    // throw, or pushed and read though their objects died with that scene) are forgotten here.
    Dice::ForgetEarlierVisit(engine());
}

void AppDemo::Start() {
    const Screen& screen = engine().screen;
    GameAreaRect = {30, 30, float(screen.width) - 60, float(screen.height) - 60};
    Physics::Of(engine()).gravity = kDiceGravity;
}

void AppDemo::Update(float) { UpdateRoll(); }

bool AppDemo::PointInRect(Vec2 p, Rect r) { return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height; }

Vec2 AppDemo::GuiMousePosition() {
    if (TapHereText) TapHereText->SetActive(false);
    Camera* camera = Camera::Main(engine());
    const Vec2 pointer = input().mousePosition();
    if (!camera) return {pointer.x, float(engine().screen.height) - pointer.y};
    const Vec3 viewport = camera->ScreenToViewportPoint({pointer.x, pointer.y, 0});
    const Rect pixels = camera->pixelRect();
    return {viewport.x * pixels.width, (1 - viewport.y) * pixels.height};
}

Vec3 AppDemo::Force() {
    const float r1 = random().Value(), r2 = random().Value(), r3 = random().Value();
    const Vec3 p = spawnPoint ? spawnPoint->transform.position() : Vec3{};
    return (p + Vec3{0, 0.75f + 48 * r1, -6 - 8 * r2}).Normalized() * -(90 + 70 * r3);
}

void AppDemo::UpdateRoll() {
    DiceRegistry& reg = Dice::Registry(engine());
    // 1. the end of the roll, once
    if (canPlayWinAudio && !reg.rolling && WinAudio) {
        canPlayWinAudio = false;
        WinAudio->Play();
        if (TapHereText) TapHereText->SetActive(false);
    }
    // 2. one roll per visit
    if (diceRolledFlag) return;
    // 3.
    spawnPoint = engine().Find("spawnPoint");
    // 4. a press inside the play area while no roll runs throws
    if (!input().GetMouseButtonDown()) return;
    const Vec2 at = GuiMousePosition();
    if (!PointInRect(at, GameAreaRect) || reg.rolling) return;
    diceRolledFlag = true;
    canPlayWinAudio = true;
    Dice::Clear(engine());
    const Vec3 from = spawnPoint ? spawnPoint->transform.position() : Vec3{};
    Dice::Roll(engine(), "2d6", DieType, from, Force());
    if (RollAudio) RollAudio->Play();
}

void AppDemo::OnGUI() {
    Gui& gui = engine().Module<Gui>();
    const Screen& screen = engine().screen;
    gui.SetMatrix(GuiMatrix::Scale(float(screen.width) / native_width, float(screen.height) / native_height));
    gui.SetSkin(&skin);
    const bool rolling = Dice::Registry(engine()).rolling;
    if (!rolling && !diceRolledFlag) {
        if (const GUIStyle* style = skin.FindStyle("startBtn")) {
            // a height of 0 takes the style's fixed height
            const float height = style->fixedHeight;
            gui.Box({native_width * 0.125f, native_height * 0.5f - height / 2, native_width * 0.75f, height}, "", *style);
        }
    }
    if (diceRolledFlag && !rolling) {
        if (scoreText) scoreText->text = std::to_string(Dice::Value(engine(), ""));
        if (endText) endText->SetActive(true);
        if (startText) startText->SetActive(false);
    }
}

void AppDemo::Back() {
    if (memoryScore) memoryScore->setCoins(float(Dice::Value(engine(), "")));
    Physics::Of(engine()).gravity = kNormalGravity;
    engine().LoadScene(DefData::mainScene);
}

}  // namespace sundral
