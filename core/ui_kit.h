// The UI kit: one way for every scene builder to make retained-UI canvases, modal panels,
// texts, images and buttons (core/ui.h), so panels look and behave alike across the game.
// A scene passes its own look (colours, pictures, draw orders) in a `UiLook`; everything else —
// the shade that dims the game and takes the presses behind a panel, text placement, a plain
// rectangle where a picture is missing — is decided here once.
//
//     UiKit kit(scene, resources, look);
//     ModalPanel quit = kit.Panel("QuitPanel", {40, 250, 400, 300}, "LEAVING SO SOON?", kPanelOrder);
//     kit.Text(quit.back, "Text", {20, 80, 360, 60}, "Do you want to leave?", {.size = 20});
//     kit.Button(quit.back, "Yes", {40, 200, 140, 56}, "YES", CallByNameOn(machine, "Yes"));
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/behaviour.h"
#include "core/rich_text.h"
#include "core/ui.h"

namespace sundral {

class Resources;
class Scene;
class GameObject;

// A scene's look for its UI.
struct UiLook {
    // text colour of titles and of button labels
    Color titleColor{1.0f, 0.82f, 0.35f, 1};
    Color labelColor{1.0f, 0.95f, 0.85f, 1};
    // the dim laid over the whole screen behind a modal panel
    Color shadeColor{0.02f, 0.0f, 0.06f, 0.62f};
    // the back of a panel and of a button when their pictures are missing
    Color panelColor{0.141f, 0.031f, 0.227f, 0.94f};
    Color buttonColor{0.1f, 0.5f, 0.5f, 1};
    // asset paths of the panel back and the button pictures; empty: a rounded rectangle
    std::string panelSprite = "sprites/ui/panel.svg";
    std::string buttonSprite = "sprites/ui/button_plain.svg";
    int titleSize = 30;
    int buttonLabelSize = 20;
    // the title's 44-pixel row starts this far below the top of a panel's back
    float titleTop = 20;
};

struct TextStyle {
    int size = 20;
    // empty colour (alpha 0) takes the look's label colour
    Color color{0, 0, 0, 0};
    TextAnchor alignment = TextAnchor::MiddleCenter;
    FontStyle fontStyle = FontStyle::Bold;
    bool wordWrap = true;
};

// A modal panel as the kit makes it: hidden until shown.
struct ModalPanel {
    // the panel's own object with its canvas; show and hide this
    GameObject* root = nullptr;
    // the panel's back; the panel's contents are its children, laid out in its rectangle
    GameObject* back = nullptr;
    UIText* title = nullptr;
};

// A click listener that calls `operation` by name on `target` while the target lives.
std::function<void()> CallByNameOn(Behaviour& target, std::string operation);

class UiKit {
public:
    UiKit(Scene& scene, Resources& resources, UiLook look = {});

    const UiLook& look() const { return look_; }

    // A canvas on its own object (a HUD or a panel's root), drawn in `sortingOrder`.
    GameObject& Canvas(std::string name, int sortingOrder, GameObject* parent = nullptr);
    // A hidden modal panel: a canvas, the shade over the whole screen (it takes the presses
    // behind the panel), the back at `backRect` and the title along its top.
    ModalPanel Panel(std::string name, Rect backRect, std::string title, int sortingOrder,
                     std::string_view backSprite = {});

    UIText& Text(GameObject& parent, std::string name, Rect rect, std::string text, TextStyle style = {});
    // A picture over `rect` (aspect kept); a plain rectangle of `fallback` when it is missing.
    UIImage& Image(GameObject& parent, std::string name, Rect rect, std::string_view sprite,
                   Color fallback = {0, 0, 0, 0});
    // A plain rectangle of `color`.
    UIImage& Fill(GameObject& parent, std::string name, Rect rect, Color color, float cornerRadius = 0);
    // A button with the look's picture and a centred label; `labelSize` 0 takes the look's.
    UIButton& Button(GameObject& parent, std::string name, Rect rect, std::string label,
                     std::function<void()> onClick, int labelSize = 0);

private:
    Scene& scene_;
    Resources& resources_;
    UiLook look_;
};

}  // namespace sundral
