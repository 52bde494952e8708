// The showcase scene: background and symbol sprites, a payline, a 3D title, a spinning cube and a
// turning two-sided card under a perspective camera, coin shower, burst and explosion particles,
// a light glow, an immediate-mode panel and a retained-UI bar with a drop-down, and sounds.
#include "examples/showcase.h"

#include <algorithm>
#include <cmath>

#include "core/animation.h"
#include "core/camera.h"
#include "core/engine.h"
#include "core/gui.h"
#include "core/light.h"
#include "core/line_renderer.h"
#include "core/mesh.h"
#include "core/particles.h"
#include "effects/particle_presets.h"
#include "core/resources.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
#include "core/ui.h"
#include "core/ui_kit.h"

namespace sundral {

namespace {

// A sprite from the art folder, or a plain panel of the same world size when the file is absent.
std::shared_ptr<Sprite> SpriteOrPanel(Resources& res, const char* path, float pixelsPerUnit, Vec2 fallbackPixels) {
    if (auto s = res.LoadSprite(path, pixelsPerUnit)) return s;
    // With no texture the rect alone gives the size, as pixels divided by pixelsPerUnit: 256 x 256
    // at 256 is 1 x 1 unit, and the background's 600 x 1024 at 102.4 is about 5.86 x 10 units, the
    // full height of the 2D view.
    auto s = Sprite::Create(nullptr, pixelsPerUnit);
    s->rect = {0, 0, fallbackPixels.x, fallbackPixels.y};
    return s;
}

// A card: the front (gold) and the back (purple) are two sub-meshes with their own materials;
// each is wound to face its own side, and back faces are culled, so the card shows one face at a time.
std::shared_ptr<Mesh> CardMesh(float w, float h) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Card";
    float x = w * 0.5f, y = h * 0.5f;
    // Vertices 0 to 3 are the front, 4 to 7 the same four corners again for the back. Shared
    // corners would have to carry one uv, colour and normal for two opposite sides.
    mesh->vertices = {{-x, y, 0}, {x, y, 0}, {x, -y, 0}, {-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}, {-x, -y, 0}};
    // On the back u runs the other way: seen from behind, +x is on the left, so u is 0 there and
    // the picture is not mirrored.
    mesh->uv = {{0, 1}, {1, 1}, {1, 0}, {0, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}};
    mesh->colors = {Color::White(), Color::White(), {1, 0.8f, 0.6f, 1}, {1, 0.8f, 0.6f, 1},
                    Color::White(), Color::White(), {0.7f, 0.7f, 1, 1},  {0.7f, 0.7f, 1, 1}};
    mesh->SetSubMeshCount(2);
    // front faces -z (towards the camera): clockwise as seen from there
    mesh->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
    // back faces +z: the same outline the other way round
    mesh->SetTriangles({5, 4, 7, 5, 7, 6}, 1);
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    return mesh;
}

// A loop that grows the sprite from 1 to 1.12 and back; the first and last keys are equal, so it
// repeats without a jump. `phase` stretches both halves rather than shifting the start: 0 gives a
// loop of 1.2 s, 0.2 one of 1.6 s, so symbols that start together drift apart.
std::shared_ptr<AnimationClip> BobClip(float phase) {
    auto clip = std::make_shared<AnimationClip>("Bob");
    clip->wrapMode = WrapMode::Loop;
    float s0 = 1.0f, s1 = 1.12f;
    clip->AddKey(AnimatedProperty::LocalScale, 0, {s0, s0, 1})
        .AddKey(AnimatedProperty::LocalScale, 0.6f + phase, {s1, s1, 1})
        .AddKey(AnimatedProperty::LocalScale, 1.2f + 2 * phase, {s0, s0, 1});
    return clip;
}

// Fills the scene and gives `show` a reference to each part that Update, Spin or SetTheme changes
// later. Parts without a reference, such as the symbols and the payline, are finished here.
void BuildWorld(Scene& scene, Showcase& show, Resources& res) {
    // the 2D view: portrait, fixed aspect, 10 units tall
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform.localPosition = {0, 0, -10};
    Camera& c = cam.AddComponent<Camera>();
    // Half the view's height: the view spans y = -5 to 5, so the coin shower at y = 5.3 starts
    // just above its top edge.
    c.orthographicSize = 5;
    c.aspect = kPortraitAspect;
    c.backgroundColor = {0.06f, 0.04f, 0.1f, 1};
    show.mainCamera = c;

    GameObject& bg = scene.CreateObject("Background");
    bg.transform.localPosition = {0, 0, 5};
    auto& bgr = bg.AddComponent<SpriteRenderer>();
    bgr.sprite = SpriteOrPanel(res, "sprites/ui/background.svg", 102.4f, {600, 1024});
    // The sorting orders stack the 2D view from here up: background -10, payline 5, texts 10,
    // coins 20, burst 21, explosion 22.
    bgr.sortingOrder = -10;

    const char* symbols[] = {"plum", "cherry", "seven", "bell", "lemon"};
    for (int i = 0; i < 5; ++i) {
        GameObject& s = scene.CreateObject(std::string("Symbol ") + symbols[i]);
        // Five centres 1.1 apart around x = 0: i = 0 gives -2.2, i = 2 gives 0 and i = 4 gives
        // 2.2. The payline repeats these x values, so a change here needs one there.
        s.transform.localPosition = {-2.2f + 1.1f * float(i), 1.6f, 0};
        auto& sr = s.AddComponent<SpriteRenderer>();
        sr.sprite = SpriteOrPanel(res, (std::string("sprites/symbols/") + symbols[i] + ".svg").c_str(), 256, {256, 256});
        sr.color = i == 2 ? Color::White() : Color{1, 1, 1, 0.92f};
        auto& anim = s.AddComponent<Animation>();
        anim.AddClip(BobClip(0.05f * float(i)));
        anim.playAutomatically = true;
    }

    GameObject& line = scene.CreateObject("Payline");
    auto& lr = line.AddComponent<LineRenderer>();
    // The five inner points lie on the symbol columns and alternate between y = 1.2 and 2.1; the
    // two outer ones carry the line flat 0.55 units past the first and last column.
    lr.positions = {{-2.75f, 1.2f, -1}, {-2.2f, 1.2f, -1}, {-1.1f, 2.1f, -1}, {0, 1.2f, -1}, {1.1f, 2.1f, -1}, {2.2f, 1.2f, -1}, {2.75f, 1.2f, -1}};
    lr.SetWidth(0.07f, 0.07f);
    lr.SetColors({1, 0.85f, 0.2f, 0.95f}, {1, 0.3f, 0.4f, 0.95f});
    lr.sortingOrder = 5;

    GameObject& title = scene.CreateObject("Title");
    title.transform.localPosition = {0, 3.75f, -1};
    auto& tm = title.AddComponent<TextMesh>();
    tm.text = "<color=#ffd34d>Sundral</color> Slots";
    tm.font = "DejaVuSans-Bold";
    tm.characterSize = 0.05f;
    tm.fontSize = 96;
    tm.anchor = TextAnchor::MiddleCenter;
    tm.alignment = TextAlignment::Center;
    tm.sortingOrder = 10;

    GameObject& hello = scene.CreateObject("Greeting");
    hello.transform.localPosition = {0, 2.95f, -1};
    auto& hm = hello.AddComponent<TextMesh>();
    hm.characterSize = 0.05f;
    hm.fontSize = 40;
    hm.anchor = TextAnchor::MiddleCenter;
    hm.alignment = TextAlignment::Center;
    hm.color = {0.85f, 0.9f, 1, 1};
    hm.sortingOrder = 10;
    // No text is set above because Update writes it every frame from the player's name.
    show.greeting = hm;

    GameObject& light = scene.CreateObject("Glow");
    light.transform.localPosition = {0, 3.7f, -0.5f};
    auto& l = light.AddComponent<Light>();
    l.color = {1, 0.7f, 0.3f, 1};
    l.range = 3.2f;
    // A first value only: Update sets the intensity anew each frame from lightLevel.
    l.intensity = show.lightLevel;
    show.glow = l;

    GameObject& shower = scene.CreateObject("Coin Shower");
    shower.transform.localPosition = {0, 5.3f, -2};
    auto& cs = shower.AddComponent<ParticleSystem>();
    cs.settings = presets::CoinShower();
    // The preset comes back by value, so this lower rate touches this emitter alone.
    cs.settings.rateOverTime = 6;
    cs.sprite = res.LoadSprite("sprites/ui/coin.svg");
    cs.sortingOrder = 20;

    GameObject& burst = scene.CreateObject("Burst");
    burst.transform.localPosition = {0, 1.6f, -2};
    auto& bp = burst.AddComponent<ParticleSystem>();
    bp.settings = presets::Burst();
    // The burst waits for Spin to play it instead of going off as the scene starts.
    bp.settings.playOnAwake = false;
    bp.sprite = res.LoadSprite("sprites/ui/spark.svg");
    bp.material = Material::Create("Particles/Additive");
    bp.sortingOrder = 21;
    show.burst = bp;

    GameObject& boom = scene.CreateObject("Explosion");
    boom.transform.localPosition = {0, -0.65f, -2};
    auto& ep = boom.AddComponent<ParticleSystem>();
    ep.settings = presets::Explosion();
    ep.material = Material::Create("Particles/Additive");
    ep.sortingOrder = 22;
    show.explosion = ep;

    // the 3D corner: its own perspective camera far from the 2D content, drawn over it
    GameObject& cam3 = scene.CreateObject("Perspective Camera");
    // 100 units to the side keeps the cube and card out of the 2D camera's view, which is less
    // than 10 units wide, and the 2D content out of this one's.
    cam3.transform.localPosition = {100, 0, -10};
    Camera& c3 = cam3.AddComponent<Camera>();
    c3.orthographic = false;
    c3.fieldOfView = 40;
    c3.aspect = kPortraitAspect;
    c3.depth = 1;
    // Only depth is cleared: clearing the colour as well would wipe out the 2D picture this camera
    // draws over.
    c3.clearFlags = CameraClearFlags::Depth;

    GameObject& cube = scene.CreateObject("Cube");
    // Measured from this camera's x = 100, the cube stands 1.1 to the left and the card 1.1 to the
    // right, both 10 units in front of it.
    cube.transform.localPosition = {98.9f, -0.75f, 0};
    cube.AddComponent<MeshFilter>().mesh = Mesh::Cube(0.85f);
    auto& cubeRenderer = cube.AddComponent<MeshRenderer>();
    auto lit = Material::Create("Standard");
    lit->cullBack = true;
    cubeRenderer.SetSharedMaterial(lit);
    show.cube = cube;

    GameObject& card = scene.CreateObject("Card");
    card.transform.localPosition = {101.1f, -0.75f, 0};
    card.AddComponent<MeshFilter>().mesh = CardMesh(1.0f, 1.45f);
    auto& cardRenderer = card.AddComponent<MeshRenderer>();
    auto front = Material::Create("Unlit/Transparent");
    front->mainTexture = res.LoadTexture("sprites/symbols/seven.svg");
    front->cullBack = true;
    // Copied after cullBack is set, so the back has it too; without it on both materials the card
    // would show two faces at once. Texture and colour are then replaced on the copy only.
    auto back = Material::CopyOf(*front);
    back->mainTexture = res.LoadTexture("sprites/ui/logo.svg");
    back->color = {0.75f, 0.6f, 1, 1};
    // The order follows the sub-mesh indices in CardMesh: 0 is the front, 1 the back.
    cardRenderer.sharedMaterials = {front, back};
    show.card = card;
}

// The retained UI through the UI kit, in the kit's plain look: rounded rectangles, white words.
void BuildRetainedUi(Scene& scene, Showcase& show, Resources& res) {
    UiKit kit(scene, res,
              {.labelColor = Color::White(), .buttonColor = {0.25f, 0.45f, 0.9f, 0.95f}, .panelSprite = "", .buttonSprite = ""});
    GameObject& canvasObject = kit.Canvas("Canvas", 0);

    GameObject& bar = kit.Fill(canvasObject, "Top Bar", {10, 10, 460, 60}, {0.05f, 0.03f, 0.1f, 0.8f}, 10).gameObject();
    show.balanceText = kit.Text(bar, "Balance", {14, 6, 200, 26}, "",
                                {.size = 18, .color = {1, 0.85f, 0.3f, 1}, .alignment = TextAnchor::UpperLeft});

    // the level bar stretches its pictures to the bar's size
    UIImage& backImage = kit.Image(bar, "Level Back", {14, 36, 200, 14}, "sprites/ui/xp_bar_back.svg", {0.2f, 0.2f, 0.3f, 1});
    backImage.preserveAspect = false;
    UIImage& fillImage = kit.Image(bar, "Level Fill", {14, 36, 200, 14}, "sprites/ui/xp_bar_fill.svg", {0.3f, 0.9f, 0.4f, 1});
    fillImage.preserveAspect = false;
    fillImage.fillMethod = FillMethod::Horizontal;
    // The fill lies on the same rect as the back and shows this share of it: 0.3 of 200 is 60
    // units. Each Spin adds 0.15, or 30 units.
    fillImage.fillAmount = 0.3f;
    show.fillBar = fillImage;

    GameObject& drop = scene.CreateObject("Theme", &bar);
    auto& dd = drop.AddComponent<UIDropdown>();
    dd.rect = {300, 12, 150, 36};
    dd.fontSize = 16;
    // The position in this list is the number SetTheme receives, so the order must match its
    // colours: 0 Dusk, 1 Ocean, 2 Ember.
    dd.options = {"Dusk", "Ocean", "Ember"};
    // The listener holds a Ref, not a plain pointer, so a choice made after the Showcase is gone
    // finds null and does nothing.
    Ref<Showcase> target(show);
    dd.onValueChanged.AddListener([target](int v) {
        if (Showcase* s = target.Get()) s->SetTheme(v);
    });

    // Bound by name: "Spin" has to match the entry in Showcase::Calls.
    kit.Button(canvasObject, "UI Spin", {350, 540, 110, 44}, "UI Spin", CallByNameOn(show, "Spin"), 18);
}

}  // namespace

