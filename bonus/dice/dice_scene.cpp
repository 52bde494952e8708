// The scene "demoDice": camera, tray (felt, walls, lid), spawn point, the die template, the GUI
// skin, texts, sounds, the Dice roller, AppDemo and the back button.
#include "bonus/dice/dice_scene.h"

#include <memory>

#include "bonus/dice/app_demo.h"
#include "bonus/dice/dice.h"
#include "bonus/dice/die.h"
#include "core/audio.h"
#include "core/camera.h"
#include "core/engine.h"
#include "core/mesh.h"
#include "core/physics3d.h"
#include "core/resources.h"
#include "core/sprite.h"
#include "core/ui.h"
#include "core/ui_kit.h"
#include "profile/profile_displays.h"
#include "profile/user_data_template.h"

namespace sundral {

namespace {

// The scene's draw order: the felt under the dice (meshes sort by depth), then the UI canvas
// and, last, the GUI pass's start prompt.
enum DiceDrawOrder : int {
    kFeltOrder = -10,
    // the walls' inner faces: under any die, which may lie closer to a wall than its middle
    kWallOrder = -5,
    kDiceOrder = 0,
    kHudCanvasOrder = 10,
};

// The tray's inside: x −12 … 12, z −20 … 20, floor at y 0, lid at y 14 (world units).
constexpr float kTrayHalfWidth = 12;
constexpr float kTrayHalfDepth = 20;
constexpr float kTrayHeight = 14;
constexpr float kWallThickness = 4;
// the felt (480 × 800 px) covers the floor, the wooden walls (400 × 140 px) their inner faces
constexpr float kFeltPixelsPerUnit = 20;
constexpr float kWallPixelsPerUnit = 10;
// From the camera the walls' inner faces show up to about 5.4 units above the felt before they
// leave the screen; they are drawn 6 high (a face reaching far past the screen's edge draws
// badly in the software renderer).
constexpr float kWallFaceHeight = 6;
// the dice are made up to 4 units above or below it, all under the lid
constexpr Vec3 kSpawnPoint{0, 6, 10};
constexpr Vec3 kCameraPosition{0, 40, 0};

// The floor holds the dice; walls and lid are smooth, so a die cannot lean against them on an
// edge: it slides down flat.
void AddWall(Scene& scene, const char* name, Vec3 centre, Vec3 size, float friction) {
    GameObject& wall = scene.CreateObject(name);
    wall.transform.localPosition = centre;
    auto& box = wall.AddComponent<BoxCollider>();
    box.size = size;
    box.friction = friction;
}

void BuildD6(GameObject& die) {
    die.AddComponent<MeshFilter>().mesh = D6Mesh();
    auto& renderer = die.AddComponent<MeshRenderer>();
    renderer.sortingOrder = kDiceOrder;
    auto& body = die.AddComponent<Rigidbody>();
    body.mass = 1;
    auto& box = die.AddComponent<BoxCollider>();
    box.size = {1, 1, 1};
    box.friction = 0.6f;
    box.bounciness = 0.3f;
    die.AddComponent<Die_d6>();
}


}  // namespace

std::shared_ptr<Mesh> D6Mesh() {
    static const std::shared_ptr<Mesh> kMesh = [] {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = "d6";
        // each face: its normal, the two axes spanning it as seen from outside, and its pips
        struct Face {
            Vec3 n, u, v;
            int pips;
        };
        const Face faces[6] = {
            {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, 1}, {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}, 2},
            {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}, 3}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 4},
            {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 5},   {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, 6},
        };
        std::vector<int> tris;
        for (const Face& f : faces) {
            const int base = int(mesh->vertices.size());
            const Vec3 centre = f.n * 0.5f;
            // corners top-left, top-right, bottom-right, bottom-left as seen from outside
            mesh->vertices.push_back(centre - f.u * 0.5f + f.v * 0.5f);
            mesh->vertices.push_back(centre + f.u * 0.5f + f.v * 0.5f);
            mesh->vertices.push_back(centre + f.u * 0.5f - f.v * 0.5f);
            mesh->vertices.push_back(centre - f.u * 0.5f - f.v * 0.5f);
            // the atlas holds faces 1 2 3 on its top row and 4 5 6 below, v upwards
            const float u0 = float((f.pips - 1) % 3) / 3, u1 = u0 + 1.0f / 3;
            const float v1 = 1 - float((f.pips - 1) / 3) / 2, v0 = v1 - 0.5f;
            for (Vec2 t : {Vec2{u0, v1}, Vec2{u1, v1}, Vec2{u1, v0}, Vec2{u0, v0}}) mesh->uv.push_back(t);
            for (int k = 0; k < 4; ++k) mesh->colors.push_back(Color::White());
            tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        mesh->SetTriangles(std::move(tris));
        mesh->RecalculateBounds();
        mesh->RecalculateNormals();
        return mesh;
    }();
    return kMesh;
}

const ObjectTemplate& D6Template() {
    static const ObjectTemplate kTemplate{"d6", BuildD6};
    return kTemplate;
}

