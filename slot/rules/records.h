// The slot records shared by both slot machines (the reel machine and the cascade machine):
// symbols, strips, paylines, sounds, buttons, displays and pick-bonus props, with the
// enumerator-name tables that data files and calls by name use.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/enum_names.h"
#include "core/math.h"

namespace sundral {

// Every machine has five reels of three visible rows; face position 3·r + k is reel r, row k.
inline constexpr int kReelCount = 5;
inline constexpr int kRowCount = 3;
inline constexpr int kFaceCount = kReelCount * kRowCount;

// Scene objects are made by the scene builder; the records name them (and, where the builder
// needs it, say where they go). Sprites, textures and sounds are asset paths resolved by the
// engine, e.g. "sprites/symbols/plum.svg".
struct ObjectInfo {
    std::string name;
    Vec3 position;
};

// ---------------------------------------------------------------------------------------------
// Symbols
// ---------------------------------------------------------------------------------------------

struct IconInfo {
    enum class IconType : int { Normal = 0, Bonus = 1, Scatter = 2, Wild = 3 };
    // Draw weight class: a symbol of class f is drawn with relative weight 1/(f+1).
    enum class Frequency : int { MostCommon = 0, Common = 1, LessCommon = 2, Rare = 3 };

    // label for the scene author; the machine never reads it
    std::string Name;
    std::string sprite;
    // frames shown on a highlighted winning cell; may be empty
    std::vector<std::string> spriteAnimation;
    // seconds between two animation frames (the wait itself, not a rate)
    float animatedFramesPerSecond = 0.1f;
    IconType iconType = IconType::Normal;
    Frequency frequency = Frequency::MostCommon;
    // pay multipliers of the bet per line for a paying run of exactly 2, 3, 4, 5 symbols
    float xTwo = 0, xThree = 0, xFour = 0, xFive = 0;
};

using IconType = IconInfo::IconType;
using Frequency = IconInfo::Frequency;

// Table positions the machine relies on.
inline constexpr int kScatterSymbolIndex = 8;
inline constexpr int kBonusSymbolIndex = 9;
// At least the scatter, the bonus and one more below the never-drawn last entry.
inline constexpr int kMinSymbolCount = 11;
// A symbol table is at most this long (the loader enforces it), so the rules never allocate.
inline constexpr int kMaxSymbols = 64;

// ---------------------------------------------------------------------------------------------
// Reels (run time; the engine adds the scene objects of the container and the cells)
// ---------------------------------------------------------------------------------------------

struct SlotInfo {
    // symbol index into the symbol table
    int ID = 0;
    // world width and height of the cell's sprite
    Vec2 size;
    // part of a win of the current spin
    bool canAnimate = false;
    // cascade machine only
    bool animating = false, collided = false;
};

struct ReelInfo {
    // the strip, index 0 at the bottom; the last three cells are the visible result
    std::vector<SlotInfo> slotOrder;
    bool spinning = false;
    // world y of the container at rest
    float targetPosition = 0;
};

// ---------------------------------------------------------------------------------------------
// Paylines
// ---------------------------------------------------------------------------------------------

struct LineNumbersInfo {
    enum class slot : int { Top = 0, Middle = 1, Bottom = 2 };

    slot firstReel = slot::Middle, secondReel = slot::Middle, thirdReel = slot::Middle,
         forthReel = slot::Middle, fifthReel = slot::Middle;

