// The horse race's scene scripts: the player picks one of six horses, the six run a side-scrolling
// race decided by random speed changes, and the player's place multiplies a fixed stake, carried
// back to the slot machine in BetScore.
//
//   Game               the race: pick, start, finish order, payout, result texts, progress strip
//   Horse              one runner; HorseInfo is the race's entry for it
//   TrackManager       lays the track pieces edge to edge and knows the track's length
//   CameraFollowHorse  the camera, following the player's horse along x
//   FitToCamera        fits the background to the screen, its left edge on the screen's
//   FinishText         a result decoration (not shown in our scene: it reads an unset place)
//
// Sources: horse_race_game.cpp (Game), horse_runner.cpp (Horse), horse_track.cpp (TrackManager,
// FitToCamera, CameraFollowHorse, FinishText), horse_race_rules.cpp (the plain rules).
#pragma once

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/behaviour.h"
#include "core/gui_style.h"
#include "core/scene.h"
#include "profile/carriers.h"

namespace sundral {

class Animation;
class AudioSource;
class Camera;
class SpriteRenderer;
class TextMesh;
class UIText;
class Game;
class CameraFollowHorse;
class Horse;
class TrackManager;

inline constexpr int kHorseCount = 6;
// A runner's place until it finishes.
inline constexpr int kUnplaced = std::numeric_limits<int>::max();
inline constexpr std::string_view kStartLineTag = "StartLine";
inline constexpr std::string_view kFinishLineTag = "FinishLine";

// ---- Plain rules (horse_race_rules.cpp) -----------------------------------------------------------

// "st", "nd", "rd" or "th" from the decimal text: ending in 11, 12, 13 → "th"; in 1 → "st";
// in 2 → "nd"; in 3 → "rd"; else "th".
std::string getOrdinalSuffix(int num);
// 10, 5, 2 for places 1, 2, 3; any other place 1, or 0 in a bet game.
int PlaceMultiplier(int place, bool isBetGame);
// Where a progress square stands in the 480-wide strip at a completion of 0 … 1, for `horses`
// runners: its left x and its side.
struct MinimapSquare {
    float x;
    float side;
};
MinimapSquare MinimapSquareAt(float completion, int horses);
// Top of the progress square of row `row` (0 first) for `horses` runners.
float MinimapRowY(int row, int horses);

// ---- Runners ------------------------------------------------------------------------------------

struct Sphere2 {
    Vec2 Center;
    // distance from the horse's centre to its nose
    float Radius = 0;
};

class Horse : public Behaviour {
public:
    // marker colour in the progress strip
    Color MinimapColor = Color::White();
    // world units per second; the starting value is scene data
    float Velocity = 2.5f;
    // the speed it eases towards
    float newVelocity = 2.5f;
    // run-clip speed per unit of speed
    float AnimationSpeedDelta = 0.5f;
    int Place = kUnplaced;
    std::string Name;
    Vec3 newPos;
    Ref<Game> game;
    Ref<TrackManager> trackManager;
    Sphere2 collisionSphere;
    // share of the way from the start line to the finish line its nose has covered, 0 … 1
    float trackCompletionPercentage = 0;
    float TrackCompletionPercentage() const { return trackCompletionPercentage; }

    // When it becomes active: its position, its animation player and the speed changes.
    void OnEnable() override;
    void Update(float deltaTime) override;
    // Forever: a new speed uniform in 1.75 … 4.0, then a wait uniform in 1.15 … 3.25 s.
    virtual Sequence velocityRandomizer();

    const CallTable* Calls() const override;
    std::string_view ClassName() const override { return "Horse"; }

private:
    Ref<Animation> animation_;
    Ref<GameObject> startLine_, finishLine_;
};

struct HorseInfo {
    Ref<Horse> HorseScripts;
};

// ---- The race -----------------------------------------------------------------------------------

// The race's class-wide stake: it outlives a scene but not the app run.
struct HorseRaceValues {
    float PlayerCredits = 0;
};

class Game : public Behaviour {
public:
    // the stake of the race, shared by every Game of the run
    float& PlayerCredits();
    // the player's payout, 0 until the player's horse finishes
    float PlayerWins = 0;
    // Blue, Cyan, Green, Pink, Red, Yellow; re-sorted by place as the horses finish
    std::array<HorseInfo, kHorseCount> HorsesInfo;
    Ref<sundral::Horse> playerHorse;
    // the next place to give
    int tmp = 1;
    // the race runs (set at the pick, never cleared)
    bool IsStarted = false;

