// The dice roller: makes the dice of a roll description from their template, releases them one
// every rollSpeed seconds with their throw, knows when all have come to rest and sums their
// values. The registries are shared for the run (the engine's run state), not per scene.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/behaviour.h"
#include "core/data_reader.h"

namespace sundral {

class Die;
class Engine;
class Material;

// One die of a roll.
struct RollingDie {
    Ref<GameObject> gameObject;
    Ref<Die> die;
    // its kind ("d6") and material name
    std::string name;
    std::string mat;
    Vec3 spawnPoint;
    // the impulse given at release
    Vec3 force;
};

// What the dice keep for the whole run.
struct DiceRegistry {
    // a roll is in progress; true at app start, so the scene's first Dice step clears it
    bool rolling = true;
    int valueMultiplier = 1000;
    // the material cache, parallel lists
    std::vector<std::string> matNames;
    std::vector<std::shared_ptr<Material>> materials;
    // made, not yet released
    std::deque<RollingDie> rollQueue;
    // every die of the current roll
    std::vector<RollingDie> allDice;
    // released, not yet found at rest
    std::vector<RollingDie> rollingDice;
};

class Dice : public Behaviour {
public:
    // seconds between the release of two dice
    float rollSpeed = 0.25f;
    // seconds since the last release
    float rollTime = 0;

    // the release step
    void Update(float deltaTime) override;
    std::string_view ClassName() const override { return "Dice"; }

    // ---- Shared operations ------------------------------------------------------------------
    static DiceRegistry& Registry(Engine& engine);
    // Makes the dice of a description at `spawnPoint` (each one moved on from the one before),
    // hidden, and queues them with the throw `force`.
    static void Roll(Engine& engine, std::string_view dice, const std::string& mat, Vec3 spawnPoint, Vec3 force);
    // One die object from "Prefabs/" + kind: at `position`, turned by `rotation` (degrees), sized
    // `scale`, with material(mat) when `mat` is not empty. nullptr (logged) when there is no template.
    static GameObject* MakeDie(Engine& engine, const std::string& kind, Vec3 position, Vec3 rotation, Vec3 scale,
                               const std::string& mat);
    // A die material by name from the cache, else from the first of MaterialPaths that loads
    // (then cached); nothing, and nothing cached, when none loads.
    static std::shared_ptr<Material> material(Engine& engine, const std::string& matName);
    // valueMultiplier × the values of the registered dice of that kind ("" for every kind).
    static int Value(Engine& engine, std::string_view dieType);
    // Destroys every die of the current roll and empties the registries; rolling clear.
    static void Clear(Engine& engine);
    // Drops released dice that have come to rest; true while any still rolls.
    static bool IsRolling(Engine& engine);
    // A new visit: the registries forget the dice of an earlier visit (their objects died with
    // its scene) and rolling is set as at app start.
    static void ForgetEarlierVisit(Engine& engine);

    // Loads a die material for a resource path; the game's loader reads material files under the
    // asset roots. Tests replace it.
    using MaterialLoader = std::function<std::shared_ptr<Material>(Engine&, const std::string& path)>;
    static void SetMaterialLoader(Engine& engine, MaterialLoader loader);
};

// the folder below the asset roots that holds the files of the "Materials/..." resource paths
inline constexpr std::string_view kDieMaterialFolder = "sprites/dice/";

// A die material file's contents: the material and the asset path of its picture ("" for none).
struct DieMaterialData {
    std::shared_ptr<Material> material;
    std::string mainTexture;
};

// Reads a material file's document (shader, color, mainTexture, cullBack); nothing, with the
// fault set, when a field is mistyped or unknown.
std::optional<DieMaterialData> ReadDieMaterial(const Json& json, DataFault& fault);

// The material file of a resource path "Materials/..." (asset "sprites/dice/Materials/....json");
// nothing when there is no such file or it is refused (logged).
std::shared_ptr<Material> LoadDieMaterialFile(Engine& engine, const std::string& path);

}  // namespace sundral
