// Controls shared by both slot machines: the button table taken from the machine's file, the
// press found by a ray from the machine's camera, the call a button makes (Spin with the total
// bet, any other function by its name, deferred by zero seconds), the released and pressed
// looks, the greyed look during a spin, and the wrap-arounds of the line and bet controls.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/math.h"
#include "slot/shared/scene_records.h"

namespace sundral {

class Behaviour;
class Camera;
class Engine;
class Scene;

namespace machine {

// How far a press reaches into the scene, world units.
inline constexpr float kPressReach = 100;

// A panel that is there and shown.
inline bool Shown(const Ref<GameObject>& panel) { return panel && panel->IsActiveSelf(); }
// the look of the buttons during a spin, and their usual look
inline constexpr Color kDarkenedButton{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color kLitButton{1, 1, 1, 1};

// The button table of a machine's file, its objects looked up by name in `scene` (so the
// scene's builder makes them first). A look's picture keeps the pixels-per-unit of the picture
// its object shows; a look whose file is missing stays empty.
std::vector<ButtonInfo> FindButtons(Engine& engine, Scene& scene, std::span<const sundral::ButtonInfo> table);

// The object a press at `screenPoint` reaches: the first 3D collider on the camera's ray within
// kPressReach. A press that the on-screen UI takes (a panel's button over the machine) reaches
// nothing.
GameObject* PressedObject(Engine& engine, const Camera& camera, Vec2 screenPoint);

// A button's call: `spin` for a Spin button; for any other function the machine's operation of
// the same name, called by name after the current frame's update.
void CallButton(Behaviour& machine, const ButtonInfo& button, const std::function<void()>& spin);

// Calls every button, in table order, whose object is `pressed`; `showPressed` first shows its
// pressed look. The table is walked as a copy: a call may rebuild it (a scene load).
void PressButtonsOn(Behaviour& machine, std::span<const ButtonInfo> buttons, const GameObject* pressed,
                    bool showPressed, const std::function<void()>& spin);

// The screen point over the collider of the first shown button of `type`, through `camera`;
// empty when there is none.
std::optional<Vec2> ButtonScreenPoint(const Camera& camera, std::span<const ButtonInfo> buttons, ButtonFunction type);

// The same point, unless the on-screen UI covers it (a panel over the machine would take a press
// there): the point at which a press through the input path reaches the button.
std::optional<Vec2> UncoveredButtonPoint(Engine& engine, const Camera& camera, std::span<const ButtonInfo> buttons,
                                         ButtonFunction type);

// This frame's input holds a press of the shown Spin button as the machines read it: Space, or
// the primary pointer going down on the button. Whether the machine takes it is its own rule.
bool SpinPressedThisFrame(Engine& engine, const Camera& camera, std::span<const ButtonInfo> buttons);

// Shows a look on the button's picture (nothing for an empty look or a button without object).
void ShowLook(const ButtonInfo& button, const std::shared_ptr<Sprite>& look);
// Every button shows its released look.
void ButtonsUp(std::span<const ButtonInfo> buttons);

// Grey for every button but PayTable, Settings and Lobby (those stay usable looking during a
// spin); white for every button. A colour already shown is left as it is. Only a look: presses
// do not test it.
void DarkenButtons(std::span<const ButtonInfo> buttons);
void LightenButtons(std::span<const ButtonInfo> buttons);

// The line count after IncreaseLines / DecreaseLines with `paylines` lines: one more, 1 after
// the last; one fewer, the last after 1.
int NextLineCount(int lineCount, int paylines);
int PreviousLineCount(int lineCount, int paylines);
// The bet step after IncreaseBet / DecreaseBet with steps 0 … top: one more, 0 after the top;
// one fewer, the top after 0.
int NextBetStep(int step, int top);
int PreviousBetStep(int step, int top);
// The highest bet step a table really has: maxBet, kept inside the table.
int TopBetStep(int maxBet, std::span<const float> betAmounts);

}  // namespace machine
}  // namespace sundral
