// DropSlots: the cascade slot machine, the scene script on the camera of the scene
// "CascadeSlots". Its symbols are 2D bodies: a spin opens the trap door under each column in
// turn, drops fifteen new symbols onto the closed doors, and when the last one has landed
// evaluates the paylines; the symbols of winning lines explode, the gaps refill from above and
// the board is evaluated again until nothing wins. Three or more scatters give free spins.
//
// Its member functions are spread over one file per concern:
//   drop_slots.cpp     data, creation, the per-frame order, the symbol draw, sounds, calls by name
//   drop_cycle.cpp     Spin, the drop, the landing check, evaluation, explosions, the refill pass,
//                      EndSpin, free spins and the winning effects
//   drop_controls.cpp  buttons, line and bet controls, displays, paylines, the pay table, the GUI
// The controls, displays, payline drawing and the blink are the shared machine parts
// (slot/shared/); the data both machines have is SlotMachineData, taken whole.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/behaviour.h"
#include "core/scene.h"
#include "slot/rules/cascade.h"
#include "slot/rules/cascade_config.h"
#include "slot/rules/evaluation.h"
#include "slot/shared/paylines.h"
#include "slot/shared/scene_records.h"

namespace sundral {

class AudioSource;
class ParticleSystem;
class SpriteRenderer;
class TextMesh;
class UserData;
struct AudioClip;
struct Sprite;

// The cascade machine's sound table, by index.
enum class CascadeSound : int { Land = 0, SpinStart = 1, FreeSpinsWon = 2, Release = 3, Explode = 4 };

class DropSlots : public Behaviour, public SlotMachineData {
public:
    using SlotInfo = machine::SlotInfo;
    using ReelInfo = machine::ReelInfo;
    using ButtonInfo = machine::ButtonInfo;
    using DisplayInfo = machine::DisplayInfo;

    DropSlots();
    ~DropSlots() override;

    // ==== Configuration: the scene's data ========================================================
    // (payoutOrder, iconSize, maxBet, betAmounts, iconInfo, audioInfo and linesInfo come with
    // SlotMachineData; sounds: 0 a symbol lands, 1 a spin starts, 2 free spins won, 3 the scene
    // starts and a board is released, 4 a symbol explodes)

    // coins that rain while the shown balance counts up
    Ref<ParticleSystem> coinShower;
    // copied at every exploding symbol (nothing is copied while it has no build)
    ObjectTemplate explosionParticle;
    // the trap door under each column, with its collider; door 0's height fixes the spawn height
    std::array<Ref<SpriteRenderer>, kReelCount> trapDoors{};
    // payline anchor of each face position
    std::array<Vec2, kFaceCount> elbowPositions{};
    // plays the free-spins sound
    Ref<AudioSource> specialAudio;
    // free-spin display, shown while free spins are pending, and its count
    Ref<GameObject> scatterObject;
    Ref<TextMesh> scatterCountObject;
    std::vector<ButtonInfo> buttonInfo;
    std::vector<DisplayInfo> displayInfo;
    // parent of payline templates made by GenerateNewLine; may be empty
    Ref<GameObject> lines;
    // the pay table drawn from the machine's data (hidden until PayTable)
    Ref<GameObject> Paytable;
    // panels of our own features (the autoplay panel): while one is shown no press or Space
    // reaches the machine, and the back key closes it first
    std::vector<Ref<GameObject>> featurePanels;
    // asked when the back key would leave for the lobby: true when a feature took the key
    std::function<bool()> featureTookBackKey;
    // texture pixels per world unit of the symbol pictures, and the draw order of the symbols
    float iconPixelsPerUnit = 256;
    int symbolSortingOrder = 0;

    // ==== Run-time state =========================================================================

    Ref<UserData> userData;
    // the machine's own bet step (not the profile's)
    int currentBet = kCascadeStartBet;
    int lineCount = 0;
    Board faceIcons{};
    // five columns of three cells, cell 0 at the bottom
    std::vector<ReelInfo> reelInfo;
    // a spin is under way, from its start until the last evaluation of its cascade is over
    bool dropping = false;
    // new symbols are being dropped in
    bool generatingSymbols = false;
    // the board waits for its symbols to land; the landing check runs
    bool spinning = false;
    // "Symbols", the parent of all symbol objects of the current spin
    Ref<GameObject> currentSymbolBundle;
    // free spins won by the spin under way, owed once it settles (the pending ones are the
    // profile's, kept in its store: FreeSpinsLeft)
    int tempScatter = 0;
    // seconds before the next free spin
    float scatterTimer = 0;
    // winning lines blink and the coin shower follows the balance
    bool displayWinningEffects = false;
    float effectsTimer = 0;
    // win shown in the TotalWin display
    float totalPayout = 0;
    machine::LineAnchors linePositions{};
    // symbols GenerateNewID hands out before it draws again, first in first out (a scripted
    // board for tests, screenshots and demonstrations)
    std::deque<int> nextSymbols;