// Reached by name from the retained button and directly from the two immediate-mode ones. Each
// part is fetched through its Ref and skipped when it is gone, so the count rises even without
// them.
void Showcase::Spin() {
    ++spins;
    if (ParticleSystem* b = burst.Get()) b->Play();
    if (AudioSource* a = clickSound.Get()) {
        a->Play();
        a->PlayOneShot(coinClip, 0.6f);
    }
    // Wraps round at 1: from 0.3 four spins lead to 0.9, and the fifth gives 1.05, which becomes
    // 0.05.
    if (UIImage* f = fillBar.Get()) f->fillAmount = std::fmod(f->fillAmount + 0.15f, 1.0f);
}

// Theme 0 has the same camera and light colours that BuildWorld sets, so choosing Dusk brings back
// the starting look.
void Showcase::SetTheme(int theme) {
    const Color themes[] = {{0.06f, 0.04f, 0.1f, 1}, {0.02f, 0.08f, 0.14f, 1}, {0.14f, 0.05f, 0.03f, 1}};
    // The clamp keeps the index inside the three-colour table: -1 would read entry 0.
    if (Camera* c = mainCamera.Get()) c->backgroundColor = themes[std::clamp(theme, 0, 2)];
    if (Light* l = glow.Get()) l->color = theme == 1 ? Color{0.4f, 0.8f, 1, 1} : theme == 2 ? Color{1, 0.4f, 0.2f, 1} : Color{1, 0.7f, 0.3f, 1};
}

