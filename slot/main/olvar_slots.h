// OlvarSlots: the main five-reel slot machine, the scene script on the camera "SlotCamera".
// Its member functions are spread over one file per concern:
//   olvar_slots_setup.cpp  configuration, creation, first frame, the per-frame order, calls by name
//   reels.cpp              building the strips, reel motion, the stop and its rebound
//   spin.cpp               Spin and its refusals, the end-of-spin sequence, the spin music
//   payout.cpp             CalculatePayout, settling the win, AddCoins / AddExperience
//   displays.cpp           the number displays and the info line
//   controls.cpp           the buttons, the line and bet controls, leaving for the lobby
//   paylines.cpp           the paylines' anchors and drawings, the GUI pass
//   winning_lines.cpp      the winning-line cycle, its squares and the animated symbols
//   free_spins.cpp, pick_bonus.cpp, bonus_rotation.cpp, boosts.cpp, level_up.cpp, panels.cpp,
//   win_banners.cpp, scene_exits.cpp: the features
// The controls, displays, payline drawing, squares and the winning-line presentation are the
// parts both machines share (slot/shared/); the data both machines have is SlotMachineData,
// embedded whole and taken from the machine's file in one assignment.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/behaviour.h"
#include "core/math.h"
#include "slot/rules/evaluation.h"
#include "slot/rules/machine_config.h"
#include "slot/main/machine_records.h"
#include "slot/rules/records.h"
#include "slot/shared/paylines.h"
#include "profile/spin_record.h"

namespace sundral {

class AudioSource;
class GameObject;
class ParticleSystem;
class Score;
class TextMesh;
class UIText;
class UserData;
struct AudioClip;
struct ObjectTemplate;
struct Sprite;

// The shared data (payoutOrder, iconSize, maxBet, betAmounts, iconInfo, audioInfo, linesInfo)
// and the reel numbers (iconsPerReel, iconsPerReelDifference, spinSpeed, reboundAmount,
// reboundSpeed) are the machine's fields through its two data bases.
class OlvarSlots : public Behaviour, public SlotMachineData, public ReelMachineData {
public:
    using SlotInfo = machine::SlotInfo;
    using ReelInfo = machine::ReelInfo;
    using ButtonInfo = machine::ButtonInfo;
    using DisplayInfo = machine::DisplayInfo;
    using BonusInfo = machine::BonusInfo;
    using Square = machine::Square;

    OlvarSlots();
    ~OlvarSlots() override;

    // ==== Configuration: the scene's data ========================================================

