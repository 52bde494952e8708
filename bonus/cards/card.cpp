// The Card scene script: the one-time build and the flight.
#include "bonus/cards/card.h"

#include <algorithm>
#include <cmath>

#include "core/engine.h"
#include "core/mesh.h"

namespace sundral::cards {

std::shared_ptr<Material>& Card::LastMat(Engine& engine) { return engine.runState.Get<CardMaterialCache>().LastMat; }

bool Card::IsValid() const { return Definition && Definition->Atlas && Definition->Stock && Definition->Stock->DefaultMaterial; }

std::shared_ptr<Mesh> Card::SetupMesh() {
    if (!gameObject().GetComponent<MeshRenderer>()) gameObject().AddComponent<MeshRenderer>();
    auto* filter = gameObject().GetComponent<MeshFilter>();
    if (!filter) filter = &gameObject().AddComponent<MeshFilter>();
    filter->mesh = std::make_shared<Mesh>();
    return filter->mesh;
}

// An invalid definition is passed on as null, so BuildCardMesh does the logging. SetupMesh comes
// only after a successful build, because it replaces the mesh on show; it also guarantees the
// renderer that the last line dereferences.
void Card::Rebuild() {
    std::optional<CardMesh> built = BuildCardMesh(IsValid() ? Definition.get() : nullptr, LastMat(engine()), log());
    if (!built) return;
    std::shared_ptr<Mesh> assembled = AssembleMesh(*built);
    std::shared_ptr<Mesh> mesh = SetupMesh();
    *mesh = std::move(*assembled);
    gameObject().GetComponent<MeshRenderer>()->sharedMaterials = built->Materials;
}

// The flag is set even when the build failed, so a bad definition is not rebuilt and logged again
// on every frame. A later change of Definition needs a direct call to Rebuild.
void Card::TryBuild() {
    if (m_built) return;
    Rebuild();
    m_built = true;
}

void Card::SetFlyTarget(Vec3 source, Vec3 target, float duration) {
    m_flying = true;
    m_flyTime = time().time;
    m_flySource = source;
    m_flyTarget = target;
    m_flyDuration = duration;
}

Vec3 Card::FlightEulerAngles(float fraction) {
    // Rescales the last three quarters of the flight to 0..1. At fraction 0.625, u is 0.5 and the
    // angle -180 * (1 - 0.25) = -135 degrees; at 1 it reaches 0.
    const float u = std::clamp(fraction - 0.25f, 0.0f, 1.0f) / 0.75f;
    return {0, -180.0f * (1 - u * u), 0};
}

Vec3 Card::FlightPosition(Vec3 source, Vec3 target, float fraction) {
    Vec3 at = Vec3::Lerp(source, target, fraction);
    // 3.14 rather than pi: the lift is a hair above zero at the very end, as designed
    at.z += -2.0f * std::sin(3.14f * fraction);
    return at;
}

void Card::Update(float) {
    TryBuild();
    if (!m_flying) return;
    const double elapsed = time().time - m_flyTime;
    // A duration of zero ends here at once, before the division below. Landing sets the exact
    // target and no rotation, so no rounding or leftover lift remains.
    if (elapsed >= double(m_flyDuration)) {
        m_flying = false;
        transform().SetPosition(m_flyTarget);
        transform().SetRotation(Quat::Identity());
        return;
    }
    const float f = float(elapsed / double(m_flyDuration));
    transform().SetPosition(FlightPosition(m_flySource, m_flyTarget, f));
    transform().SetRotation(Quat::Euler(FlightEulerAngles(f)));
}

}  // namespace sundral::cards