void BuildDiceScene(Scene& scene) {
    Engine& engine = scene.engine();
    Resources& res = engine.Module<Resources>();
    // played from the slot machine the profile exists already; on its own the scene makes it
    EnsureUserData(engine);
    HideProfileDisplaysWhileLoaded(scene);
    res.RegisterTemplate("Prefabs/d6", D6Template());

    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform.localPosition = kCameraPosition;
    // looking straight down, the tray's far end (+z) at the top of the screen
    cameraObject.transform.localRotation = Quat::Euler(90, 0, 0);
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.orthographic = false;
    camera.fieldOfView = 60;
    camera.nearClipPlane = 1;
    camera.farClipPlane = 100;
    camera.backgroundColor = {0.07f, 0.02f, 0.16f, 1};

    // ---- The tray ---------------------------------------------------------------------------
    GameObject& felt = scene.CreateObject("Felt");
    felt.transform.localRotation = Quat::Euler(90, 0, 0);
    auto& feltPicture = felt.AddComponent<SpriteRenderer>();
    feltPicture.sprite = res.LoadSprite("sprites/dice/felt.svg", kFeltPixelsPerUnit);
    feltPicture.sortingOrder = kFeltOrder;
    const float w = kTrayHalfWidth, d = kTrayHalfDepth, h = kTrayHeight, t = kWallThickness;
    AddWall(scene, "Floor", {0, -t / 2, 0}, {2 * (w + t), t, 2 * (d + t)}, 0.6f);
    AddWall(scene, "Lid", {0, h + t / 2, 0}, {2 * (w + t), t, 2 * (d + t)}, 0);
    AddWall(scene, "WallLeft", {-w - t / 2, h / 2, 0}, {t, h, 2 * (d + t)}, 0);
    AddWall(scene, "WallRight", {w + t / 2, h / 2, 0}, {t, h, 2 * (d + t)}, 0);
    AddWall(scene, "WallNear", {0, h / 2, -d - t / 2}, {2 * w, h, t}, 0);
    AddWall(scene, "WallFar", {0, h / 2, d + t / 2}, {2 * w, h, t}, 0);
    auto wood = res.LoadTexture("sprites/dice/wall.svg");
    // the inner face of each wall, standing on the felt: {name, centre, turn about y, length}
    const struct {
        const char* name;
        Vec3 centre;
        float turn;
        float length;
    } faces[] = {{"WallLeftFace", {-w, kWallFaceHeight / 2, 0}, -90, 2 * d},
                 {"WallRightFace", {w, kWallFaceHeight / 2, 0}, 90, 2 * d},
                 {"WallNearFace", {0, kWallFaceHeight / 2, -d}, 180, 2 * w},
                 {"WallFarFace", {0, kWallFaceHeight / 2, d}, 0, 2 * w}};
    for (const auto& face : faces) {
        GameObject& o = scene.CreateObject(face.name);
        o.transform.localPosition = face.centre;
        o.transform.localRotation = Quat::Euler(0, face.turn, 0);
        o.transform.localScale = {face.length / (400 / kWallPixelsPerUnit), kWallFaceHeight / (140 / kWallPixelsPerUnit), 1};
        auto& picture = o.AddComponent<SpriteRenderer>();
        picture.sprite = Sprite::Create(wood, kWallPixelsPerUnit);
        picture.sortingOrder = kWallOrder;
    }

    GameObject& spawn = scene.CreateObject("spawnPoint");
    spawn.transform.localPosition = kSpawnPoint;

    // ---- Sounds -----------------------------------------------------------------------------
    GameObject& sounds = scene.CreateObject("Sounds");
    auto& rollAudio = sounds.AddComponent<AudioSource>();
    rollAudio.clip = res.LoadAudioClip("sounds/dice_roll.wav");
    rollAudio.playOnAwake = false;
    auto& winAudio = sounds.AddComponent<AudioSource>();
    winAudio.clip = res.LoadAudioClip("sounds/win_small.wav");
    winAudio.playOnAwake = false;

    // ---- The interface ----------------------------------------------------------------------
    UiKit kit(scene, res);
    GameObject& hud = kit.Canvas("Hud", kHudCanvasOrder);
    UIText& startText = kit.Text(hud, "startText", {0, 40, 480, 44}, "ROLL THE DICE", {.size = 32, .color = kit.look().titleColor});
    UIText& tapHere = kit.Text(hud, "TapHereText", {60, 372, 360, 56}, "TAP TO THROW", {.size = 28});
    GameObject& end = kit.Canvas("endText", kHudCanvasOrder + 1);
    kit.Fill(end, "Plaque", {70, 300, 340, 150}, {0.1f, 0.03f, 0.18f, 0.88f}, 18);
    kit.Text(end, "Won", {70, 310, 340, 44}, "YOU WIN", {.size = 30, .color = kit.look().titleColor});
    UIText& scoreText = kit.Text(end, "scoreText", {70, 356, 340, 70}, "0", {.size = 52});
    kit.Text(end, "Coins", {70, 414, 340, 30}, "COINS", {.size = 18});
    end.SetActive(false);

    // ---- The controllers --------------------------------------------------------------------
    // AppDemo updates before Dice, so a tap on the very first frame still finds the app-start
    // roll flag set and counts for nothing
    GameObject& controller = scene.CreateObject("AppDemo");
    auto& app = controller.AddComponent<AppDemo>();
    controller.AddComponent<Dice>();
    app.endText = end;
    app.startText = startText.gameObject();
    app.TapHereText = tapHere.gameObject();
    app.scoreText = scoreText;
    app.WinAudio = winAudio;
    app.RollAudio = rollAudio;
    GUIStyle start;
    start.name = "startBtn";
    start.normal.background = res.LoadTexture("sprites/dice/start_prompt.svg");
    start.fixedHeight = 120;
    app.skin = GUISkin::Default();
    app.skin.AddCustomStyle(start);

    kit.Button(hud, "Back", {20, 730, 130, 50}, "BACK", CallByNameOn(app, "Back"), 22);
}

}  // namespace sundral
