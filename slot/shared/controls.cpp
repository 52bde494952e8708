// Controls shared by both slot machines (see controls.h).
#include "slot/shared/controls.h"

#include <algorithm>
#include <string>

#include "core/behaviour.h"
#include "core/camera.h"
#include "core/engine.h"
#include "core/physics3d.h"
#include "core/resources.h"
#include "core/scene.h"
#include "core/sprite.h"

namespace sundral::machine {

namespace {

// Finds a machine's buttons, turns presses into the machine's calls, and steps the line and bet
// values round their ranges. FindButtons resolves the table's names to objects and pictures, and
// the other button functions work on that result without keeping state. A player's press goes from
// PressedObject's ray to PressButtonsOn, which compares the object hit with each entry and passes
// matches to CallButton. For a press made by code the way is reversed: UncoveredButtonPoint turns
// a button into a screen point, testing the same pointer blockers as the ray does.
void Tint(const ButtonInfo& button, Color colour) {
    auto* picture = button.sprite->GetComponent<Renderer>();
    if (!picture) return;
    const Color now = picture->material().color;
    // Written only when a channel differs, so repeated calls leave a settled button's material
    // untouched.
    if (now.r != colour.r || now.g != colour.g || now.b != colour.b || now.a != colour.a)
        picture->material().color = colour;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The table and the press
// ---------------------------------------------------------------------------------------------

std::vector<ButtonInfo> FindButtons(Engine& engine, Scene& scene, std::span<const sundral::ButtonInfo> table) {
    auto& resources = engine.Module<Resources>();
    auto look = [&](const std::string& path, float ppu) -> std::shared_ptr<Sprite> {
        // A path that does not resolve gives a null look, which ShowLook passes over, so the
        // button keeps the picture it has.
        return path.empty() || !engine.ResolveAsset(path) ? nullptr : resources.LoadSprite(path, ppu);
    };
    std::vector<ButtonInfo> buttons;
    for (const sundral::ButtonInfo& b : table) {
        ButtonInfo info;
        if (!b.sprite.name.empty()) info.sprite = scene.FindIncludingInactive(b.sprite.name);
        info.functionType = b.functionType;
        float ppu = 100;
        // The looks take the scale of the picture already shown, so a press does not resize the
        // button: 200 pixels at 50 per unit stay 4 units wide, where the default of 100 would make
        // them 2.
        if (info.sprite)
            if (auto* shown = info.sprite->GetComponent<SpriteRenderer>(); shown && shown->sprite)
                ppu = shown->sprite->pixelsPerUnit;
        info.buttonUp = look(b.buttonUp, ppu);
        info.buttonDown = look(b.buttonDown, ppu);
        // An entry without an object is kept too, so the result has the table's length and order;
        // users must test sprite first.
        buttons.push_back(std::move(info));
    }
    return buttons;
}

GameObject* PressedObject(Engine& engine, const Camera& camera, Vec2 screenPoint) {
    for (const auto& claims : engine.pointerBlockers)
        if (claims(screenPoint)) return nullptr;
    const auto hit = Physics::Raycast(engine, camera.ScreenPointToRay(screenPoint), kPressReach);
    return hit && hit->gameObject ? hit->gameObject.Get() : nullptr;
}

void CallButton(Behaviour& machine, const ButtonInfo& button, const std::function<void()>& spin) {
    if (button.functionType == ButtonFunction::Spin) {
        if (spin) spin();
        return;
    }
    machine.Invoke(ButtonOperationName(button.functionType), 0);
}

void PressButtonsOn(Behaviour& machine, std::span<const ButtonInfo> buttons, const GameObject* pressed,
                    bool showPressed, const std::function<void()>& spin) {
    if (!pressed) return;
    // The span may view the machine's own vector, whose storage a rebuild during a call would free
    // under the loop.
    const std::vector<ButtonInfo> table(buttons.begin(), buttons.end());
    for (const ButtonInfo& button : table) {
        if (!button.sprite || button.sprite.Get() != pressed) continue;
        // Shown before the call, so a look that the call itself sets is not overwritten.
        if (showPressed) ShowLook(button, button.buttonDown);
        CallButton(machine, button, spin);
    }
}

std::optional<Vec2> ButtonScreenPoint(const Camera& camera, std::span<const ButtonInfo> buttons, ButtonFunction type) {
    for (const ButtonInfo& button : buttons) {
        if (button.functionType != type || !button.sprite || !button.sprite->IsActiveInHierarchy()) continue;
        auto* collider = button.sprite->GetComponent<Collider>();
        // A shown button without a collider could not be hit by the ray, so the search goes on to
        // the next of its type.
        if (!collider) continue;
        const Vec3 at = camera.WorldToScreenPoint(collider->bounds().center);
        return Vec2{at.x, at.y};
    }
    return std::nullopt;
}

std::optional<Vec2> UncoveredButtonPoint(Engine& engine, const Camera& camera, std::span<const ButtonInfo> buttons,
                                         ButtonFunction type) {
    const std::optional<Vec2> point = ButtonScreenPoint(camera, buttons, type);
    if (!point) return std::nullopt;
    for (const auto& claims : engine.pointerBlockers)
        if (claims(*point)) return std::nullopt;
    return point;
}

bool SpinPressedThisFrame(Engine& engine, const Camera& camera, std::span<const ButtonInfo> buttons) {
    const auto spin = std::find_if(buttons.begin(), buttons.end(), [](const ButtonInfo& button) {
        return button.functionType == ButtonFunction::Spin && button.sprite && button.sprite->IsActiveInHierarchy();
    });
    // Without a shown Spin button Space does not count either.
    if (spin == buttons.end()) return false;
    const Input& in = engine.input;
    if (in.GetKeyDown(Key::Space)) return true;
    // The ray is cast only in a frame where the pointer goes down.
    return in.GetMouseButtonDown() && PressedObject(engine, camera, in.mousePosition()) == spin->sprite.Get();
}

// ---------------------------------------------------------------------------------------------
// Looks
// ---------------------------------------------------------------------------------------------

void ShowLook(const ButtonInfo& button, const std::shared_ptr<Sprite>& look) {
    if (!look || !button.sprite) return;
    if (auto* picture = button.sprite->GetComponent<SpriteRenderer>()) picture->sprite = look;
}

void ButtonsUp(std::span<const ButtonInfo> buttons) {
    for (const ButtonInfo& button : buttons) ShowLook(button, button.buttonUp);
}

void DarkenButtons(std::span<const ButtonInfo> buttons) {
    for (const ButtonInfo& button : buttons) {
        if (!button.sprite) continue;
        const ButtonFunction type = button.functionType;
        if (type == ButtonFunction::PayTable || type == ButtonFunction::Settings || type == ButtonFunction::Lobby)
            continue;
        Tint(button, kDarkenedButton);
    }
}

void LightenButtons(std::span<const ButtonInfo> buttons) {
    for (const ButtonInfo& button : buttons)
        if (button.sprite) Tint(button, kLitButton);
}

// ---------------------------------------------------------------------------------------------
// Wrap-arounds
// ---------------------------------------------------------------------------------------------

int NextLineCount(int lineCount, int paylines) { return lineCount < paylines ? std::max(lineCount + 1, 1) : 1; }

int PreviousLineCount(int lineCount, int paylines) {
    // With 20 lines, 5 gives 4 and 1 wraps to 20; a count of 25, beyond the table, comes back to
    // 20.
    return lineCount >= 2 ? std::min(lineCount - 1, paylines) : paylines;
}

// With top 3, step 2 gives 3 and step 3 gives 0; a step already above the top also returns to 0.
int NextBetStep(int step, int top) { return step < top ? step + 1 : 0; }

int PreviousBetStep(int step, int top) { return step > 0 ? step - 1 : top; }

int TopBetStep(int maxBet, std::span<const float> betAmounts) {
    // a maxBet beyond the bet table would step onto bets that do not exist
    if (betAmounts.empty()) return 0;
    // Five amounts and a maxBet of 9 give step 4, and a negative maxBet gives 0. The empty table
    // has to return earlier, as clamp needs an upper bound not below the lower one.
    return std::clamp(maxBet, 0, int(betAmounts.size()) - 1);
}

}  // namespace sundral::machine