    // the profile's template; EnsureUserData makes the run's profile from it when none exists
    const ObjectTemplate* profileTemplate = nullptr;
    // coins that rain while the balance counts up after a big win
    Ref<ParticleSystem> coinShower;
    // burst started with every spin
    Ref<ParticleSystem> sendDiamonds;
    // feature sounds (free spins, bonus)
    Ref<AudioSource> specialAudio;
    // the bonus-spin offer panel
    Ref<GameObject> BonusSpinPanel;
    // free-spin HUD and its count of spins left
    Ref<GameObject> scatterObject;
    Ref<TextMesh> scatterCountObject;
    // (symbol table: 8 the scatter, 9 the bonus symbol, the last entry never drawn; sound table:
    // 1 reel stop, 2 free spins won, 3 … 7 bonus sounds)
    // the buttons (8 the double-up button, 9 the collect-bonus button) and number displays
    std::vector<ButtonInfo> buttonInfo;
    std::vector<DisplayInfo> displayInfo;
    BonusInfo bonusInfo;
    // parent of payline templates made by CreateLine; may be empty
    Ref<GameObject> lines;
    // shown while the double-payout boost runs
    Ref<GameObject> doubleWinIdicator;
    // level-up banner, with a child "Level Text" and an audio player, and its reward line
    Ref<GameObject> nextLevel;
    Ref<UIText> NextLevelCoins;
    // lit looks of the double-up and collect-bonus buttons; the look of an opened chest
    std::shared_ptr<Sprite> winBetButtonUpLight;
    std::shared_ptr<Sprite> collectBonusButtonUpLight;
    std::shared_ptr<Sprite> openChest;
    // banners: free spins with their number, five of a kind, big win with its amount
    Ref<GameObject> bigFreeSpins;
    Ref<TextMesh> numOfSpins;
    Ref<GameObject> fiveOfKind;
    Ref<GameObject> bigWin;
    Ref<TextMesh> bigWinText;
    // the spin music, and the music and background picture during free spins
    Ref<AudioSource> backgroundSpinAudio;
    std::shared_ptr<AudioClip> freeSpinAudioClip;
    std::shared_ptr<Sprite> freeSpinBackgroundImage;
    // The background's parts above and below the reel window, drawn over the strips so a strip
    // shows only through the window: they change with the background for free spins.
    struct BackgroundCover {
        Ref<SpriteRenderer> renderer;
        std::shared_ptr<Sprite> normal, freeSpins;
    };
    std::vector<BackgroundCover> backgroundCovers;
    // countdowns of the two symbol boosts, each with a 3D text label
    Ref<GameObject> bonusTimerObject;
    Ref<GameObject> scatterTimerObject;
    // panels: double-payout offer, out of money, rate the app, boosts, quit, no connection, pay table
    Ref<GameObject> DoubleWinPanel;
    Ref<GameObject> isOutofMoney;
    Ref<GameObject> RateUs;
    Ref<GameObject> boostPanel;
    // the info line (a 3D text label)
    Ref<GameObject> infoWord;
    // "NOT ENOUGH COINS" by the bet displays (a 3D text label), shown a moment whenever a spin is
    // refused for its cost
    Ref<GameObject> notEnoughCoins;
    Ref<GameObject> QuitPanel;
    Ref<GameObject> NoInternetPanel;
    Ref<GameObject> Paytable;
    // authoring value the machine never reads
    float scatterSize = 0;
    // texture pixels per world unit of the symbol pictures
    float iconPixelsPerUnit = 100;

    // ==== Fixed settings (applied when the machine's objects are created) =========================

    int numOfReels = kReelCount;
    float reelOffsetX = 0.11f;
    float reelSpaceX = 0.25f;
    float reelOffsetY = 0.5f;
    // pixels of the 800-pixel reference screen per world unit of the machine's camera (its
    // orthographic size is 5.12)
    static constexpr float kViewPixelsPerUnit = 800 / 10.24f;
    // the reference screen of the GUI
    float native_width = 480;
    float native_height = 800;
    std::string infoWordDefault = "Playing 20 lines.Good Luck!!!";
    std::string infoWordWin = "Spin Pays:";
    // the carrier of the balance handed to the double-up game and the leaderboard
    std::unique_ptr<Score> score;

    // ==== Run-time state =========================================================================

    // -- Profile
    Ref<UserData> userData;

    // -- Reels and the spin
    std::vector<ReelInfo> reelInfo;
    // a spin is under way (also set during the level-up banner)
    bool spinning = false;
    // the reels have been built once; later builds carry the previous result over
    bool iconsSet = false;
    // iconsPerReel at the last build; a change rebuilds the reels
    int prevIconCount = 0;
    // symbol shown at each face position (3·r + k: reel r, row k from the top) before and
    // after the spin
    Board prevFaceIcons{};
    Board faceIcons{};
    // current reel speed, world units per second
    float curSpinSpeed = 0;

    // -- Result of the spin
    // free spins won by the current spin, until awarded
    int tempScatter = 0;
    // bonus symbols on a triggering line of the current spin; later the picks granted
    int tempBonusState = 0;
    // some active line has a run of five
    bool ifFiveOfKind = false;
    // win shown in the TotalWin display (exact coins)
    double totalPayout = 0;
    // active paylines, 1 … number of paylines
    int lineCount = 0;

    // -- Paylines and the winning-line display
    // anchor point of each face position for line drawing
    std::array<Vec3, kFaceCount> linePositions{};
    // one highlight square per reel
    std::vector<Square> square;
    // cell width and height used for the squares
    float spriteSize = 0;
    float spriteSizeY = 0;
    bool displayWinningLine = false;
    int winningLineCount = 0;
    float effectsTimer = 0;
    // big-win effects: count-up of the balance and coin shower
    bool displayWinningEffects = false;
    // a payline template is to be made on the next frame
    bool generatingLine = false;
    // the winning-line cycle that runs; a newer cycle ends an older one still waiting
    int winningLineCycle = 0;

