// The memory card template: its two-sided mesh, its materials, the "Flip_show" clip (a half turn
// about the card's long axis with a small lift) and the turn sound.
#include <memory>

#include "bonus/memory/memory_game.h"
#include "bonus/memory/memory_scene.h"
#include "core/animation.h"
#include "core/audio.h"
#include "core/mesh.h"
#include "core/physics3d.h"
#include "core/resources.h"

namespace sundral {

namespace {

// Two quads a hair apart: the back on top, wound clockwise as seen from above, and the picture
// below, wound the other way, so back-face culling shows one side at a time. The picture's
// texture runs mirrored in x, so it reads the right way round once the card has turned about z.
std::shared_ptr<Mesh> CardMesh() {
    const float h = kMemoryCardSide * 0.5f, t = 0.01f;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "MemoryCard";
    mesh->vertices = {{-h, t, h}, {h, t, h}, {h, t, -h}, {-h, t, -h},
                      {-h, -t, h}, {h, -t, h}, {h, -t, -h}, {-h, -t, -h}};
    mesh->uv = {{0, 1}, {1, 1}, {1, 0}, {0, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}};
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
    mesh->SetTriangles({4, 6, 5, 4, 7, 6}, 1);
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    return mesh;
}

std::shared_ptr<AnimationClip> FlipClip() {
    auto clip = std::make_shared<AnimationClip>("Flip_show");
    constexpr float kTurn = 0.45f, kLift = 0.6f, kGrow = 1.12f;
    clip->AddKey(AnimatedProperty::LocalEulerAngles, 0, {0, 0, 0}, "Model")
        .AddKey(AnimatedProperty::LocalEulerAngles, kTurn, {0, 0, 180}, "Model")
        .AddKey(AnimatedProperty::LocalPosition, 0, {0, 0, 0}, "Model")
        .AddKey(AnimatedProperty::LocalPosition, kTurn * 0.5f, {0, kLift, 0}, "Model")
        .AddKey(AnimatedProperty::LocalPosition, kTurn, {0, 0, 0}, "Model")
        .AddKey(AnimatedProperty::LocalScale, 0, {1, 1, 1}, "Model")
        .AddKey(AnimatedProperty::LocalScale, kTurn * 0.5f, {kGrow, 1, kGrow}, "Model")
        .AddKey(AnimatedProperty::LocalScale, kTurn, {1, 1, 1}, "Model");
    return clip;
}

}  // namespace

ObjectTemplate MemoryCardTemplate(Resources& resources, int sortingOrder) {
    auto mesh = CardMesh();
    auto back = Material::Create("Unlit/Transparent");
    back->name = "CardBack";
    back->mainTexture = resources.LoadTexture("sprites/memory/card_back.svg");
    back->cullBack = true;
    auto picture = Material::Create("Unlit/Transparent");
    picture->name = "CardPicture";
    picture->cullBack = true;
    auto flip = FlipClip();
    auto sound = resources.LoadAudioClip("sounds/card_flip.wav");
    return {"MemoryCard", [=](GameObject& root) {
                GameObject& model = root.CreateChild("Model");
                model.AddComponent<MeshFilter>().mesh = mesh;
                auto& renderer = model.AddComponent<MeshRenderer>();
                // the picture's material is this card's own: its texture and its dimming
                renderer.sharedMaterials = {back, Material::CopyOf(*picture)};
                renderer.sortingOrder = sortingOrder;
                auto& animation = root.AddComponent<Animation>();
                animation.AddClip(flip);
                auto& turn = root.AddComponent<AudioSource>();
                turn.clip = sound;
                turn.playOnAwake = false;
                auto& collider = root.AddComponent<BoxCollider>();
                collider.size = {kMemoryCardSide, 0.1f, kMemoryCardSide};
                root.AddComponent<MemoryCard>();
            }};
}

}  // namespace sundral
