// The card scenes' shared objects.
#include "bonus/cards/card_kit.h"

#include "core/camera.h"
#include "core/engine.h"
#include "core/text_mesh.h"

namespace sundral::cards {

// Builds the objects that card scenes have in common: the atlas and stock holders, single cards,
// the main camera and the notice shown when the data is refused. The holders share the loaded
// models instead of copying them, and the pointers in the returned kit refer to components that
// belong to the scene's objects.
CardKit AddCardKit(Scene& scene, const CardAtlasData& data) {
    CardKit kit;
    GameObject& atlasObject = scene.CreateObject("CardAtlas");
    kit.atlas = &atlasObject.AddComponent<CardAtlas>();
    kit.atlas->model = data.atlas;
    // Called only once the atlas has its data; the result is not needed here.
    kit.atlas->Model();
    GameObject& stockObject = scene.CreateObject("CardStock");
    kit.stock = &stockObject.AddComponent<CardStock>();
    kit.stock->model = data.stock;
    return kit;
}

Card& MakeCard(Scene& scene, GameObject* parent, std::shared_ptr<const CardDef> definition, std::string name) {
    GameObject& object = scene.CreateObject(std::move(name), parent);
    Card& card = object.AddComponent<Card>();
    // The definition has to be in place before TryBuild, which makes the card from it.
    card.Definition = std::move(definition);
    card.TryBuild();
    return card;
}

Camera& AddMainCamera(Scene& scene, Vec3 position, float fieldOfView, bool perspective) {
    GameObject& object = scene.CreateObject("Main Camera");
    object.tag = "MainCamera";
    object.transform.localPosition = position;
    Camera& camera = object.AddComponent<Camera>();
    camera.orthographic = !perspective;
    camera.fieldOfView = fieldOfView;
    camera.aspect = kPortraitAspect;
    return camera;
}

void ShowCardDataError(Scene& scene, const std::string& message) {
    scene.engine().log.Error("CARDS: " + message);
    // A scene builder that stops on bad data may not have made a camera yet, so the notice brings
    // its own, an orthographic one.
    AddMainCamera(scene, {0, 0, -10}, 60, false);
    GameObject& text = scene.CreateObject("CardDataError");
    auto& label = text.AddComponent<TextMesh>();
    label.text = "The cards could not be dealt.";
    label.characterSize = 0.05f;
    label.fontSize = 40;
    label.anchor = TextAnchor::MiddleCenter;
    label.alignment = TextAlignment::Center;
}

}  // namespace sundral::cards