    // Authored rows by reel (0 top, 1 middle, 2 bottom).
    constexpr std::array<int, kReelCount> Rows() const {
        return {int(firstReel), int(secondReel), int(thirdReel), int(forthReel), int(fifthReel)};
    }
};

using LineSlot = LineNumbersInfo::slot;

// A machine has at most this many paylines (the loader enforces it).
inline constexpr int kMaxPaylines = 64;

struct LineInfo {
    LineNumbersInfo LineNumbers;
    // world position of the line's number box; x ≤ 0 draws the line from the left
    Vec3 lineBoxPosition;
    // name of the object holding the line's drawing (a lead-in and five segments)
    std::string lineParent;
    Color thisColor;
    // coins won on this line in the current spin
    float winningValue = 0;
    // wins this spin, or holds three or more bonus symbols
    bool winner = false;
    // face position of the line's cell on each reel: 3·r + row
    std::array<int, kReelCount> lineNumbers{};
    // rows of the paying cells in paying order; its length is the run length
    std::vector<int> winningIconIDs;
};

// Face positions of a line's cells, reel by reel.
constexpr std::array<int, kReelCount> LineFacePositions(const LineNumbersInfo& rows) {
    std::array<int, kReelCount> face{};
    const auto r = rows.Rows();
    for (int reel = 0; reel < kReelCount; ++reel) face[reel] = kRowCount * reel + r[reel];
    return face;
}

struct LinesInfo {
    // texture drawn behind each line number
    std::string lineBlock;
    // size of that box, in pixels
    Vec2 lineBoxSize{24, 24};
    float lineNumberSize = 14;
    std::string lineShader;
    // world width of every drawn line segment
    float lineWidth = 0.04f;
    // the paylines; the length is the largest selectable line count
    std::vector<LineInfo> lineInfo;
};

enum class PayoutOrder : int { fromLeft = 0, fromRight = 1 };

// Transient result of evaluating one payline.
struct PayoutInfo {
    // run length
    int amount = 0;
    // the symbol the line is evaluated for
    int ID = 0;
};

// ---------------------------------------------------------------------------------------------
// Sounds, buttons, displays
// ---------------------------------------------------------------------------------------------

struct AudioInfo {
    // label for the author; not read
    std::string clipName;
    // 0 to 1
    float audioVolume = 1;
    std::string audioClip;
};

// Sound table positions of the reel machine.
enum class MachineSound : int {
    ReelStop = 1, FreeSpinsWon = 2, BonusAnnounced = 3, BonusStarts = 4, PickBonusLoop = 5,
    ChestOpened = 6, PickBonusEnds = 7,
};
inline constexpr int kMachineSoundCount = 8;
// A sound's position in the machine's sound table.
constexpr size_t SoundSlot(MachineSound sound) { return size_t(sound); }

struct ButtonInfo {
    enum class FunctionType : int {
        Spin = 0, DecreaseLines = 1, IncreaseLines = 2, DecreaseBet = 3, IncreaseBet = 4,
        PayTable = 5, MaxBet = 6, Settings = 7, LeaderBoard = 8, Boost = 9, Double = 10,
        Lobby = 11, CollectBonus = 12,
    };

    // the object with the button's sprite display and collider
    ObjectInfo sprite;
    std::string buttonUp, buttonDown;
    FunctionType functionType = FunctionType::Spin;
};

using ButtonFunction = ButtonInfo::FunctionType;

// Button table positions the machine shows, hides and re-skins by index.
inline constexpr int kDoubleUpButtonIndex = 8;
inline constexpr int kCollectBonusButtonIndex = 9;

struct DisplayInfo {
    enum class FunctionType : int { LineCount = 0, BetAmount = 1, TotalBet = 2, TotalWin = 3 };