const CallTable* Showcase::Calls() const {
    // Only Spin is called by name; the drop-down's listener calls SetTheme directly.
    static const CallTable table = CallTable::Of<Showcase>({{"Spin", &Showcase::Spin}}, Behaviour::Calls());
    return &table;
}

// Moves what is animated and copies the current name, light level and spin count into the scene,
// so code that changes those fields need not tell anyone.
void Showcase::Update(float deltaTime) {
    // Scaled by deltaTime, so the speed does not depend on the frame rate: at 50 the cube turns 50
    // degrees a second about y and 30 about x.
    if (GameObject* c = cube.Get()) c->transform.Rotate({cubeSpeed * 0.6f * deltaTime, cubeSpeed * deltaTime, 0});
    // The angle is taken from the clock, not summed up, so no error builds up: 60 degrees a
    // second, one turn in 6 s. At 7 s, 420 wraps to 60.
    if (GameObject* c = card.Get()) c->transform.SetLocalEulerAngles({0, std::fmod(float(time().time) * 60.0f, 360.0f), 0});
    // Swings between 0.7 and 1 times lightLevel, so 0.8 gives 0.56 to 0.8, about once every 2.1 s.
    if (Light* l = glow.Get()) l->intensity = lightLevel * (0.85f + 0.15f * std::sin(float(time().time) * 3));
    explosionTimer_ += deltaTime;
    if (explosionTimer_ >= 2.5f) {
        // Starting again from 0 drops the overshoot: the gap is 2.5 s plus up to a frame, and one
        // long frame still sets off a single explosion.
        explosionTimer_ = 0;
        if (ParticleSystem* e = explosion.Get()) e->Play();
    }
    if (TextMesh* g = greeting.Get()) g->text = "Welcome, <color=lime>" + playerName + "</color>!";
    if (UIText* b = balanceText.Get()) b->text = "Spins: " + std::to_string(spins);
}

