// MemoryCard (a card: its picture, its value, its turn) and ClickController (a press of the
// pointer, cast from the main camera onto the cards).
#include "bonus/memory/memory_game.h"
#include "core/animation.h"
#include "core/audio.h"
#include "core/camera.h"
#include "core/engine.h"
#include "core/input.h"
#include "core/material.h"
#include "core/physics3d.h"
#include "core/renderer.h"

namespace sundral {

// Built once, on the first call, and shared by every card, so it must hold nothing that belongs to
// a single card.
const CallTable* MemoryCard::Calls() const {
    static const CallTable table = CallTable::Of<MemoryCard>({
        {"Show", &MemoryCard::Show},
    }, Behaviour::Calls());
    return &table;
}

// With no main camera, logic stays empty; Show still turns such a card, but the turn is not
// counted.
void MemoryCard::Awake() {
    if (GameObject* camera = engine().Find(kMemoryCameraName)) {
        logic = camera->GetComponent<Logic>();
        if (auto* view = camera->GetComponent<Camera>()) view->aspect = kPortraitAspect;
    }
}

Material* MemoryCard::PictureMaterial() const {
    // Slot 0 holds the back and slot 1 the picture, so a renderer with a single material is passed
    // over.
    for (Renderer* r : gameObject().GetComponentsInChildren<Renderer>(true))
        if (r->sharedMaterials.size() > 1 && r->sharedMaterials[1]) return r->sharedMaterials[1].get();
    return nullptr;
}

void MemoryCard::SetMemorycard(std::shared_ptr<Texture> t, int number, int value) {
    if (Material* picture = PictureMaterial()) picture->mainTexture = std::move(t);
    cardValue = value;
    cardnumber = number;
}

void MemoryCard::Show() {
    if (selected) return;
    // Set before CheckCards, because a third match starts the closing reveal from inside that
    // call, and the reveal turns cards that are not selected. It also makes a second press on an
    // open card do nothing.
    selected = true;
    if (auto* animation = gameObject().GetComponent<Animation>()) animation->Play("Flip_show");
    if (auto* sound = gameObject().GetComponent<AudioSource>()) sound->Play();
    if (Logic* rules = logic.Get()) rules->CheckCards(*this);
}

void ClickController::Update(float) {
    if (!input().GetMouseButtonDown()) return;
    Camera* camera = Camera::Main(engine());
    if (!camera) return;
    const Ray ray = camera->ScreenPointToRay(input().mousePosition());
    const auto hit = Physics::Raycast(engine(), ray, kReach);
    if (!hit || !hit->gameObject) return;
    // The template puts the collider and the MemoryCard on the same root object, so looking at the
    // hit object alone is enough.
    if (auto* card = hit->gameObject->GetComponent<MemoryCard>()) card->Show();
}

}  // namespace sundral
