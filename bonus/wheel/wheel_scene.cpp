// The scene "demo": camera and backdrop, the wheel (chunks with icons, quantities, trigger areas
// and rim dots; rim, hub), the pointer with its backing and body, sounds, the UI and the three
// controllers (SpinWheel, UIManager, SpinTurnTimer).
#include "bonus/wheel/wheel_scene.h"

#include <cmath>
#include <string>

#include "bonus/wheel/rise_and_fade.h"
#include "bonus/wheel/spin_turn_timer.h"
#include "bonus/wheel/spin_wheel.h"
#include "bonus/wheel/ui_manager.h"
#include "bonus/wheel/wheel_parts.h"
#include "core/audio.h"
#include "core/camera.h"
#include "core/engine.h"
#include "core/physics2d.h"
#include "core/resources.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
#include "core/ui.h"
#include "core/ui_kit.h"
#include "profile/profile_displays.h"
#include "profile/user_data_template.h"

namespace sundral {

namespace {

// The scene's draw order, back to front: world sprites by sorting order, then the UI canvases.
enum WheelDrawOrder : int {
    kBackgroundOrder = -10,
    kChunkOrder = 0,
    kIconOrder = 1,
    kValueOrder = 2,
    kRimOrder = 3,
    // Dots come after the rim so that the rim's picture cannot cover them.
    kDotOrder = 4,
    kHubOrder = 5,
    kArrowBackOrder = 6,
    kPointerOrder = 7,
    kHudCanvasOrder = 10,
};

// Wheel pictures are drawn at 100 pixels per world unit; the 600 × 1024 backdrop fills the
// portrait view of orthographic size 5.12.
constexpr float kArtPixelsPerUnit = 100;
// The wheel, rim, hub, pointer, its backing and its collider are each placed from this point.
// Moving one without the others would part the collider from the trigger areas and dots.
constexpr Vec3 kWheelCentre{0, 0.75f, 0};
// One chunk per prize: 16 chunks give wedges of 360 / 16 = 22.5°, which the trigger size and dot
// angles below rely on.
constexpr int kChunks = int(kWheelPrizeCount);
// radii from the wheel's centre, world units
constexpr float kIconRadius = 1.78f;
constexpr float kValueRadius = 1.18f;
constexpr float kDotRingRadius = 2.6f;
constexpr float kDotColliderRadius = 0.06f;
// the trigger area of a chunk: a box across the chunk's axis, inside the wedge
constexpr Vec2 kTriggerOffset{0, 2.2f};
// The inner corners are the tight spot. At height 2.2 - 0.18 = 2.02 the wedge is 2.02 × tan 11.25°
// ≈ 0.402 wide on each side of the axis, and the box takes 0.4. A wider or lower box would reach
// into the next chunk, and the pointer could then touch two triggers at once.
constexpr Vec2 kTriggerSize{0.8f, 0.36f};
// dots at these angles from a chunk's axis, so the 48 dots stand 7.5° apart and the pointer
// rests between two of them
constexpr float kDotAngles[3] = {-11.25f, -3.75f, 3.75f};
// the pointer's collider: a thin box reaching from the trigger areas into the dot ring
constexpr float kPointerColliderRadius = 2.45f;
// Centred at 2.45, the box spans radius 2.3 to 2.6. Trigger areas end at 2.2 + 0.18 = 2.38 and
// dots begin at 2.6 - 0.06 = 2.54, so it overlaps both bands. At rest the nearest dots are 2.6 ×
// sin 3.75° ≈ 0.17 to the side, clear of its half width of 0.04.
constexpr Vec2 kPointerColliderSize{0.08f, 0.3f};
constexpr float kPointerRadius = 3.0f;
constexpr float kArrowBackRadius = 3.15f;

// The sprite may be null: the renderer is made now and its picture is set later, as with a chunk's
// icon, which ChunkSlice::Start fills in.
SpriteRenderer& AddPicture(GameObject& o, std::shared_ptr<Sprite> sprite, int order) {
    auto& picture = o.AddComponent<SpriteRenderer>();
    picture.sprite = std::move(sprite);
    picture.sortingOrder = order;
    return picture;
}

// Angles run clockwise from straight up. The first dot, at radius 2.6 and -11.25°, lands at about
// (-0.51, 2.55), on the left edge of its wedge.
Vec3 OnRadius(float radius, float degreesFromUp) {
    const float a = degreesFromUp * kDegToRad;
    return {radius * std::sin(a), radius * std::cos(a), 0};
}

// Everything is placed along the chunk's own up axis, starting from the wheel's centre. The
// chunk's rotation about that centre is not set here.
void BuildChunk(Scene& scene, GameObject& parent, int index, const std::shared_ptr<Sprite>& dotOff) {
    GameObject& o = scene.CreateObject("Chunk " + std::to_string(index), &parent);
    auto& chunk = o.AddComponent<ChunkSlice>();
    chunk.spRend = AddPicture(o, nullptr, kChunkOrder);
    auto& body = o.AddComponent<Rigidbody2D>();
    body.bodyType = RigidbodyType2D::Kinematic;
    auto& trigger = o.AddComponent<BoxCollider2D>();
    // As a trigger the area reports the pointer without pushing it, and ChunkSlice hears it
    // through its trigger handlers.
    trigger.isTrigger = true;
    trigger.offset = kTriggerOffset;
    trigger.size = kTriggerSize;

    GameObject& icon = scene.CreateObject("Icon", &o);
    icon.transform.localPosition = {0, kIconRadius, 0};
    chunk.iconSpRend = AddPicture(icon, nullptr, kIconOrder);

    // the quantity reads along the chunk's axis, from the hub outwards
    GameObject& value = scene.CreateObject("Value", &o);
    value.transform.localPosition = {0, kValueRadius, 0};
    value.transform.localRotation = Quat::AngleAxis(90, {0, 0, 1});
    auto& label = value.AddComponent<TextMesh>();
    label.characterSize = 0.1f;
    label.fontSize = 30;
    label.anchor = TextAnchor::MiddleCenter;
    label.alignment = TextAlignment::Center;
    label.color = {0.16f, 0.06f, 0.24f, 1};
    label.font = "DejaVuSans-Bold";
    label.sortingOrder = kValueOrder;
    chunk.valueText = label;

    for (int d = 0; d < 3; ++d) {
        GameObject& dot = scene.CreateObject("Dot " + std::to_string(d), &o);
        // The right edge, +11.25°, gets no dot here: that place belongs to the neighbour's first
        // dot, and a fourth would double it.
        dot.transform.localPosition = OnRadius(kDotRingRadius, kDotAngles[d]);
        auto& point = dot.AddComponent<PointCollider>();
        point.pointSprite = AddPicture(dot, dotOff, kDotOrder);
        auto& dotBody = dot.AddComponent<Rigidbody2D>();
        dotBody.bodyType = RigidbodyType2D::Kinematic;
        // Left solid, unlike the chunk's box, because PointCollider listens for collisions and not
        // for triggers.
        dot.AddComponent<CircleCollider2D>().radius = kDotColliderRadius;
        // The order of this list is the order in which the chaser lights the dots.
        chunk.pointCollider.emplace_back(point);
    }
}


}  // namespace

// Works from back to front in one pass. A part is made before the controller field that refers to
// it is set, which is why UIManager comes last.
void BuildWheelScene(Scene& scene) {
    Engine& engine = scene.engine();
    Resources& res = engine.Module<Resources>();
    // played from the slot machine the profile exists already; on its own the scene makes it
    EnsureUserData(engine);
    HideProfileDisplaysWhileLoaded(scene);
    // This can be the call that reads the setup file. If the file is missing or refused, the
    // defaults come back with empty prizes and neither turn offered, and the scene is still built
    // whole.
    const SpinWheelSetup& setup = SpinWheelSetup::Instance(engine);

    GameObject& cameraObject = scene.CreateObject("WheelCamera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform.localPosition = {0, 0, -10};
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.orthographic = true;
    // Half the visible height: 2 × 5.12 = 10.24 units, the 1024 pixels of the backdrop at 100 per
    // unit.
    camera.orthographicSize = 5.12f;
    camera.aspect = kPortraitAspect;
    camera.backgroundColor = {0.07f, 0.02f, 0.16f, 1};

    GameObject& backdrop = scene.CreateObject("Background");
    AddPicture(backdrop, res.LoadSprite("sprites/wheel/background.svg", kArtPixelsPerUnit), kBackgroundOrder);

    // ---- The wheel --------------------------------------------------------------------------
    GameObject& wheelObject = scene.CreateObject("SpinWheel");
    wheelObject.transform.localPosition = kWheelCentre;
    auto& wheel = wheelObject.AddComponent<SpinWheel>();
    // The chunks have a parent of their own because each takes its prize index from its place
    // among its siblings. Another child put in front of them would shift every prize by one.
    GameObject& chunks = scene.CreateObject("Chunks", &wheelObject);
    // Loaded once and shared by all the dots.
    const auto dotOff = res.LoadSprite("sprites/wheel/Skins/Dot/dot_1.svg", kArtPixelsPerUnit);
    // Created in index order, so that "Chunk 3" is child 3 and shows prize 3.
    for (int i = 0; i < kChunks; ++i) BuildChunk(scene, chunks, i, dotOff);
    wheel.chunksParent = chunks;
    wheel.spinCurve = setup.spinCurve;
    // The texture is loaded by itself to give the sprite a pivot at its bottom middle. The chunk
    // object sits at the wheel's centre, so the wedge's tip lies there and the picture extends
    // outwards. If the texture does not load, the entry is left alone.
    if (auto lit = res.LoadTexture("sprites/wheel/chunk_lit.svg"))
        wheel.chunkSp[1] = Sprite::Create(lit, kArtPixelsPerUnit, {0.5f, 0});
    // Index 1 holds the lit picture, for dots as for chunks; ChunkSlice picks index 0 for the
    // normal one.
    wheel.pointSp[1] = res.LoadSprite("sprites/wheel/dot_lit.svg", kArtPixelsPerUnit);
    wheel.pointHitSound = res.LoadAudioClip("sounds/wheel_tick.wav");

    // Rim and hub are not children of the wheel, so they do not turn with it.
    GameObject& rim = scene.CreateObject("CircleBorder");
    rim.transform.localPosition = kWheelCentre;
    wheel.circleBorderSpRend = AddPicture(rim, nullptr, kRimOrder);
    GameObject& hub = scene.CreateObject("Hub");
    hub.transform.localPosition = kWheelCentre;
    AddPicture(hub, res.LoadSprite("sprites/wheel/hub.svg", kArtPixelsPerUnit), kHubOrder);

    // ---- The pointer ------------------------------------------------------------------------
    GameObject& arrowBack = scene.CreateObject("ArrowBg");
    arrowBack.transform.localPosition = kWheelCentre + Vec3{0, kArrowBackRadius, 0};
    wheel.arrowBgSpRend = AddPicture(arrowBack, nullptr, kArrowBackOrder);
    GameObject& pointer = scene.CreateObject("Pointer");
    pointer.transform.localPosition = kWheelCentre + Vec3{0, kPointerRadius, 0};
    AddPicture(pointer, res.LoadSprite("sprites/wheel/pointer.svg", kArtPixelsPerUnit), kPointerOrder);
    // The collider is an object apart from the pointer's picture, so a knock that shifts the body
    // for a moment does not shake the picture.
    GameObject& pointerBody = scene.CreateObject("PointerCollider");
    // Chunks and dots know the pointer by this tag alone. Without it no chunk would report itself
    // as selected and no dot would report a hit.
    pointerBody.tag = std::string(kWheelPointerTag);
    pointerBody.transform.localPosition = kWheelCentre + Vec3{0, kPointerColliderRadius, 0};
    auto& pointerRigidbody = pointerBody.AddComponent<Rigidbody2D>();
    pointerRigidbody.bodyType = RigidbodyType2D::Dynamic;
    pointerRigidbody.gravityScale = 0;
    pointerRigidbody.freezeRotation = true;
    pointerBody.AddComponent<BoxCollider2D>().size = kPointerColliderSize;
    // Takes the pose found in Awake as its home, so the position has to be set before that runs.
    pointerBody.AddComponent<WheelPointer>();

    // ---- Sounds -----------------------------------------------------------------------------
    GameObject& prizeSound = scene.CreateObject("PrizeSound");
    auto& jingle = prizeSound.AddComponent<AudioSource>();
    jingle.clip = res.LoadAudioClip("sounds/chest_prize.wav");
    // Otherwise the prize jingle would sound as soon as the scene opens; the wheel gets the source
    // to play it.
    jingle.playOnAwake = false;
    wheel.prizeAudio = jingle;

    // ---- The interface ----------------------------------------------------------------------
    UiKit kit(scene, res);
    GameObject& hud = kit.Canvas("Hud", kHudCanvasOrder);
    kit.Text(hud, "Title", {0, 6, 480, 36}, "WHEEL OF FORTUNE", {.size = 26, .color = kit.look().titleColor});

    // Rectangles are x, y, width and height, and a child's is relative to its parent: the icon at
    // y 5, 28 high, leaves 5 below it in this box of height 38.
    UIImage& coinsBox = kit.Fill(hud, "CoinsBox", {12, 46, 176, 38}, {0.1f, 0.03f, 0.18f, 0.85f}, 10);
    kit.Image(coinsBox.gameObject(), "CoinIcon", {6, 5, 28, 28}, "sprites/wheel/icons/coin.svg");
    UIText& coinsText = kit.Text(coinsBox.gameObject(), "coinsText", {40, 0, 130, 38}, "", {.size = 22, .alignment = TextAnchor::MiddleLeft});

    GameObject& dropObject = scene.CreateObject("dropDown", &hud);
    auto& dropDown = dropObject.AddComponent<UIDropdown>();
    dropDown.rect = {312, 47, 156, 36};
    // The entries stand in the order of WheelTheme, entry 0 being Theme1. A new theme has to be
    // added to the enumeration, to this list and to the index limit in ReadTheme.
    dropDown.options = {"Theme 1", "Theme 2", "Theme 3", "Theme 4", "Theme 5"};
    dropDown.fontSize = 18;
    wheel.dropDown = dropDown;

    UIText& animText = kit.Text(hud, "_animCost", {20, 86, 200, 30}, "", {.size = 24, .color = {1.0f, 0.89f, 0.48f, 1}, .alignment = TextAnchor::MiddleLeft});
    animText.gameObject().AddComponent<RiseAndFade>();
    // Starts switched off. The manager is given both the text and its object, to set the amount
    // and to show it.
    animText.gameObject().SetActive(false);

    // Spans y 578 to 612, inside the plaque's 572 to 628, so the two are not meant to show
    // together.
    UIText& startText = kit.Text(hud, "starttext", {20, 578, 440, 34}, "SPIN THE WHEEL FOR A PRIZE!", {.size = 22});
    wheel.starttext = startText.gameObject();

    // the prize display: a plaque with "YOU WON" and the collect text, shown when a spin ends
    UIImage& plaque = kit.Fill(hud, "scoreimage", {60, 572, 360, 56}, {0.1f, 0.03f, 0.18f, 0.9f}, 14);
    // A child of the plaque, so it shows and hides with it. It begins at 60 + 150 = 210 on the
    // screen, just where the "YOU WON" text ends (70 + 140).
    UIText& collectText = kit.Text(plaque.gameObject(), "collectText", {150, 0, 200, 56}, "",
                                   {.size = 24, .color = {1.0f, 0.89f, 0.48f, 1}, .alignment = TextAnchor::MiddleLeft});
    plaque.gameObject().SetActive(false);
    wheel.scoreimage = plaque.gameObject();
    UIText& scoreText = kit.Text(hud, "scoretext", {70, 572, 140, 56}, "YOU WON", {.size = 24, .alignment = TextAnchor::MiddleLeft});
    // This text belongs to the canvas and not to the plaque, so it has to be switched on and off
    // separately.
    scoreText.gameObject().SetActive(false);
    wheel.scoretext = scoreText.gameObject();

    UIText& timerText = kit.Text(hud, "spinTimer", {20, 632, 440, 26}, "", {.size = 18});
    // The countdown sits on the text's own object, so switching that object on or off affects
    // both.
    auto& turnTimer = timerText.gameObject().AddComponent<SpinTurnTimer>();
    turnTimer.timerText = timerText;
    timerText.gameObject().SetActive(false);

    // with both turns offered the two buttons may show together, side by side
    const bool both = setup.freeTurn && setup.paidTurn;
    UIButton& freeButton = kit.Button(hud, "spinBtnFree", both ? Rect{24, 660, 210, 56} : Rect{130, 660, 220, 56},
                                      "FREE SPIN", {}, 24);
    UIButton& paidButton = kit.Button(hud, "spinBtnPaid", both ? Rect{246, 660, 210, 56} : Rect{130, 660, 220, 56}, "", {}, 24);
    // The button is made without a caption; its label child is then given the word and a narrower
    // box, to make room for the price beside it. If no such child is found, the word is simply
    // left out.
    if (auto* label = paidButton.gameObject().transform.Find("Label"))
        if (auto* text = label->gameObject().GetComponent<UIText>()) {
            text->text = "SPIN";
            text->rect = {0, 0, 130, 56};
        }
    UIText& costText = kit.Text(paidButton.gameObject(), "paidTurnCostText", {112, 0, 100, 56}, "",
                                {.size = 20, .color = {1.0f, 0.89f, 0.48f, 1}, .alignment = TextAnchor::MiddleLeft});
    // Both turn buttons start hidden, even when the setup offers them. The manager receives them
    // below.
    freeButton.gameObject().SetActive(false);
    paidButton.gameObject().SetActive(false);

    // The handler is bound by its name as text, so the compiler does not notice when the method is
    // renamed in SpinWheel.
    UIButton& collect = kit.Button(hud, "buttoncollect", {130, 724, 220, 56}, "COLLECT", CallByNameOn(wheel, "Collectbutton"), 24);
    collect.gameObject().SetActive(false);
    wheel.buttoncollect = collect;

    // ---- The manager ------------------------------------------------------------------------
    GameObject& managerObject = scene.CreateObject("UIManager");
    // The manager is handed direct references to the widgets made above. A widget that is replaced
    // must be wired again here.
    auto& manager = managerObject.AddComponent<UIManager>();
    manager.spinTimer = turnTimer;
    manager.collectText = collectText;
    manager.coinsText = coinsText;
    manager.paidTurnCostText = costText;
    manager.animTextCost = animText;
    manager._animCost = animText.gameObject();
    manager.spinBtnFree = freeButton;
    manager.spinBtnPaid = paidButton;
}

}  // namespace sundral