void Showcase::OnGUI() {
    Gui& gui = engine().Module<Gui>();
    // The rects below are in this 480 x 800 space, so it is set before the first widget.
    gui.SetVirtualScreen(480, 800);
    gui.Box({10, 600, 460, 190}, "Immediate-mode GUI");
    gui.layout.BeginArea({24, 632, 300, 150});
    gui.layout.BeginHorizontal();
    gui.layout.Label("Name:", {60, 28});
    // The widgets take the current value and return the edited one, so the result has to be
    // stored, or the typing would be lost; the slider below works the same way.
    playerName = gui.layout.TextField(playerName, {200, 28}, 16);
    gui.layout.EndHorizontal();
    gui.layout.BeginHorizontal();
    gui.layout.Label("Light:", {60, 24});
    lightLevel = gui.layout.HorizontalSlider(lightLevel, 0, 1.5f, {200, 24});
    gui.layout.EndHorizontal();
    // The label is built before the press is known, so a new count appears on it from the next
    // pass on.
    if (gui.layout.Button("Spin (" + std::to_string(spins) + ")", {264, 40})) Spin();
    gui.layout.EndArea();
    // Without the picture a button with a word takes the same rect, so the player can still spin
    // here.
    if (spinPicture) {
        if (gui.Button({340, 640, 120, 120}, spinPicture, GUIStyle::None())) Spin();
    } else if (gui.Button({340, 640, 120, 120}, "SPIN")) {
        Spin();
    }
}

// The Showcase component is made first, because both builders store references in it and the
// retained UI binds its button and drop-down to it.
void BuildShowcase(Scene& scene) {
    Engine& engine = scene.engine();
    Resources& res = engine.Module<Resources>();
    GameObject& root = scene.CreateObject("Showcase");
    Showcase& show = root.AddComponent<Showcase>();
    auto& click = root.AddComponent<AudioSource>();
    click.clip = res.LoadAudioClip("sounds/button_click.wav");
    click.playOnAwake = false;
    // Spin needs this source again, so it is kept; the music source below is set up once and then
    // left to loop.
    show.clickSound = click;
    show.coinClip = res.LoadAudioClip("sounds/coin.wav");
    show.spinPicture = res.LoadTexture("sprites/ui/btn_spin.svg");

    auto& music = root.AddComponent<AudioSource>();
    music.clip = res.LoadAudioClip("sounds/music_main.wav");
    music.loop = true;
    music.volume = 0.35f;

    BuildWorld(scene, show, res);
    BuildRetainedUi(scene, show, res);
}

}  // namespace sundral
