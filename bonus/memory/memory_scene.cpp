// The scene "memorygame_ox": a card table seen from straight above, the cards dealt by Shuffle
// from assets/config/memory.json, the title, the end text and the back button. A memory file that
// cannot be read leaves the table with a notice and the back button (the carrier keeps its 0).
#include "bonus/memory/memory_scene.h"

#include <memory>
#include <string>
#include <vector>

#include "bonus/memory/memory_data.h"
#include "bonus/memory/memory_game.h"
#include "core/audio.h"
#include "core/camera.h"
#include "core/engine.h"
#include "core/resources.h"
#include "core/sprite.h"
#include "core/ui.h"
#include "core/ui_kit.h"
#include "flow/scene_names.h"
#include "profile/profile_displays.h"
#include "profile/user_data_template.h"

namespace sundral {

namespace {

// Draw order, back to front: world sprites and meshes first, then the UI canvases.
enum DrawOrder : int {
    kTableOrder = -10,
    kCardOrder = 0,
    kHudOrder = 10,
};

// The camera looks straight down (screen up is +z) and frames three columns and nine rows of
// cards between the title strip (80 px of 800) and the back button strip (from 732 px), the
// columns left of the prize list.
constexpr Vec3 kCameraPosition{1.31f, 20.0f, 0.265f};
constexpr float kCameraHalfHeight = 6.58f;
// the table picture (600 × 1024) covers the camera's view exactly
constexpr float kTablePixelsPerUnit = 1024.0f / (2 * kCameraHalfHeight);

const Color kGold{1.0f, 0.886f, 0.478f, 1};
const Color kCream{1.0f, 0.957f, 0.863f, 1};

UiLook MemoryLook() {
    UiLook look;
    look.panelColor = {0.09f, 0.03f, 0.16f, 0.96f};
    return look;
}

void BuildCamera(Scene& scene, GameObject& cameraObject) {
    cameraObject.tag = "MainCamera";
    cameraObject.transform.localPosition = kCameraPosition;
    cameraObject.transform.SetLocalEulerAngles({90, 0, 0});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = kCameraHalfHeight;
    camera.aspect = kPortraitAspect;
    camera.nearClipPlane = 0.3f;
    camera.farClipPlane = 60;
    camera.backgroundColor = {0.03f, 0.09f, 0.08f, 1};
    (void)scene;
}

void BuildTable(Scene& scene, Resources& res) {
    GameObject& table = scene.CreateObject("Table");
    // a little below the cards, lying in the x–z plane like them
    table.transform.localPosition = {kCameraPosition.x, -0.2f, kCameraPosition.z};
    table.transform.SetLocalEulerAngles({90, 0, 0});
    auto& picture = table.AddComponent<SpriteRenderer>();
    picture.sprite = res.LoadSprite("sprites/memory/table.svg", kTablePixelsPerUnit);
    picture.sortingOrder = kTableOrder;
}

// The title, the end text (hidden until the game ends) and the back button.
void BuildInterface(Scene& scene, Resources& res, bool playable) {
    UiKit kit(scene, res, MemoryLook());
    GameObject& root = kit.Canvas(std::string(kMemoryUiRootName), kHudOrder);
    kit.Text(root, "Title", {0, 6, 480, 44}, "MEMORY", {.size = 34, .color = kGold});
    kit.Text(root, "Hint", {0, 48, 480, 26}, playable ? "Turn three of a kind to win their coins" : "",
             {.size = 16, .color = kCream, .fontStyle = FontStyle::Normal});

    auto& info = root.AddComponent<MemoryScoreInfo>();
    auto& jingle = root.AddComponent<AudioSource>();
    jingle.clip = res.LoadAudioClip("sounds/win_small.wav");
    jingle.playOnAwake = false;

    // over the title strip, so the whole table stays in sight during the reveal
    UIImage& end = kit.Fill(root, "EndText", {10, 4, 460, 74}, {0.09f, 0.03f, 0.16f, 1}, 14);
    kit.Text(end.gameObject(), "Caption", {0, 2, 460, 24}, "THREE OF A KIND!", {.size = 16, .color = kCream});
    UIText& prize = kit.Text(end.gameObject(), "YouWinText", {0, 24, 460, 48}, "", {.size = 36, .color = kGold});
    end.gameObject().SetActive(false);
    info.endtexton = end.gameObject();
    info.youWinText = prize;

    GameObject& holder = scene.CreateObject("BackButton", &root);
    auto& back = holder.AddComponent<LoadLevelButton>();
    back.LevelName = std::string(DefData::mainScene);
    kit.Button(holder, "Back", {14, 740, 150, 52}, "BACK", CallByNameOn(back, "Back"));
}

// What each picture is worth, in the column right of the cards, in the file's order.
void BuildPrizeList(Scene& scene, Resources& res, const MemoryConfig& config) {
    GameObject* root = scene.Find(kMemoryUiRootName);
    if (!root) return;
    UiKit kit(scene, res, MemoryLook());
    // an invisible box the column is laid out in
    UIImage& column = kit.Fill(*root, "Prizes", {301, 106, 144, 602}, Color::Clear());
    column.raycastTarget = false;
    GameObject& list = column.gameObject();
    kit.Text(list, "Caption", {0, 6, 144, 24}, "PRIZES", {.size = 16, .color = kCream});
    const float row = 570.0f / float(kMaxMemoryKinds);
    for (size_t i = 0; i < config.cards.size(); ++i) {
        const float y = 34 + row * float(i) + (row - 46) * 0.5f;
        UIImage& picture = kit.Image(list, "Picture " + std::to_string(i), {10, y, 46, 46}, config.cards[i]);
        picture.raycastTarget = false;
        kit.Text(list, "Value " + std::to_string(i), {62, y, 78, 46}, std::to_string(config.value[i]),
                 {.size = 20, .color = kGold, .alignment = TextAnchor::MiddleLeft});
    }
}

void ShowOutOfOrder(Scene& scene, Resources& res) {
    UiKit kit(scene, res, MemoryLook());
    GameObject& canvas = kit.Canvas("Notice", kHudOrder);
    kit.Text(canvas, "OutOfOrder", {40, 340, 400, 120}, "This game is out of order.", {.size = 24, .color = kCream});
}

}  // namespace

void BuildMemoryGame(Scene& scene) {
    Engine& engine = scene.engine();
    Resources& res = engine.Module<Resources>();
    // played from the slot machine the profile exists already; on its own the scene makes it
    EnsureUserData(engine);
    HideProfileDisplaysWhileLoaded(scene);

    const PictureCheck pictureLoads = [&engine](std::string_view path) {
        const auto file = engine.ResolveAsset(path);
        return file && Resources::ReadImageSize(*file).has_value();
    };
    MemoryConfigResult data;
    if (const auto file = engine.ResolveAsset(kMemoryConfigFile))
        data = LoadMemoryConfig(*file, pictureLoads);
    else
        data.error = std::string(kMemoryConfigFile) + ": the file is missing";
    if (!data) engine.log.Error("MEMORY: " + data.error);

    GameObject& cameraObject = scene.CreateObject(std::string(kMemoryCameraName));
    BuildCamera(scene, cameraObject);
    BuildTable(scene, res);
    BuildInterface(scene, res, bool(data));
    if (!data) {
        ShowOutOfOrder(scene, res);
        return;
    }

    cameraObject.AddComponent<Logic>();
    cameraObject.AddComponent<ClickController>();
    auto& shuffle = cameraObject.AddComponent<Shuffle>();
    shuffle.memorycard = MemoryCardTemplate(res, kCardOrder);
    for (const std::string& path : data.config.cards) shuffle.cards.push_back(res.LoadTexture(path));
    shuffle.value = data.config.value;
    BuildPrizeList(scene, res, data.config);
}

}  // namespace sundral
