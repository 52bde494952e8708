// The scene "HorseRaceGame" (see horse_race_scene.h). The world is drawn at 78.125 pixels per
// unit on an 800-pixel-high screen (orthographic half-height 5.12); the race runs along +x.
//
// [SECTION] Layout and look
// [SECTION] A horse from its parts
// [SECTION] Track, lines and background
// [SECTION] Panels
// [SECTION] The scene
#include "bonus/horserace/horse_race_scene.h"

#include <array>
#include <memory>
#include <string>

#include "bonus/horserace/horse_race.h"
#include "bonus/horserace/horse_race_data.h"
#include "core/animation.h"
#include "core/audio.h"
#include "core/camera.h"
#include "core/engine.h"
#include "core/resources.h"
#include "core/sprite.h"
#include "core/ui.h"
#include "core/ui_kit.h"
#include "profile/profile_displays.h"
#include "profile/user_data_template.h"

namespace sundral {

namespace {

// [SECTION] Layout and look -----------------------------------------------------------------------

// Draw order, back to front: the world, then the UI canvases.
enum DrawOrder : int {
    kBackgroundOrder = -20,
    kTrackOrder = -10,
    kLineOrder = -5,
    // each lane adds kLaneOrderStep, so a lower lane's horse is drawn over the one above it
    kRunnerOrder = 0,
    // One runner uses its base order plus 0 to 3, so a step of 10 keeps the parts of neighbouring
    // lanes from mixing. Keep the step above 3 if parts are added.
    kLaneOrderStep = 10,
    kResultsOrder = 20,
    kMessageOrder = 30,
    kPickOrder = 40,
};

constexpr float kHalfHeight = 5.12f;
// the track: seven pieces of 6 × 6 units from x = 0, six lanes of 0.9 between two rails of 0.3
constexpr int kTrackPieces = 7;
// A piece 480 pixels wide covers 6 units at this scale. TrackManager reads the real width from the
// sprite, so a change here moves the track's end but not the two lines, whose x is fixed below.
constexpr float kPiecePixelsPerUnit = 80;
constexpr float kTrackY = -1.45f;
constexpr float kStartLineX = 4.0f;
// before the track's end (42): every runner's nose crosses it before the runner stops
constexpr float kFinishLineX = 38.0f;
// This is 1.4 units before the start line. A horse's progress is clamped to 0 until its nose, x
// plus Radius, passes 4.0.
constexpr float kRunnerStartX = 2.6f;
constexpr float kRunnerPixelsPerUnit = 130;
// FitToCamera divides by the sprite's world size, so this value cancels out once the fit has run.
// It shows only if the fit returns early.
constexpr float kBackgroundPixelsPerUnit = 62.5f;

// Gives the centre of a lane, counted from the top. The track's upper edge is 3 above its centre;
// taking off the 0.3 rail and half a lane, 0.45, leaves 2.25. Lane 0 lies at y = 0.8 and lane 5 at
// -3.7, evenly about the centre at -1.45.
float LaneY(int lane) { return kTrackY + 2.25f - 0.9f * float(lane); }

const Color kGold{1.0f, 0.886f, 0.478f, 1};
const Color kCream{1.0f, 0.957f, 0.863f, 1};
const Color kInk{0.16f, 0.06f, 0.1f, 1};

// Returns the renderer so that a caller can keep hold of it, as the background does for its fit to
// the camera.
SpriteRenderer& AddPicture(GameObject& o, std::shared_ptr<Sprite> sprite, int order, Color tint = Color::White()) {
    auto& picture = o.AddComponent<SpriteRenderer>();
    picture.sprite = std::move(sprite);
    picture.sortingOrder = order;
    picture.color = tint;
    return picture;
}

// [SECTION] A horse from its parts ----------------------------------------------------------------

// The run clip: the legs swing about their hips in pairs, the body bobs and the head nods.
std::shared_ptr<AnimationClip> RunClip() {
    // The clip lasts 0.6 s, and each track ends on the value it began with, so the loop has no
    // jump. The paths given to the keys are child names below the runner's root and must match the
    // names MakeRunner creates.
    auto clip = std::make_shared<AnimationClip>("Run");
    clip->wrapMode = WrapMode::Loop;
    const float half = 0.3f;
    auto swing = [&](const char* leg, float from) {
        clip->AddKey(AnimatedProperty::LocalEulerAngles, 0, {0, 0, from}, leg)
            .AddKey(AnimatedProperty::LocalEulerAngles, half, {0, 0, -from}, leg)
            .AddKey(AnimatedProperty::LocalEulerAngles, 2 * half, {0, 0, from}, leg);
    };
    // A front leg swings together with the back leg of the other side: near front and far back
    // start forward in sign, the other two start opposite, and all four swap at 0.3 s.
    swing("LegFrontNear", 30);
    swing("LegFrontFar", -30);
    swing("LegBackNear", -26);
    swing("LegBackFar", 26);
    // The body rises twice per loop, at 0.15 s and 0.45 s. These keys write Body's local position
    // outright, so Body has to sit at its parent's origin; the height of the artwork is carried by
    // Torso, Head and Saddle below it.
    clip->AddKey(AnimatedProperty::LocalPosition, 0, {0, 0, 0}, "Body")
        .AddKey(AnimatedProperty::LocalPosition, half * 0.5f, {0, 0.05f, 0}, "Body")
        .AddKey(AnimatedProperty::LocalPosition, half, {0, 0, 0}, "Body")
        .AddKey(AnimatedProperty::LocalPosition, half * 1.5f, {0, 0.05f, 0}, "Body")
        .AddKey(AnimatedProperty::LocalPosition, 2 * half, {0, 0, 0}, "Body");
    // Only the angle is keyed, which leaves the head's position from MakeRunner untouched.
    clip->AddKey(AnimatedProperty::LocalEulerAngles, 0, {0, 0, 0}, "Body/Head")
        .AddKey(AnimatedProperty::LocalEulerAngles, half, {0, 0, -6}, "Body/Head")
        .AddKey(AnimatedProperty::LocalEulerAngles, 2 * half, {0, 0, 0}, "Body/Head");
    return clip;
}

// Loaded once and shared by the six runners. The playing speed is not part of it: each Horse sets
// that on its own Animation.
struct RunnerArt {
    std::shared_ptr<Sprite> body, head, leg, saddle;
    std::shared_ptr<AnimationClip> run;
};

// Gathers the pictures and the clip. If the leg's texture can't be loaded, leg stays null and the
// rest is still filled in.
RunnerArt LoadRunnerArt(Resources& res) {
    RunnerArt art;
    art.body = res.LoadSprite("sprites/horserace/horse_body.svg", kRunnerPixelsPerUnit);
    art.head = res.LoadSprite("sprites/horserace/horse_head.svg", kRunnerPixelsPerUnit);
    art.saddle = res.LoadSprite("sprites/horserace/horse_saddle.svg", kRunnerPixelsPerUnit);
    // the leg turns about its top, the hip
    if (auto leg = res.LoadTexture("sprites/horserace/horse_leg.svg")) art.leg = Sprite::Create(leg, kRunnerPixelsPerUnit, {0.5f, 1});
    art.run = RunClip();
    return art;
}

// One runner: the far legs, the body with the head and the saddle in the horse's colour, the
// near legs; a run clip whose speed the Horse sets.
GameObject& MakeRunner(Scene& scene, GameObject& holder, const RunnerArt& art, const RunnerInfo& info, int lane) {
    GameObject& root = scene.CreateObject("Horse" + info.Name, &holder);
    // The place is set before Horse is added, because Horse::OnEnable copies it into newPos and
    // each later step writes newPos back. Moving the transform afterwards would be undone by the
    // next step.
    root.transform.localPosition = {kRunnerStartX, LaneY(lane), 0};
    // Lane 2, for example, gets base 20: far legs 20, torso 21, head and saddle 22, near legs 23.
    const int order = kRunnerOrder + kLaneOrderStep * lane;
    const Color far{0.7f, 0.7f, 0.7f, 1};
    // The legs hang from the root and not from Body, so the hips stay level while the body bobs.
    auto leg = [&](const char* name, Vec3 hip, int layer, Color tint) {
        GameObject& o = scene.CreateObject(name, &root);
        o.transform.localPosition = hip;
        AddPicture(o, art.leg, order + layer, tint);
    };
    leg("LegFrontFar", {0.3f, 0.14f, 0}, 0, far);
    leg("LegBackFar", {-0.44f, 0.14f, 0}, 0, far);
    GameObject& body = scene.CreateObject("Body", &root);
    GameObject& torso = scene.CreateObject("Torso", &body);
    torso.transform.localPosition = {0, 0.25f, 0};
    AddPicture(torso, art.body, order + 1);
    GameObject& head = scene.CreateObject("Head", &body);
    head.transform.localPosition = {0.62f, 0.68f, 0};
    AddPicture(head, art.head, order + 2);
    GameObject& saddle = scene.CreateObject("Saddle", &body);
    saddle.transform.localPosition = {0.0f, 0.62f, 0};
    // The same colour marks this horse's pick button and its square on the progress strip, which
    // is how a player tells the runners apart.
    AddPicture(saddle, art.saddle, order + 2, info.MinimapColor);
    leg("LegFrontNear", {0.4f, 0.12f, 0}, 3, Color::White());
    leg("LegBackNear", {-0.36f, 0.12f, 0}, 3, Color::White());

    // Added before Horse, whose OnEnable looks for an Animation on the same object and keeps it to
    // set the speed from the running pace.
    auto& run = root.AddComponent<Animation>();
    run.AddClip(art.run);
    run.playAutomatically = true;
    auto& horse = root.AddComponent<Horse>();
    horse.Name = info.Name;
    horse.MinimapColor = info.MinimapColor;
    // The configured velocity matters only at the start. After that velocityRandomizer keeps
    // choosing a new target between 1.75 and 4, and Velocity eases towards it.
    horse.Velocity = horse.newVelocity = info.Velocity;
    // Radius is the reach of the nose ahead of the runner's x. Progress is measured at the nose,
    // so a larger Radius finishes earlier: the race is complete at x = 38 - Radius.
    horse.collisionSphere.Radius = info.Radius;
    return root;
}

// [SECTION] Track, lines and background -------------------------------------------------------------

GameObject& BuildTrack(Scene& scene, Resources& res) {
    GameObject& track = scene.CreateObject("TrackManager");
    track.transform.localPosition = {0, kTrackY, 0};
    auto piece = res.LoadSprite("sprites/horserace/track.svg", kPiecePixelsPerUnit);
    // only the first piece's place matters: the manager lays the others after it
    for (int i = 0; i < kTrackPieces; ++i) {
        GameObject& p = scene.CreateObject("Track" + std::to_string(i), &track);
        // Half a piece's width, which puts the first left edge at x = 0; seven pieces of 6 then
        // end at 42. Horse::Update compares its x with the track's width alone, so the track has
        // to begin at 0.
        p.transform.localPosition = {3.0f, 0, 0};
        AddPicture(p, piece, kTrackOrder);
    }
    track.AddComponent<TrackManager>();

    // The tag is what counts here: the runners and the camera find the lines by tag, and progress
    // stays unmeasured unless both exist.
    auto line = [&](const char* name, const char* tag, float x, const char* sprite) {
        GameObject& o = scene.CreateObject(name);
        o.tag = tag;
        o.transform.localPosition = {x, kTrackY, 0};
        AddPicture(o, res.LoadSprite(sprite, kPiecePixelsPerUnit), kLineOrder);
    };
    line("StartLine", std::string(kStartLineTag).c_str(), kStartLineX, "sprites/horserace/start_line.svg");
    // With the lines at 4 and 38 the measured span is 34, so a nose at x = 21 reads as 0.5.
    line("FinishLine", std::string(kFinishLineTag).c_str(), kFinishLineX, "sprites/horserace/finish_line.svg");
    return track;
}

// [SECTION] Panels ----------------------------------------------------------------------------------

UiLook RaceLook() { return {}; }

// Carries the panel parts from BuildPanels to BuildHorseRace, which hands them to Game. The
// pointers refer to objects of the scene and own nothing. The last of the rows is for the payout,
// the others for places.
struct Panels {
    ModalPanel pick;
    GameObject* results = nullptr;
    std::array<UIText*, kHorseCount + 1> rows{};
    GameObject* message = nullptr;
    UIText* amount = nullptr;
    GameObject* collect = nullptr;
};

// Builds the screens in the order the player meets them. Results, message and collect button are
// hidden here; Game shows the results at the first finish and the other two when the race closes.
Panels BuildPanels(Scene& scene, Resources& res, Game& game, const HorseRaceConfig& config) {
    Panels p;
    // the pick: six buttons in the horses' colours
    UiLook pickLook = RaceLook();
    pickLook.buttonSprite = "sprites/horserace/pick_button.svg";
    pickLook.labelColor = kInk;
    UiKit pickKit(scene, res, pickLook);
    p.pick = pickKit.Panel("ButtonHorseOff", {40, 200, 400, 420}, "PICK YOUR HORSE", kPickOrder);
    // Each name must be a key in Game::Calls, because the buttons call by name. The order must
    // match config.horses, since index i takes its caption and colour from there.
    static constexpr std::array<const char*, kHorseCount> kOperations{
        "ButtonHorseBlue", "ButtonHorseCyan", "ButtonHorseGreen", "ButtonHorsePink", "ButtonHorseRed", "ButtonHorseYellow"};
    for (int i = 0; i < kHorseCount; ++i) {
        // Two columns by three rows: i = 3 lands at x = 210, y = 168. The last row ends at y =
        // 326, just above the stake text at 346.
        const Rect r{30 + float(i % 2) * 180, 80 + float(i / 2) * 88, 160, 70};
        UIButton& b = pickKit.Button(*p.pick.back, kOperations[size_t(i)], r, config.horses[size_t(i)].Name,
                                     CallByNameOn(game, kOperations[size_t(i)]), 24);
        b.gameObject().GetComponent<UIImage>()->color = config.horses[size_t(i)].MinimapColor;
    }
    UiKit kit(scene, res, RaceLook());
    kit.Text(*p.pick.back, "Stake", {20, 346, 360, 56},
             "Stake 1000 coins. 1st pays 10x, 2nd 5x, 3rd 2x, any other place 1x.",
             {.size = 15, .color = kCream, .fontStyle = FontStyle::Normal});

    // the results: a row per place and the player's payout
    GameObject& results = kit.Canvas("TextOn", kResultsOrder);
    UIImage& back = kit.Image(results, "Back", {90, 70, 300, 290}, "sprites/ui/panel.svg");
    back.preserveAspect = false;
    kit.Text(back.gameObject(), "Title", {0, 14, 300, 34}, "RESULTS", {.size = 24, .color = kGold});
    // Runs one past the horse count for the payout row. Game::endtext writes place p into row p -
    // 1 and the payout into row 6, which sits at y = 52 + 180 + 8 = 240, set off by the extra 8.
    for (int i = 0; i <= kHorseCount; ++i) {
        const bool payout = i == kHorseCount;
        p.rows[size_t(i)] = &kit.Text(back.gameObject(), "FinishText" + std::to_string(i),
                                      {24, 52 + 30 * float(i) + (payout ? 8 : 0), 252, 28}, "",
                                      {.size = payout ? 22 : 19, .color = payout ? kGold : kCream,
                                       .alignment = payout ? TextAnchor::MiddleCenter : TextAnchor::MiddleLeft});
    }
    results.SetActive(false);
    p.results = &results;

    // the closing message and the collect button
    GameObject& message = kit.Canvas("youWinText", kMessageOrder);
    UIImage& plaque = kit.Image(message, "Back", {60, 250, 360, 190}, "sprites/ui/panel.svg");
    plaque.preserveAspect = false;
    kit.Text(plaque.gameObject(), "Title", {0, 22, 360, 40}, "RACE OVER", {.size = 30, .color = kGold});
    kit.Text(plaque.gameObject(), "Caption", {0, 70, 360, 30}, "You win", {.size = 18, .color = kCream});
    // The dots are a placeholder until GivePlace settles the player's horse and writes the amount.
    p.amount = &kit.Text(plaque.gameObject(), "Amount", {0, 102, 360, 56}, "...", {.size = 36, .color = kGold});
    message.SetActive(false);
    p.message = &message;

    // A canvas of its own, one step above the message, which Game::endtext switches on together
    // with it.
    GameObject& collect = kit.Canvas("buttoncollect", kMessageOrder + 1);
    kit.Button(collect, "Collect", {140, 470, 200, 66}, "COLLECT", CallByNameOn(game, "Back"), 26);
    collect.SetActive(false);
    p.collect = &collect;
    return p;
}

void ShowOutOfOrder(Scene& scene, Resources& res) {
    UiKit kit(scene, res, RaceLook());
    GameObject& canvas = kit.Canvas("Notice", kPickOrder);
    kit.Text(canvas, "OutOfOrder", {40, 300, 400, 100}, "The race track is closed.", {.size = 24, .color = kCream});
    GameObject& holder = scene.CreateObject("Leave", &canvas);
    // This Game gets no horses or panels. It is here for its Back, which finds no player's horse
    // to settle and goes straight to loading the main scene.
    auto& game = holder.AddComponent<Game>();
    kit.Button(holder, "Collect", {140, 470, 200, 66}, "BACK", CallByNameOn(game, "Back"), 26);
}

}  // namespace

// [SECTION] The scene -------------------------------------------------------------------------------

void BuildHorseRace(Scene& scene) {
    Engine& engine = scene.engine();
    Resources& res = engine.Module<Resources>();
    // played from the slot machine the profile exists already; on its own the scene makes it
    EnsureUserData(engine);
    HideProfileDisplaysWhileLoaded(scene);

    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = kHalfHeight;
    // the view's left edge on the track's start at any screen shape
    const Screen& screen = engine.screen;
    // On a 480 × 800 screen this is 5.12 × 480 / 800 = 3.072, so the view spans x = 0 to 6.144.
    // The runners start left of its centre, and the camera waits until the chosen one reaches it.
    const float halfWidth = kHalfHeight * float(screen.width) / float(screen.height > 0 ? screen.height : 1);
    cameraObject.transform.localPosition = {halfWidth, 0, -10};
    camera.backgroundColor = {0.14f, 0.03f, 0.23f, 1};
    auto& follower = cameraObject.AddComponent<CameraFollowHorse>();

    GameObject& background = scene.CreateObject("Background");
    auto& bg = AddPicture(background, res.LoadSprite("sprites/horserace/background.svg", kBackgroundPixelsPerUnit),
                          kBackgroundOrder);
    background.AddComponent<FitToCamera>().BgSprite = bg;

    // A missing file and a refused one both end up as data.error, so one check below handles the
    // two cases.
    HorseRaceConfigResult data;
    if (const auto file = engine.ResolveAsset(kHorseRaceConfigFile))
        data = LoadHorseRaceConfig(*file);
    else
        data.error = std::string(kHorseRaceConfigFile) + ": the file is missing";
    // Leaves before track, runners and controller are made. Camera and background exist by now, so
    // the notice still has a scene behind it.
    if (!data) {
        engine.log.Error("HORSERACE: " + data.error);
        ShowOutOfOrder(scene, res);
        return;
    }

    GameObject& track = BuildTrack(scene, res);
    // the runners stay hidden, and still, until the race starts; they are made before the race's
    // controller, so each frame the controller sees where they have just run to
    GameObject& runners = scene.CreateObject("Horse");
    const RunnerArt art = LoadRunnerArt(res);
    std::array<Horse*, kHorseCount> horses{};
    for (int i = 0; i < kHorseCount; ++i)
        horses[size_t(i)] = MakeRunner(scene, runners, art, data.config.horses[size_t(i)], i).GetComponent<Horse>();
    // Game::StartRace switches this holder on again, which runs each Horse's OnEnable and with it
    // the choice of random speeds.
    runners.SetActive(false);

    GameObject& controller = scene.CreateObject("GameController");
    auto& game = controller.AddComponent<Game>();
    game.MinimapBox.normal.fill = {0.06f, 0.02f, 0.1f, 0.75f};
    game.MinimapBox.normal.outline = {1.0f, 0.886f, 0.478f, 0.9f};
    game.MinimapBox.cornerRadius = 6;
    // The item is plain white so that the colour OnGUI sets for each horse shows unaltered.
    game.MinimapItem.normal.fill = Color::White();
    game.MinimapItem.cornerRadius = 1;
    // Wires both directions. A Horse without its game doesn't move, and one without the track
    // manager takes the track's end as 0 and stops after its first step.
    for (int i = 0; i < kHorseCount; ++i) {
        horses[size_t(i)]->game = game;
        horses[size_t(i)]->trackManager = track.GetComponent<TrackManager>();
        game.HorsesInfo[size_t(i)].HorseScripts = horses[size_t(i)];
    }

    auto sound = [&](const char* name, const char* clip, bool loop) -> AudioSource& {
        GameObject& o = scene.CreateObject(name, &controller);
        auto& source = o.AddComponent<AudioSource>();
        source.clip = res.LoadAudioClip(clip);
        source.loop = loop;
        // Game starts the sounds itself: bell and gallop in StartRace, the fanfare in GivePlace,
        // which also stops the looping gallop once the player's horse is in.
        source.playOnAwake = false;
        return source;
    };
    game.StartRaceAudio = sound("StartRaceAudio", "sounds/race_bell.wav", false);
    game.HorsesNoiseAudio = sound("HorsesNoiseAudio", "sounds/horse_gallop.wav", true);
    game.EndRaceAudio = sound("EndRaceAudio", "sounds/race_fanfare.wav", false);

    const Panels panels = BuildPanels(scene, res, game, data.config);
    // Game::Horse is the holder of all the runners, not a single one; the horses themselves are
    // reached through HorsesInfo.
    game.Horse = runners;
    game.CameraFollowerScript = follower;
    game.ButtonHorseOff = panels.pick.root;
    game.TextOn = panels.results;
    game.youWinText = panels.message;
    game.youWinAmount = panels.amount;
    game.buttoncollect = panels.collect;
    for (size_t i = 0; i < panels.rows.size(); ++i) game.FinishText[i] = panels.rows[i];
    // Shown last, when Game has all its references, since a press on a pick button leads into the
    // race.
    panels.pick.root->SetActive(true);
}

}  // namespace sundral
