// The scene script that makes a playing card visible: it builds the card's mesh once from its
// definition (card_mesh.h) and flies the card from one place to another while turning it face up.
#pragma once

#include <memory>
#include <string_view>

#include "bonus/cards/card_mesh.h"
#include "core/behaviour.h"

namespace sundral {
class Engine;
class Mesh;
}  // namespace sundral

namespace sundral::cards {

// The material most recently made by any card. It lasts for the whole run (in the engine's run
// state), holds its material by a shared reference and so never points into a destroyed
// renderer; the cards that draw with a material share it, and the last of them frees it.
struct CardMaterialCache {
    std::shared_ptr<Material> LastMat;
};

class Card : public Behaviour {
public:
    using SubMesh = cards::SubMesh;
    using CardMesh = cards::CardMesh;

    // what to build; set by the creator before the first frame
    std::shared_ptr<const CardDef> Definition;
    bool m_built = false;
    bool m_flying = false;
    // engine time at which the flight started, seconds
    double m_flyTime = 0;
    float m_flyDuration = 0;
    // world positions at the start and the end of the flight
    Vec3 m_flySource;
    Vec3 m_flyTarget;

    // Builds the mesh from Definition and installs it with its materials. A definition that is
    // not valid, or whose paper is missing, is logged and leaves the previous mesh in place.
    virtual void Rebuild();
    // Rebuild unless built already.
    void TryBuild();
    // Definition, its atlas, its stock and the stock's material are all there.
    bool IsValid() const;
    static Color GetSymbolColor(std::string_view symbol) { return cards::GetSymbolColor(symbol); }
    // Starts a flight from `source` to `target` over `duration` seconds, replacing any other.
    void SetFlyTarget(Vec3 source, Vec3 target, float duration);

    // Builds on the first frame if nobody has, then moves the flight on.
    void Update(float deltaTime) override;
    std::string_view ClassName() const override { return "Card"; }

    static std::shared_ptr<Material>& LastMat(Engine& engine);

    // The card starts face down, turned 180 degrees about y, holds that for the first quarter of
    // the flight and then turns face up with an ease-out; it lifts towards the viewer by up to 2.
    static Vec3 FlightEulerAngles(float fraction);
    static Vec3 FlightPosition(Vec3 source, Vec3 target, float fraction);

protected:
    // Gives the object a mesh renderer and a mesh holder if it lacks them and installs a new
    // empty mesh.
    std::shared_ptr<Mesh> SetupMesh();
};

}  // namespace sundral::cards
