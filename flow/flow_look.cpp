// The shared look of the scene-flow screens.
#include "flow/flow_look.h"

#include "core/camera.h"
#include "core/scene.h"

namespace sundral {

// Supplies the colours and button picture for the flow screens' UI kit, and a tagged portrait
// camera for their scenes.
UiLook FlowLook() {
    UiLook look;
    look.titleColor = {1.0f, 0.886f, 0.478f, 1};
    look.labelColor = {1.0f, 0.957f, 0.863f, 1};
    look.buttonSprite = "sprites/ui/button_plain.svg";
    return look;
}

GameObject& AddPortraitCamera(Scene& scene, std::string name) {
    GameObject& object = scene.CreateObject(std::move(name));
    object.tag = "MainCamera";
    object.transform.localPosition = {0, 0, -10};
    auto& camera = object.AddComponent<Camera>();
    camera.orthographic = true;
    // Half the visible height: 2 × 5.12 gives 10.24 units; the width follows from the aspect.
    camera.orthographicSize = 5.12f;
    camera.aspect = kPortraitAspect;
    camera.backgroundColor = {0.07f, 0.02f, 0.16f, 1};
    return object;
}

}  // namespace sundral
