// The effects gallery: one row per effect, its name on the left, the effect at work on the right.
#include "effects/effects_gallery.h"

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/animation.h"
#include "core/audio.h"
#include "core/camera.h"
#include "core/engine.h"
#include "core/light.h"
#include "core/mesh.h"
#include "core/particles.h"
#include "core/physics2d.h"
#include "core/resources.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
#include "effects/change_sorting_order.h"
#include "effects/light_control.h"
#include "effects/particle_presets.h"
#include "effects/pickup.h"
#include "effects/random_look.h"
#include "effects/self_removal.h"
#include "effects/strobe_light.h"

namespace sundral {

namespace {

// Draw order, back to front. The plaque of the sorting row sits at 15 and its label, drawn at 0
// by its builder, is lifted to 16 by ChangeSortingOrder.
enum GalleryOrder : int {
    // Drawn behind everything else in the gallery.
    kBackdropOrder = -10,
    kExhibitOrder = 0,
    // Used by the sorting row alone; the plaques made by SpawnDestructor are drawn at
    // kExhibitOrder, with their gems one step above.
    kPlaqueOrder = 15,
    kWalkerOrder = 20,
    kParticleOrder = 25,
    kLabelOrder = 30,
};

constexpr Color kGold{1.0f, 0.886f, 0.478f, 1};
constexpr Color kCream{1.0f, 0.957f, 0.863f, 1};
constexpr float kArtPixelsPerUnit = 100;
constexpr float kSmallArtPixelsPerUnit = 128;

// The rows' heights (world units) and the x of the exhibits' column.
constexpr float kStrobeRow = 3.0f, kLightRow = 1.9f, kLookRow = 0.8f, kPickupRow = -0.4f, kBurstRow = -1.6f,
                kDestructorRow = -2.7f, kSortingRow = -3.7f, kAnimExitRow = -4.6f;
// The names are anchored at their middle left, so this is where their text begins, not its centre.
constexpr float kNameX = -2.8f;

// Adds the text to an object that already exists and lets the caller choose the order, which the
// sorting row needs. The line alignment follows the anchor: MiddleLeft aligns left, and every
// other anchor centres.
TextMesh& AddLabel(GameObject& o, std::string text, int fontSize, Color color, int order,
                   TextAnchor anchor = TextAnchor::MiddleCenter) {
    auto& label = o.AddComponent<TextMesh>();
    label.text = std::move(text);
    label.characterSize = 0.1f;
    label.fontSize = fontSize;
    label.anchor = anchor;
    label.alignment = anchor == TextAnchor::MiddleLeft ? TextAlignment::Left : TextAlignment::Center;
    label.color = color;
    label.font = "DejaVuSans-Bold";
    label.sortingOrder = order;
    return label;
}

// Makes a new object for the text and fixes its order at kLabelOrder, above the pictures and the
// particles.
GameObject& Label(Scene& scene, std::string name, Vec3 at, std::string text, int fontSize = 15,
                  TextAnchor anchor = TextAnchor::MiddleLeft, Color color = kCream) {
    GameObject& o = scene.CreateObject(std::move(name));
    o.transform.localPosition = at;
    AddLabel(o, std::move(text), fontSize, color, kLabelOrder, anchor);
    return o;
}

// The sprite is taken by value, so a caller can pass one shared sprite for many objects and keep
// its own pointer.
SpriteRenderer& Picture(GameObject& o, std::shared_ptr<Sprite> sprite, int order) {
    auto& picture = o.AddComponent<SpriteRenderer>();
    picture.sprite = std::move(sprite);
    picture.sortingOrder = order;
    return picture;
}

// A square centred on its object's origin: size 0.6 puts the corners at ±0.3. Each call makes a
// new mesh, so the tiles do not share one.
std::shared_ptr<Mesh> Quad(float size) {
    auto mesh = std::make_shared<Mesh>();
    const float h = size / 2;
    // The corners run clockwise from the top left, and the uv list below must keep the same order,
    // with v = 1 along the top. The two triangles share the diagonal from corner 0 to corner 2.
    mesh->vertices = {{-h, h, 0}, {h, h, 0}, {h, -h, 0}, {-h, -h, 0}};
    mesh->uv = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    mesh->colors = {Color::White(), Color::White(), Color::White(), Color::White()};
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    // Bounds and normals are derived from the vertices and triangles, so they are computed after
    // both are set.
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    return mesh;
}

GameObject& Lamp(Scene& scene, Resources& res, std::string name, Vec3 at, LightType type) {
    GameObject& lamp = scene.CreateObject(std::move(name));
    lamp.transform.localPosition = at;
    Picture(lamp, res.LoadSprite("sprites/effects/lamp.svg", kSmallArtPixelsPerUnit), kExhibitOrder);
    auto& light = lamp.AddComponent<Light>();
    light.type = type;
    // A starting value for every lamp; the builder widens the spot light's afterwards.
    light.range = 0.9f;
    light.color = {1, 0.8f, 0.4f, 1};
    return lamp;
}

// A one-shot burst that removes itself once its last spark has faded.
const ObjectTemplate& BurstTemplate() {
    // Built once, on the first call, and kept for the life of the program. The function captures
    // nothing and reaches the resources through the object it is given, so the template holds on
    // to no particular engine or scene.
    static const ObjectTemplate kTemplate{"Burst", [](GameObject& o) {
                                              auto& burst = o.AddComponent<ParticleSystem>();
                                              burst.settings = presets::Burst();
                                              // Equal bounds give every spark the same half
                                              // second. The preset releases its 40 sparks at time
                                              // 0 and does not loop, so they fade together, well
                                              // before the director's next burst at 2 s.
                                              burst.settings.startLifetime = {0.5f, 0.5f};
                                              burst.settings.duration = 0.5f;
                                              // Slower than the preset so that the sparks stay
                                              // near their row: 1.2 units a second for 0.5 s is
                                              // 0.6 units, while the next row is 1.1 below. The
                                              // preset's 4 for 0.9 s would carry a spark 3.6
                                              // units.
                                              burst.settings.startSpeed = {0.6f, 1.2f};
                                              burst.sprite = o.engine().Module<Resources>().LoadSprite(
                                                  "sprites/ui/spark.svg", 320);
                                              burst.sortingOrder = kParticleOrder;
                                              o.AddComponent<DestroyParticle>();
                                          }};
    return kTemplate;
}

// A plaque with three gems on it that goes after 1.5 s, its gems with it or left behind (then
// each goes 1.2 s later by itself).
void SpawnDestructor(Engine& engine, Vec3 at, bool detach) {
    Scene& scene = engine.scene();
    Resources& res = engine.Module<Resources>();
    // Lives until the function returns, so the plaque, its gems and all the fields set below fall
    // inside the scope.
    Engine::ConstructionScope scope(engine);
    GameObject& parent = scene.CreateObject(detach ? "Destructor (detach)" : "Destructor");
    parent.transform.localPosition = at;
    Picture(parent, res.LoadSprite("sprites/effects/plaque.svg", 200), kExhibitOrder);
    for (int i = 0; i < 3; ++i) {
        GameObject& gem = parent.CreateChild("Plaque Gem " + std::to_string(i));
        // Relative to the plaque: the gems sit at x = -0.35, 0 and 0.35.
        gem.transform.localPosition = {-0.35f + 0.35f * float(i), 0, 0};
        Picture(gem, res.LoadSprite("sprites/effects/gem.svg", 200), kExhibitOrder + 1);
        // Needed only for gems that are left behind; otherwise they are destroyed together with
        // their parent.
        if (detach) gem.AddComponent<DelayDestroy>().delay = 1.2f;
    }
    auto& destructor = parent.AddComponent<TimedObjectDestructor>();
    destructor.timeOut = 1.5f;
    destructor.detachChildren = detach;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The walker and the director
// ---------------------------------------------------------------------------------------------

void GalleryWalker::Update(float) {
    const Input& in = input();
    // Each key counts as 0 or 1, so opposite keys held together cancel out.
    Vec2 direction{float(in.GetKey(Key::Right)) - float(in.GetKey(Key::Left)),
                   float(in.GetKey(Key::Up)) - float(in.GetKey(Key::Down))};
    // Set every frame, zero included; that is what stops the walker when the keys are released.
    if (auto* body = gameObject().GetComponent<Rigidbody2D>()) body->SetVelocity(direction * speed);
}

void GalleryWalker::OnTriggerEnter2D(Collider2D& other) {
    // Other triggers make no sound. A missing audio source or a clip that did not load leaves the
    // pick-up silent as well.
    if (!other.gameObject().GetComponent<Pickup>()) return;
    if (auto* sound = gameObject().GetComponent<AudioSource>(); sound && sound->clip) sound->PlayOneShot(sound->clip);
}

void GalleryDirector::Start() {
    // The three loops run side by side, each with its own interval, so changing one does not shift
    // the others.
    StartSequence(Bursts());
    StartSequence(Destructors());
    StartSequence(Pulses());
}

void GalleryDirector::Update(float) {
    // GetKeyDown reports the press and not the hold, so holding Tab does not flip the lights on
    // every frame.
    if (!input().GetKeyDown(Key::Tab)) return;
    tuningSpot = !tuningSpot;
    // The lamps are looked up by the names BuildEffectsGallery gives them; if one is renamed
    // there, its switch here silently does nothing. Both controls are set from the one flag with
    // opposite values, so exactly one is enabled.
    if (GameObject* spot = engine().Find("Spot Light"))
        if (auto* control = spot->GetComponent<LightControl>()) control->SetEnabled(tuningSpot);
    if (GameObject* point = engine().Find("Point Light"))
        if (auto* control = point->GetComponent<LightControl>()) control->SetEnabled(!tuningSpot);
}

Sequence GalleryDirector::Bursts() {
    while (true) {
        // The first burst comes at once and the rest follow at the interval. At z = -1 it is
        // nearer to the camera, which stands at z = -10, than the exhibits at 0.
        GameObject& burst = engine().Instantiate(BurstTemplate(), {1.2f, kBurstRow, -1});
        if (auto* emitter = burst.GetComponent<ParticleSystem>()) emitter->Play();
        co_await Wait(burstEvery);
    }
}

Sequence GalleryDirector::Destructors() {
    while (true) {
        // The two x positions match the captions "children stay" and "children go" in the scene
        // builder; move them together.
        SpawnDestructor(engine(), {0.35f, kDestructorRow, 0}, true);
        SpawnDestructor(engine(), {1.95f, kDestructorRow, 0}, false);
        // A plaque lasts 1.5 s and gems left behind at most 1.2 s more, 2.7 s in all. With the
        // default 3 s, a set is gone before the next appears in the same place; a shorter interval
        // would let them overlap.
        co_await Wait(destructorEvery);
    }
}

Sequence GalleryDirector::Pulses() {
    while (true) {
        // The wait comes first because the clip already plays by itself when the scene starts.
        co_await Wait(pulseEvery);
        // By now the clip's end event has hidden the object, so the search must include inactive
        // ones.
        if (GameObject* pulse = engine().scene().FindIncludingInactive("Pulse")) {
            // The object is made active before Play, as an inactive one would not animate. "Pulse"
            // is the object's name above and the clip's name below.
            pulse->SetActive(true);
            if (auto* clips = pulse->GetComponent<Animation>()) clips->Play("Pulse");
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The scene
// ---------------------------------------------------------------------------------------------

void BuildEffectsGallery(Scene& scene) {
    Engine& engine = scene.engine();
    Resources& res = engine.Module<Resources>();

    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform.localPosition = {0, 0, -10};
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.orthographic = true;
    // Half the visible height: the view spans y from -5.12 to 5.12, which holds the title at 4.55
    // and the lowest row at -4.6.
    camera.orthographicSize = 5.12f;
    camera.aspect = kPortraitAspect;
    camera.backgroundColor = {0.07f, 0.02f, 0.16f, 1};

    GameObject& backdrop = scene.CreateObject("Backdrop");
    Picture(backdrop, res.LoadSprite("sprites/effects/gallery_background.svg", kArtPixelsPerUnit), kBackdropOrder);
    Label(scene, "Title", {1.3f, 4.55f, 0}, "EFFECTS GALLERY", 22, TextAnchor::MiddleCenter, kGold);
    Label(scene, "Hint", {1.3f, 4.1f, 0}, "Arrows: walk   Tab: tune the other light", 11, TextAnchor::MiddleCenter);

    // StrobeLight: two half-periods.
    Label(scene, "Strobe Name", {kNameX, kStrobeRow, 0}, "StrobeLight");
    for (auto [name, x, period] : {std::tuple{"Strobe Slow", 0.6f, 0.5f}, std::tuple{"Strobe Fast", 1.9f, 0.2f}}) {
        Lamp(scene, res, name, {x, kStrobeRow, 0}, LightType::Point).AddComponent<StrobeLight>().time = period;
        // Comparing floats for equality works here because period is a copy of the same 0.5f
        // literal. A third strobe with another period would be captioned "0.2 s" unless this
        // choice is extended.
        Label(scene, std::string(name) + " Caption", {x, kStrobeRow - 0.5f, 0}, period == 0.5f ? "0.5 s" : "0.2 s",
              11, TextAnchor::MiddleCenter);
    }

    // LightControl: a spot light and a point light; the sliders tune one at a time.
    Label(scene, "Light Name", {kNameX, kLightRow, 0}, "LightControl");
    GameObject& spot = Lamp(scene, res, "Spot Light", {0.6f, kLightRow, 0}, LightType::Spot);
    spot.GetComponent<Light>()->range = 1.2f;
    auto& spotControl = spot.AddComponent<LightControl>();
    // ColorPick turns 3.5 into (0, 0.5, 1), a blue; the point light's 1.5 gives (0.5, 1, 0), a
    // yellowish green.
    spotControl.light_color = 3.5f;
    spotControl.light_intensity = 1;
    GameObject& point = Lamp(scene, res, "Point Light", {1.9f, kLightRow, 0}, LightType::Point);
    auto& pointControl = point.AddComponent<LightControl>();
    pointControl.light_color = 1.5f;
    // Matches the director's initial tuningSpot = true. Both controls draw their sliders in the
    // same rectangles, so with both enabled the sliders would lie on top of each other.
    pointControl.SetEnabled(false);
    Label(scene, "Spot Caption", {0.6f, kLightRow - 0.5f, 0}, "spot", 11, TextAnchor::MiddleCenter);
    Label(scene, "Point Caption", {1.9f, kLightRow - 0.5f, 0}, "point", 11, TextAnchor::MiddleCenter);

    // RandomLook: five tiles sharing one material; each picks its own picture and tint.
    Label(scene, "Look Name", {kNameX, kLookRow, 0}, "RandomLook");
    auto shared = Material::Create("Unlit/Transparent");
    shared->mainTexture = res.LoadTexture("sprites/symbols/blank.svg");
    std::vector<std::shared_ptr<Texture>> pictures;
    // A picture that does not load is left out, so the list handed to the tiles holds no null
    // entries, though it may be shorter than eight.
    for (const char* symbol : {"plum", "cherry", "lemon", "grapes", "bell", "shell", "anchor", "seven"})
        if (auto t = res.LoadTexture(std::string("sprites/symbols/") + symbol + ".svg")) pictures.push_back(t);
    for (int i = 0; i < 5; ++i) {
        GameObject& tile = scene.CreateObject("Look Tile " + std::to_string(i));
        // Centres at -0.2, 0.5, 1.2, 1.9 and 2.6; with tiles 0.6 wide this leaves gaps of 0.1.
        tile.transform.localPosition = {-0.2f + 0.7f * float(i), kLookRow, 0};
        tile.AddComponent<MeshFilter>().mesh = Quad(0.6f);
        tile.AddComponent<MeshRenderer>().SetSharedMaterial(shared);
        auto& look = tile.AddComponent<RandomLook>();
        look.randomtexture = true;
        look.randomcolor = true;
        look.textures = pictures;
        look.colors = {{1, 1, 1, 1}, {1, 0.8f, 0.8f, 1}, {0.8f, 1, 0.9f, 1}, {0.85f, 0.85f, 1, 1}};
    }

    // Pickup: three gems for the walker, and a fourth the rock sits on, which it ignores.
    Label(scene, "Pickup Name", {kNameX, kPickupRow, 0}, "Pickup");
    // Loaded once and shared by the four pick-ups and, further down, by the pulse.
    auto gemSprite = res.LoadSprite("sprites/effects/gem.svg", kSmallArtPixelsPerUnit);
    auto addGem = [&](std::string name, Vec3 at) {
        GameObject& gem = scene.CreateObject(std::move(name));
        gem.transform.localPosition = at;
        Picture(gem, gemSprite, kExhibitOrder);
        gem.AddComponent<CircleCollider2D>().radius = 0.22f;
        gem.AddComponent<Pickup>();
    };
    for (int i = 0; i < 3; ++i) addGem("Pickup Gem " + std::to_string(i), {0.5f + 0.7f * float(i), kPickupRow, 0});
    addGem("Gem Under Rock", {2.4f, kPickupRow - 0.55f, 0});
    GameObject& rock = scene.CreateObject("Rock");
    // The rock's box reaches 0.2 from its centre, so it spans x from 2.35 to 2.75 and y from -1.2
    // to -0.8. The gem at (2.4, -0.95) lies inside it from the start.
    rock.transform.localPosition = {2.55f, kPickupRow - 0.6f, -0.1f};
    Picture(rock, res.LoadSprite("sprites/effects/rock.svg", kSmallArtPixelsPerUnit), kWalkerOrder);
    // Body type and box are the same as the walker's; what the rock lacks is CharacterMovement,
    // the chime and the arrow-key script.
    rock.AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
    rock.AddComponent<BoxCollider2D>().size = {0.4f, 0.4f};
    GameObject& walker = scene.CreateObject("Walker");
    // Clear of the gems at the start: the walker's box ends at x = -0.3 and the first gem's circle
    // begins at 0.28.
    walker.transform.localPosition = {-0.5f, kPickupRow, -0.1f};
    Picture(walker, res.LoadSprite("sprites/effects/walker.svg", kSmallArtPixelsPerUnit), kWalkerOrder);
    auto& walkerBody = walker.AddComponent<Rigidbody2D>();
    // A kinematic body is not pulled by gravity and moves by the velocity GalleryWalker sets.
    walkerBody.bodyType = RigidbodyType2D::Kinematic;
    walker.AddComponent<BoxCollider2D>().size = {0.4f, 0.4f};
    walker.AddComponent<CharacterMovement>();
    auto& chime = walker.AddComponent<AudioSource>();
    // The chime must wait for a pick-up instead of sounding when the scene opens.
    chime.playOnAwake = false;
    chime.clip = res.LoadAudioClip("sounds/pickup_chime.wav");
    walker.AddComponent<GalleryWalker>();

    // DestroyParticle: the director sets off a burst every 2 s; each goes when its sparks have.
    Label(scene, "Burst Name", {kNameX, kBurstRow, 0}, "DestroyParticle");

    // TimedObjectDestructor (and DelayDestroy on the children left behind).
    Label(scene, "Destructor Name", {kNameX, kDestructorRow + 0.15f, 0}, "TimedObject");
    Label(scene, "Destructor Name 2", {kNameX, kDestructorRow - 0.2f, 0}, "Destructor", 15);
    Label(scene, "Detach Caption", {0.35f, kDestructorRow - 0.45f, 0}, "children stay", 11, TextAnchor::MiddleCenter);
    Label(scene, "All Caption", {1.95f, kDestructorRow - 0.45f, 0}, "children go", 11, TextAnchor::MiddleCenter);

    // ChangeSortingOrder: a label built at order 0 over a plaque at 15.
    Label(scene, "Sorting Name", {kNameX, kSortingRow, 0}, "ChangeSorting");
    GameObject& plaque = scene.CreateObject("Sorting Plaque");
    plaque.transform.localPosition = {1.2f, kSortingRow, 0};
    Picture(plaque, res.LoadSprite("sprites/effects/plaque.svg", 100), kPlaqueOrder);
    GameObject& lifted = scene.CreateObject("Sorted Label");
    lifted.transform.localPosition = {1.2f, kSortingRow, -0.1f};
    // AddLabel is used directly because Label would set order 30, and the text would then be above
    // the plaque without the effect. At 0 it starts behind the plaque at 15 and shows only once
    // ChangeSortingOrder has raised it.
    AddLabel(lifted, "drawn at 16", 16, kGold, kExhibitOrder);
    lifted.AddComponent<ChangeSortingOrder>();

    // AnimExit: a pulse whose clip ends with the event that hides it; the director replays it.
    Label(scene, "AnimExit Name", {kNameX, kAnimExitRow, 0}, "AnimExit");
    GameObject& pulse = scene.CreateObject("Pulse");
    pulse.transform.localPosition = {1.2f, kAnimExitRow, 0};
    Picture(pulse, gemSprite, kExhibitOrder);
    auto clip = std::make_shared<AnimationClip>("Pulse");
    // The scale returns to 1 at 0.8 s, so each replay starts without a jump. The event shares the
    // time of the last key, so the object is hidden only after the pulse is complete; if the clip
    // is lengthened, the event must move too.
    clip->AddKey(AnimatedProperty::LocalScale, 0, {1, 1, 1})
        .AddKey(AnimatedProperty::LocalScale, 0.4f, {1.5f, 1.5f, 1})
        .AddKey(AnimatedProperty::LocalScale, 0.8f, {1, 1, 1})
        .AddEvent(0.8f, "OnAnimEnd");
    auto& clips = pulse.AddComponent<Animation>();
    clips.AddClip(clip);
    clips.playAutomatically = true;
    pulse.AddComponent<AnimExit>();

    // The director keeps no pointers to the exhibits and finds the lamps and the pulse by name
    // each time it needs them.
    scene.CreateObject("Gallery").AddComponent<GalleryDirector>();
}

}  // namespace sundral