    // -- Free spins
    // delay before the next free spin starts, seconds
    float scatterTimer = 0;
    std::shared_ptr<Sprite> tempBackgroundImage;
    std::shared_ptr<AudioClip> tempBackGroundSpinAudio;

    // -- Pick bonus
    int picks = 0;
    // coins found in the chests opened so far (exact)
    double bonusWinnings = 0;
    // target opacity of the fade objects
    float fadeValue = 1;
    std::shared_ptr<Sprite> closedChest;
    // Draws the chests' values in the GUI pass while the pick game runs.
    void DrawChestValues();

    // -- Blinking of the double-up and collect-bonus buttons
    std::shared_ptr<Sprite> tempButtonUp;
    std::shared_ptr<Sprite> tempButtonDown;
    bool winBetButtonLight = true;
    // the double-up blink that runs (a newer offer's blink ends an older one), and whether one runs
    int winBetBlinkCycle = 0;
    bool winBetBlinking = false;
    bool collectBonusButtonLight = true;

    // -- Input and scene objects found at start
    // the primary pointer is held
    bool mouseButtonDown = false;
    // the settings panel (sound, music, window mode) and the player's choices, read from the
    // preference store on first use
    Ref<GameObject> settingsPanel;
    bool settingsSound = true;
    bool settingsMusic = true;
    bool settingsFullscreen = false;
    bool settingsLoaded = false;
    // panels of features of our own (autoplay, statistics): the back key closes a shown one
    // before the settings panel and the quit question
    std::vector<Ref<GameObject>> featurePanels;
    // Controls: the Spin button's call by name (the total bet as its cost), the two buttons that
    // leave for the lobby and open the settings, and the settings panel's switches.
    void SpinButton();
    virtual void Lobby();
    virtual void Settings();
    virtual void SettingsClose();
    virtual void SettingsSound();
    virtual void SettingsMusic();
    virtual void SettingsFullscreen();
    // A press of one button: its pressed look and its call.
    void PressButton(const ButtonInfo& button);
    // a blocking panel is shown or a bonus game runs: presses do not reach the buttons
    bool PressesBlocked() const;
    // a spin, a bonus game or free spins run: lines and bet stay as they are
    bool BetControlsLocked() const;
    // the highest bet step the bet table really has
    int TopBetStep() const;
    void LoadSettingsOnce();
    void SaveSettings();
    // Mutes the scene's players as the settings say (music apart from the sound effects).
    void KeepAudioSettings();
    void RefreshSettingsPanel();
    Ref<GameObject> slotCamera;
    Ref<GameObject> background;

    // -- Spin music fade-out
    bool isBackGroundAudioFadeOut = false;
    // seconds of full-volume spin music left
    float backGroundAudioTimer = 0;

    // ==== Scene data from the machine's file ======================================================

    // Takes the machine's designer data: the numbers, tables and sounds, and the buttons,
    // displays and bonus props, whose objects are looked up by name in the machine's scene
    // (so the scene's builder makes them first).
    void Configure(const MachineConfig& config);

    // ==== Operations, in slot order ===============================================================