    // ==== Scene data from the machine's file ======================================================

    // Takes the machine's data whole, and the buttons, displays and line drawings the file names
    // (the scene's builder makes them first).
    void Configure(const CascadeConfig& config);

    // ==== Operations ==============================================================================

    void Awake() override;
    void Start() override;
    void Update(float deltaTime) override;
    void OnGUI() override;

    // A spin costing `Deduction` coins; refused (nothing happens) while a spin is under way,
    // without a profile, or when the player cannot pay it.
    virtual Sequence Spin(float Deduction);
    // Draws the next spin's board and plays its whole cascade off-screen; the symbols drawn go to
    // the front of nextSymbols, where the drop and the refills take them.
    CascadeOutcome DrawCascade();
    virtual Sequence GenerateNewColumns();
    virtual void SpawnSymbol(int r, int s);
    virtual int GenerateNewID();
    virtual void PopulateFaceIcons(bool Repopulate);
    virtual void CalculatePayout();
    virtual Sequence CheckForWinningSymbols();
    virtual Sequence ExplodeSymbol(int r, int n);
    virtual Sequence CheckForAnimatedIcons(int r, int s);
    virtual void EndSpin();
    virtual void EngageScatters();
    virtual void AddCoins(float amount, bool increment);
    virtual void AddExperience(float amount);
    virtual void DisableAllVisuals();

    // Controls, displays and paylines.
    virtual void Click(Vec2 position);
    virtual void IncreaseLines();
    virtual void DecreaseLines();
    virtual void IncreaseBet();
    virtual void DecreaseBet();
    virtual void MaxBet();
    virtual void PayTable();
    virtual void PaytableClose();
    virtual void Lobby();
    virtual void SetVisuals();
    virtual void UpdateText();
    virtual void UpdateLineCount(TextMesh& text);
    virtual void UpdateBetAmount(TextMesh& text);
    virtual void UpdateTotalBet(TextMesh& text);
    virtual void UpdateTotalWin(TextMesh& text);
    virtual void DarkenButtons();
    virtual void LightenButtons();
    virtual void GenerateLineInfo();
    virtual void LineVisuals(int ID);
    virtual void ReverseLineVisuals(int ID);
    virtual void GenerateNewLine();

    const CallTable* Calls() const override;
    std::string_view ClassName() const override { return "DropSlots"; }

    // ==== Helpers =================================================================================

    // Coins bet per line at the machine's bet step; 0 with an empty bet table.
    float BetPerLine() const;
    // the Spin button's call: the total bet, only while no free spin is pending
    void SpinButton();
    // Whether Spin(cost) would be taken now.
    bool AcceptsSpin(float cost) const;
    // Free spins pending: owed by the profile, played one after the other (0 without a profile).
    int FreeSpinsLeft() const;
    // One of `featurePanels` is shown.
    bool FeaturePanelShown() const;
    // the cells' objects rest: every symbol of the board is on the doors or on the symbols below
    bool BoardAtRest() const;
    // winning steps of the cascade under way
    int cascadeSteps = 0;
    // coins credited by the machine since the scene started (every step's win)
    double coinsWon = 0;
    // evaluations since the scene started (tests count them)
    int evaluations = 0;

protected:
    // Spin's steps. A free spin is one of those owed, taken off them in its acceptance; it is
    // refused like Spin(0), and when none is owed.
    Sequence TakeSpin(float cost, bool freeSpin);
    void HandlePointer();
    void ShowWinningEffects(float deltaTime);
    void DriveFreeSpins();
    void CheckLanding();
    void HandleBackKey();
    // The refill pass after the explosions; re-evaluates when something was destroyed.
    Sequence Refill(bool destroyed);
    void PlaySound(CascadeSound sound);
    std::shared_ptr<AudioClip> SoundClip(CascadeSound sound);
    std::shared_ptr<Sprite> IconSprite(int id);
    void ShowDoors(bool shown);

    DrawTable drawTable_;
    sundral::PayTable payTable_;
    Paylines paylines_;
    // objects of the paylines' drawings, by line index
    std::vector<Ref<GameObject>> lineParentObjects_;
    machine::NumberBoxes numberBoxes_;
    std::vector<std::shared_ptr<Sprite>> iconSprites_;
    // the face positions exploding in the step under way
    uint32_t marked_ = 0;
    // world y where each cell's symbol last landed, by column and cell
    std::array<std::array<float, kRowCount>, kReelCount> landedAt_{};
};

}  // namespace sundral