    // ---- Scene references ----
    // the panel with the six pick buttons
    Ref<GameObject> ButtonHorseOff;
    // holds the six runners; hidden until the race starts
    Ref<GameObject> Horse;
    // the results panel
    Ref<GameObject> TextOn;
    // the closing message
    Ref<GameObject> youWinText;
    Ref<GameObject> buttoncollect;
    // rows for places 1 … 6, then the player's payout
    std::array<Ref<UIText>, kHorseCount + 1> FinishText;
    // in the closing message: the payout, written when it is settled
    Ref<UIText> youWinAmount;
    Ref<CameraFollowHorse> CameraFollowerScript;
    Ref<AudioSource> StartRaceAudio;
    Ref<AudioSource> HorsesNoiseAudio;
    Ref<AudioSource> EndRaceAudio;
    GUIStyle MinimapBox;
    GUIStyle MinimapItem;

    static constexpr float native_width = 480;
    static constexpr float native_height = 800;
    // this race's own carrier; it shares the run's BetScore amounts
    std::unique_ptr<BetScore> betScore;

    void Awake() override;
    // The stake: 1000, or the carried coins in a bet game.
    void Start() override;
    // The finish order, walking HorsesInfo in its current order.
    void Update(float deltaTime) override;
    // The progress strip, while the race runs and after it.
    void OnGUI() override;

    void ButtonHorseBlue() { StartRace(0); }
    void ButtonHorseCyan() { StartRace(1); }
    void ButtonHorseGreen() { StartRace(2); }
    void ButtonHorsePink() { StartRace(3); }
    void ButtonHorseRed() { StartRace(4); }
    void ButtonHorseYellow() { StartRace(5); }
    virtual void StartRace(int i);
    virtual int CheckMiltiplier(int place);
    // The result rows, sorted by place; 3 s after the fifth finish the closing message.
    virtual Sequence endtext();
    // Loads "Plumtide". A player's horse still running while the other five have finished takes
    // the last place, and its payout, first.
    virtual void Back();

    const CallTable* Calls() const override;
    std::string_view ClassName() const override { return "Game"; }

private:
    // Gives a finished horse the next place; the player's horse settles the payout.
    void GivePlace(sundral::Horse& horse);
};

// ---- Track, camera, background and decoration ---------------------------------------------------

class TrackManager : public Behaviour {
public:
    // the summed width of the track pieces (its children)
    float trackWidth = 0;
    float TrackWidth() const { return trackWidth; }
    // Lays the children edge to edge along x from where the first one stands.
    void Start() override;
    std::string_view ClassName() const override { return "TrackManager"; }
};

class CameraFollowHorse : public Behaviour {
public:
    // the horse to follow; given at the pick, dropped for good at the finish line
    Ref<sundral::Horse> horse;
    Vec3 tmpVec;
    bool startFollowing = false;
    float cameraSpeed = 5;
    float maxSpeedChange = 0;
    float currentSpeedChange = 0;
    void Update(float deltaTime) override;
    std::string_view ClassName() const override { return "CameraFollowHorse"; }

private:
    Ref<GameObject> finishLine_;
};

class FitToCamera : public Behaviour {
public:
    Ref<SpriteRenderer> BgSprite;
    // Scales and places the background for the main camera and the screen.
    void Awake() override;
    // Scale and x of a background of size (bw, bh) for a camera of half-height h at x, on a
    // screen of W × H pixels: covering the screen, its left edge on the screen's left edge.
    struct Fit {
        float scale;
        float x;
    };
    static Fit FitFor(float h, float cameraX, float W, float H, float bw, float bh);
    std::string_view ClassName() const override { return "FitToCamera"; }
};

class FinishText : public Behaviour {
public:
    Ref<Game> game;
    Ref<sundral::Horse> horse;
    // one result line; copied six times under this object, its child "Textfinis" written
    ObjectTemplate lineTemplate;
    void Start() override;
    std::string_view ClassName() const override { return "FinishText"; }
};

}  // namespace sundral