    // Creation and first frame, the pointer on the machine's own collider, the frame.
    void Awake() override;
    void Start() override;
    virtual void testLog(std::string_view text);
    void OnMouseDown() override;
    void OnMouseUp() override;
    void Update(float deltaTime) override;
    virtual void CheckForAnimatedIcons(int r, int s);
    // Displays.
    virtual void UpdateText();
    virtual void UpdateLineCount(TextMesh& text);
    virtual void UpdateBetAmount(TextMesh& text);
    virtual void Double();
    virtual void LeaderBoard();
    virtual void PayTable();
    virtual void CollectBonus();
    virtual Sequence ShowCollectBonus();
    virtual Sequence Wheel();
    virtual Sequence Memory();
    virtual Sequence Dice();
    virtual Sequence HorceRace();
    virtual void UpdateTotalWin(TextMesh& text);
    virtual void UpdateTotalBet(TextMesh& text);
    virtual void DarkenButtons();
    virtual void LightenButtons();
    virtual void ButtonsUp();
    virtual void Click(Vec2 position);
    virtual void ClickBonus(Vec2 position);
    // Rebuilds every reel: stores the shown result, removes the old reels, builds new strips.
    virtual void GenerateNewReels();
    virtual void MaxBet();
    // Starts a spin costing `Deduction` coins; its outcome is drawn and evaluated at once, and
    // the bet, the experience and the outcome are stored in one durable transaction.
    virtual void Spin(double Deduction);
    virtual void StorePreviousFaceIcons();
    virtual void PopulateFaceIcons();
    // Evaluates the spin: line wins, free spins, bonus trigger, five of a kind.
    virtual void CalculatePayout();
    // Reel `key` has reached its stop; the stop of reel 4 ends the spin.
    virtual void StopReel(int key);
    virtual Sequence ShowBigFreeSpin(int scattersLeft);
    virtual Sequence ShowFiveOfKind();
    virtual void CallBonus();
    virtual void SetNextBonus();
    virtual Sequence ShowBigWin(double payout);
    virtual void setDefaultButtonLeaderBoard();
    virtual Sequence BlinkWinBet();
    virtual Sequence ChangeWiningLine();
    virtual void IncWinningLineCount();
    virtual void HideAllLines();
    virtual void AnimateLineIcons();
    virtual void DarkIcons();
    virtual void LightIcons();
    virtual Sequence AnimateIcon(int r, int s);
    virtual void CutLine(int r);
    virtual Vec3 CutSize(Vec3 center, Vec3 end, float x, float y);
    virtual void MakeSquares();
    virtual void MakeSquareLines(int n);
    virtual void HideSquares();
    virtual void EngageScatters();
    virtual Sequence BonusFade();
    virtual Sequence ExternalBonusFade();
    virtual void RandomArrangement(std::vector<float>& values);
    virtual Sequence CheckPicks();
    virtual Sequence EndBonusGame();
    virtual void CloseChest();
    virtual void EndExternalBonusGame();
    virtual void HideUserData();
    virtual void ShowUserData();
    virtual void IncreaseLines();
    virtual void DecreaseLines();
    virtual void SetVisuals();
    virtual void IncreaseBet();
    virtual void DecreaseBet();
    virtual void GenerateLineInfo();
    virtual void GenerateNewLine();
    virtual void LineVisuals(int ID);
    virtual void ReverseLineVisuals(int ID);
    // reelInfo becomes five new reels with their containers "Reel 0" … "Reel 4".
    virtual void UpdateAmountOfReels();
    // Builds every strip from weighted random symbols (carrying the shown result over).
    virtual void UpdateIconsPerReel();
    // Sets the world y of reel ID's container, keeping x and z.
    virtual void RepositionReel(int ID, float yPos);
    virtual void CreateLine();
    // Destroys, at once, every cell's object and then each reel's container.
    virtual void RemovePreviousReels();
    // Credits the profile (counting up when `increment`) and adds the amount to totalPayout.
    virtual void AddCoins(double amount, bool increment);
    virtual void AddExperience(double amount);
    virtual void Boost();
    void OnGUI() override;
    virtual void rateuson();
    virtual void rateusoff();
    virtual void watchnow();
    virtual void notnow();
    virtual void dontofferagain();
    virtual void Doublepayout();
    virtual void Morebonus();
    virtual void MoreScater();
    virtual void CloseInternetPanel();
    virtual void BonusSpinWin();
    virtual void quitboostpanel();
    virtual void No();
    virtual void Yes();
    virtual void PrivacyPolicy();
    virtual void GetCoin();
    virtual void SaveData();
    virtual void GetSavedData();
    virtual Sequence Wait(float second);
    virtual void SetMoreBonus();
    virtual void SetBonusFrequency();
    virtual void ReSetMoreBonus();
    virtual void SetMoreScatter();
    virtual void SetScatterFrequency();
    virtual void ReSetMoreScatter();
    virtual void setDisplayedTimer(GameObject* object, float timer);
    virtual void SetFreeSpinBack();
    virtual void ReSetFreeSpinBack();
    virtual Sequence LevelChange();
    virtual void VideoAds();
    virtual void InterstitialAds();
    virtual void ClosePayTable();

    void PaytableClose();
    void PaytableOpen();
    static void DrawOutline(Rect position, std::string_view text, Color outColor);

