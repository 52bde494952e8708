// The presentation of winning lines shared by both slot machines: the highlight squares around
// paying cells, the blink of a shown line (0.75 s on, then dark until the second is over), the
// search of the winning-line cycle for the next winning line, and the frames of a paying
// symbol's animation.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/math.h"
#include "slot/shared/scene_records.h"

namespace sundral {

class Engine;
class Scene;

namespace machine {

// A winning line shows for this long of each blink period, then goes dark.
inline constexpr float kLineShownSeconds = 0.75f;
inline constexpr float kBlinkPeriod = 1;
// the cycle shows each winning line for this long
inline constexpr float kSecondsPerLine = 1;
// highlight squares: one per reel
inline constexpr int kSquareCount = kReelCount;

// A new square named "Square " + n: its root object, inactive, no edges yet.
Square MakeSquare(Scene& scene, int n);
// The square's four edges "LineObject 0" … "LineObject 3" under its object, each drawer with a
// new material made with `shader` and drawn at `sortingOrder`.
void MakeSquareEdges(Scene& scene, Square& square, const std::string& shader, int sortingOrder);
// Destroys the squares' objects at once and empties the list.
void DestroySquares(Engine& engine, std::vector<Square>& squares);
void HideSquares(std::span<Square> squares);
// Puts a square around an anchor, in a line's colour, and shows it.
void PlaceSquare(Square& square, Vec3 anchor, Color colour);

// Advances the blink clock by dt and says whether the shown line is lit: lit while the clock is
// below kLineShownSeconds; the clock starts over once it reaches kBlinkPeriod.
bool AdvanceBlink(float& effectsTimer, float deltaTime);

// The index after `current` in a table of `count` lines, 0 after the last.
int NextLineIndex(int current, int count);
// The first line from `from` on (wrapping, `from` itself first) whose `winner` is set; -1 when
// no line of the table is a winner.
int FindWinningLine(std::span<const LineInfo> lines, int from);

// Shows a frame of a symbol's animation on a cell's picture, with the still picture's pivot;
// false when the frame or the object is missing (the picture then stays as it is).
bool ShowIconFrame(Engine& engine, GameObject* cell, const std::string& frame, float pixelsPerUnit,
                   Vec2 pivot = {0.5f, 0.5f});

}  // namespace machine
}  // namespace sundral