    // the object with the 3D text label
    ObjectInfo textObject;
    FunctionType functionType = FunctionType::LineCount;
};

using DisplayFunction = DisplayInfo::FunctionType;

// Operation names bound to buttons and displays: a button calls the operation named like its
// function type, a display is refreshed by "Update" followed by its function type's name.
std::string_view ButtonOperationName(ButtonFunction type);
std::string DisplayUpdateOperationName(DisplayFunction type);

// ---------------------------------------------------------------------------------------------
// Pick-a-chest bonus
// ---------------------------------------------------------------------------------------------

struct BonusItemInfo {
    // the chest: sprite display, collider, tag "Item"
    ObjectInfo object;
    // opacity of the chest's value label, 0 to 1
    float valueOpacity = 1;
};

// Per-chest state during a pick game.
struct BonusObjectValue {
    // coins in this chest for the current game
    float Value = 0;
    bool displayValue = false;
};

struct BonusInfo {
    std::string bonusText, bonusBackground, bonusInfoParent, bonusAmountText, bonusCamera;
    std::vector<BonusItemInfo> bonusItemInfo;
    // one prize multiplier of the bet per line per chest, in chest order before shuffling
    std::vector<float> winningAmounts;
    std::vector<std::string> fadeObjects;
};

// ---------------------------------------------------------------------------------------------
// Highlight squares
// ---------------------------------------------------------------------------------------------

// One edge of a highlight square (the engine adds its object with a line drawer).
struct Line {
    float width = 0.04f;
    // not used
    float targetPosition = 0;
};

// The outline drawn around a winning cell.
struct Square {
    Vec2 center;
    std::array<Line, 4> lineObject{};
    bool winner = false;
    float size = 0;
    // not used
    float targetPosition = 0;
    float z = -2;
};

// The two local points of each edge (0 top, 1 left, 2 bottom, 3 right) of a width × height
// outline stroked with `stroke`; each edge runs half a stroke past the corners so the four
// strokes close them.
struct SquareEdge {
    Vec3 from, to;
};
std::array<SquareEdge, 4> SquareEdgePoints(float width, float height, float stroke);

}  // namespace sundral

// ---------------------------------------------------------------------------------------------
// Enumerator names: part of the data files and of the calls by name, spelled exactly so.
// ---------------------------------------------------------------------------------------------

template <>
struct sundral::EnumNames<sundral::IconInfo::IconType> {
    using E = sundral::IconInfo::IconType;
    static constexpr std::pair<E, std::string_view> entries[] = {
        {E::Normal, "Normal"}, {E::Bonus, "Bonus"}, {E::Scatter, "Scatter"}, {E::Wild, "Wild"}};
};

template <>
struct sundral::EnumNames<sundral::IconInfo::Frequency> {
    using E = sundral::IconInfo::Frequency;
    static constexpr std::pair<E, std::string_view> entries[] = {
        {E::MostCommon, "MostCommon"}, {E::Common, "Common"}, {E::LessCommon, "LessCommon"},
        {E::Rare, "Rare"}};
};

template <>
struct sundral::EnumNames<sundral::LineNumbersInfo::slot> {
    using E = sundral::LineNumbersInfo::slot;
    static constexpr std::pair<E, std::string_view> entries[] = {
        {E::Top, "Top"}, {E::Middle, "Middle"}, {E::Bottom, "Bottom"}};
};

template <>
struct sundral::EnumNames<sundral::PayoutOrder> {
    using E = sundral::PayoutOrder;
    static constexpr std::pair<E, std::string_view> entries[] = {
        {E::fromLeft, "fromLeft"}, {E::fromRight, "fromRight"}};
};

template <>
struct sundral::EnumNames<sundral::ButtonInfo::FunctionType> {
    using E = sundral::ButtonInfo::FunctionType;
    static constexpr std::pair<E, std::string_view> entries[] = {
        {E::Spin, "Spin"},           {E::DecreaseLines, "DecreaseLines"},
        {E::IncreaseLines, "IncreaseLines"}, {E::DecreaseBet, "DecreaseBet"},
        {E::IncreaseBet, "IncreaseBet"},     {E::PayTable, "PayTable"},
        {E::MaxBet, "MaxBet"},       {E::Settings, "Settings"},
        {E::LeaderBoard, "LeaderBoard"},     {E::Boost, "Boost"},
        {E::Double, "Double"},       {E::Lobby, "Lobby"},
        {E::CollectBonus, "CollectBonus"}};
};

template <>
struct sundral::EnumNames<sundral::DisplayInfo::FunctionType> {
    using E = sundral::DisplayInfo::FunctionType;
    static constexpr std::pair<E, std::string_view> entries[] = {
        {E::LineCount, "LineCount"}, {E::BetAmount, "BetAmount"}, {E::TotalBet, "TotalBet"},
        {E::TotalWin, "TotalWin"}};
};