    const CallTable* Calls() const override;
    std::string_view ClassName() const override { return "OlvarSlots"; }
    // the machine's figures, the strips and where the reels stand (machine_state_hash.cpp)
    void HashState(StateHash& hash) const override;

    // ==== Helpers of the machine's own ===========================================================

    // Cells on reel r's strip (at least the three of the window).
    int StripLength(int r) const;
    // The bet step (the profile's currentBet cut towards zero, kept inside the bet table).
    int BetStep() const;
    // Coins bet per line at the current bet step; 0 with an empty bet table.
    float BetPerLine() const;
    // The spin total W: the line wins above 0, over every payline, summed exactly.
    double SpinTotal() const;

protected:
    // -- Frame steps
    void MoveReels(float deltaTime);
    void Rebound(float deltaTime);
    void FadeSpinMusic(float deltaTime);
    // The end-of-spin sequence, run when the last reel stops.
    void EndSpin();
    // Totals the line wins, marks the paying cells; returns W.
    double TotalAndMarkWins();
    // The big-win test and the credit of W (or its addition to the free-spin total).
    void CreditWin(double total);

    // -- What a killed run left under way (payout.cpp, free_spins.cpp, pick_bonus.cpp, level_up.cpp)
    // The external games' carriers credited in one durable transaction with the end of their
    // hand-over, so a kill can neither lose the credit nor pay it twice.
    void CreditHandOver();
    // When the machine starts: the free-spin series, the bonus game owed, the pick bonus and
    // the level-up reward a killed run left are taken up where they stood.
    void ResumeInterruptedFeatures();
    // The pick bonus in the profile's stored form, from the machine's state.
    void StorePickBonus();
    void ResumePickBonus(const PickBonusRecord& record);
    // the stored game the next BonusFade takes up instead of a new one
    std::optional<PickBonusRecord> resumePick_;

    // -- Steps filled in by later work (later_steps.cpp)
    void CreditExternalGameResult();
    void RestoreBoosts();
    void HandlePointer();
    void FadeBonusObjects(float deltaTime);
    void UpdateCoinShower();
    void BlinkWinningLine(float deltaTime);
    void DriveFreeSpins();
    void HandleBackKey();
    void CountDownBoosts(float deltaTime);
    void OfferDoubleUp();
    void AwardFreeSpins();
    // Ends a free-spin series at a spin that leaves no free spins (credits the series total).
    void EndFreeSpinSeries();
    // The announcement of any bonus game: the machine's own sound stopped, the announcement
    // sound, the bonus word placed and its clip "ShowBonusWord" (pick_bonus.cpp).
    void AnnounceBonusGame();

    // -- Assets named by the tables
    // A symbol's picture, or a blank one of the symbols' size (no texture: drawn invisible).
    std::shared_ptr<Sprite> IconSprite(int id);
    std::shared_ptr<Sprite> BlankIconSprite();
    std::shared_ptr<AudioClip> SoundClip(size_t index);

    // the spin that just ended closed a free-spin series (no big-win banner then)
    bool spinEndedFreeSpinSeries_ = false;
    // a spin went on at a low balance: the out-of-money panel waits for its reels to stop
    bool outOfMoneyAfterSpin_ = false;
    // counts the refusals, so that only the newest one hides the notice
    int refusedNotices_ = 0;
    // Shows `notEnoughCoins` for two seconds.
    Sequence ShowNotEnoughCoins();
    // the rules' view of the tables, rebuilt from iconInfo and linesInfo for each spin
    DrawTable drawTable_;
    sundral::PayTable payTable_;
    Paylines paylines_;
    // objects of the paylines' drawings, by line index (empty where the scene has none)
    std::vector<Ref<GameObject>> lineParentObjects_;
    // Where lines begin and end: at the inner edge of their number box, and at the reel window's
    // edge beyond the outermost reel.
    machine::PaylineShape ReelPaylineShape() const;
    // symbol pictures by symbol index, loaded on first use
    std::vector<std::shared_ptr<Sprite>> iconSprites_;
    std::vector<std::string> iconSpritePaths_;
    std::shared_ptr<Sprite> blankIcon_;
};

}  // namespace sundral
