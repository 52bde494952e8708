// The dice roller's registries, the making of a roll, the release step and the reading of the
// roll's value; die materials from their files.
#include "bonus/dice/dice.h"

#include <algorithm>

#include "bonus/dice/dice_rules.h"
#include "bonus/dice/die.h"
#include "core/data_reader.h"
#include "core/engine.h"
#include "core/material.h"
#include "core/mesh.h"
#include "core/physics3d.h"
#include "core/resources.h"

namespace sundral {

namespace {

// Makes, releases and reads rolls of dice through registries kept in the engine's run state. Roll
// records each hidden die in both allDice and rollQueue; Update moves them one at a time from
// rollQueue to rollingDice, and ends the roll once the queue is empty and IsRolling finds none
// moving. Value reads allDice, which keeps its entries after the roll until Clear or
// ForgetEarlierVisit. Materials come from a cache filled through a replaceable loader.
struct LoaderHolder {
    Dice::MaterialLoader load;
};

}  // namespace

std::optional<DieMaterialData> ReadDieMaterial(const Json& json, DataFault& fault) {
    if (!json.is_object()) {
        fault.Set("", "must be an object");
        return std::nullopt;
    }
    DieMaterialData data{std::make_shared<Material>("Standard"), {}};
    ObjectReader r(fault, json);
    r.String("shader", data.material->shader);
    r.Colour("color", data.material->color);
    r.String("mainTexture", data.mainTexture);
    r.Bool("cullBack", data.material->cullBack);
    r.Finish();
    if (!fault.Ok()) return std::nullopt;
    return data;
}

std::shared_ptr<Material> LoadDieMaterialFile(Engine& engine, const std::string& path) {
    const std::string asset = std::string(kDieMaterialFolder) + path + ".json";
    const auto file = engine.ResolveAsset(asset);
    if (!file) return nullptr;
    DataFault fault{file->filename().string()};
    const auto doc = LoadDataFile(*file, fault);
    const auto data = doc ? ReadDieMaterial(*doc, fault) : std::nullopt;
    if (!data) {
        engine.log.Error("DICE: " + fault.message + "; the material is not used");
        return nullptr;
    }
    // The name is the last path segment: "Materials/d6/d6-red-dots" gives "d6-red-dots". Without a
    // slash, rfind returns npos, and npos + 1 wraps to 0, which keeps the whole path.
    data->material->name = path.substr(path.rfind('/') + 1);
    if (!data->mainTexture.empty()) data->material->mainTexture = engine.Module<Resources>().LoadTexture(data->mainTexture);
    return data->material;
}

DiceRegistry& Dice::Registry(Engine& engine) { return engine.runState.Get<DiceRegistry>(); }

void Dice::SetMaterialLoader(Engine& engine, MaterialLoader loader) {
    engine.runState.Get<LoaderHolder>().load = std::move(loader);
}

std::shared_ptr<Material> Dice::material(Engine& engine, const std::string& matName) {
    DiceRegistry& reg = Registry(engine);
    for (size_t i = 0; i < reg.matNames.size(); ++i)
        if (reg.matNames[i] == matName) return reg.materials[i];
    const MaterialLoader& load = engine.runState.Get<LoaderHolder>().load;
    for (const std::string& path : MaterialPaths(matName)) {
        // With no loader set, the std::function is empty and the file loader is used.
        auto found = load ? load(engine, path) : LoadDieMaterialFile(engine, path);
        if (!found) continue;
        reg.matNames.push_back(matName);
        reg.materials.push_back(found);
        return found;
    }
    return nullptr;
}

GameObject* Dice::MakeDie(Engine& engine, const std::string& kind, Vec3 position, Vec3 rotation, Vec3 scale,
                          const std::string& mat) {
    const std::string path = "Prefabs/" + kind;
    Resources& res = engine.Module<Resources>();
    const ObjectTemplate* source = res.LoadTemplate(path);
    if (!source) {
        engine.log.Warning("Prefab " + kind + " not found!");
        return nullptr;
    }
    GameObject& die = engine.Instantiate(*source);
    if (!mat.empty())
        if (auto m = material(engine, mat))
            if (auto* renderer = die.GetComponent<MeshRenderer>()) renderer->SetSharedMaterial(m);
    die.transform.SetPosition(position);
    die.transform.Rotate(rotation);
    die.transform.localScale = scale;
    return &die;
}

void Dice::Roll(Engine& engine, std::string_view dice, const std::string& mat, Vec3 spawnPoint, Vec3 force) {
    DiceRegistry& reg = Registry(engine);
    // Set before the description is parsed, so a refused description also leaves it true; a later
    // Update with nothing queued or moving clears it.
    reg.rolling = true;
    std::string why;
    const auto spec = ParseRollDescription(dice, &why);
    if (!spec) {
        if (!why.empty()) engine.log.Warning("DICE: no dice made for \"" + std::string(dice) + "\": " + why);
        return;
    }
    Random& random = engine.random;
    Vec3 position = spawnPoint;
    for (int i = 0; i < spec->count; ++i) {
        // Drawing into named values fixes the order of the random numbers, which the evaluation of
        // call arguments would not.
        const float a = random.Value(), b = random.Value(), c = random.Value();
        // The steps add up from die to die. For values from 0 to 1, each step is -1 to 1 in x and
        // -2 to 2 in y.
        position += Vec3{-1 + 2 * a, -2 + 2 * b + 2 * c, 0};
        GameObject* die = MakeDie(engine, spec->kind, position, {0, 0, 0}, {3, 3, 3}, mat);
        if (!die) continue;
        const float d = random.Value(), e = random.Value(), f = random.Value();
        die->transform.Rotate({360 * d, 360 * e, 360 * f});
        // Stays inactive until Update takes it from the queue and throws it.
        die->SetActive(false);
        RollingDie rolled{die, die->GetComponent<Die>(), spec->kind, mat, position, force};
        reg.allDice.push_back(rolled);
        reg.rollQueue.push_back(rolled);
    }
}

void Dice::Update(float deltaTime) {
    DiceRegistry& reg = Registry(engine());
    if (!reg.rolling) return;
    rollTime += deltaTime;
    // At most one die is released per step, and the time left over is dropped: at 0.25 with steps
    // of 0.1 s, a die goes out on every third step, after 0.3 s.
    if (!reg.rollQueue.empty() && rollTime > rollSpeed) {
        RollingDie next = reg.rollQueue.front();
        reg.rollQueue.pop_front();
        if (GameObject* o = next.gameObject.Get()) {
            o->SetActive(true);
            if (auto* body = o->GetComponent<Rigidbody>()) {
                body->AddForce(next.force, ForceMode::Impulse);
                // The spin grows with the die's size: a scale of {3, 3, 3} has length of about
                // 5.2, so each axis gets up to about -260.
                const float s = o->transform.localScale.Length();
                const float a = random().Value(), b = random().Value(), c = random().Value();
                body->AddTorque({-50 * a * s, -50 * b * s, -50 * c * s}, ForceMode::Impulse);
            }
        }
        reg.rollingDice.push_back(next);
        rollTime = 0;
    } else if (reg.rollQueue.empty() && !IsRolling(engine())) {
        // Reached only with an empty queue, so the pause between two releases cannot end the roll
        // even if the dice already out have come to rest.
        reg.rolling = false;
    }
}

bool Dice::IsRolling(Engine& engine) {
    auto& rolling = Registry(engine).rollingDice;
    // An entry whose Die reference is empty counts as at rest, so a die that is gone cannot keep
    // the roll going.
    std::erase_if(rolling, [](const RollingDie& d) { return !d.die || !d.die->rolling(); });
    return !rolling.empty();
}

int Dice::Value(Engine& engine, std::string_view dieType) {
    DiceRegistry& reg = Registry(engine);
    int sum = 0;
    for (const RollingDie& d : reg.allDice)
        if ((dieType.empty() || d.name == dieType) && d.die) sum += d.die->value;
    // With the multiplier at 1000, a 3 and a 4 give 7000. Dice whose reference is empty add
    // nothing.
    return reg.valueMultiplier * sum;
}

void Dice::Clear(Engine& engine) {
    DiceRegistry& reg = Registry(engine);
    // Must run before the lists are emptied, as they hold the references. Queued and released dice
    // are in allDice too, so this one pass reaches them all.
    for (const RollingDie& d : reg.allDice)
        if (GameObject* o = d.gameObject.Get()) engine.Destroy(*o);
    reg.allDice.clear();
    reg.rollingDice.clear();
    reg.rollQueue.clear();
    reg.rolling = false;
}

// Unlike Clear, destroys no objects and only drops the records. The material cache is kept by
// both.
void Dice::ForgetEarlierVisit(Engine& engine) {
    DiceRegistry& reg = Registry(engine);
    reg.allDice.clear();
    reg.rollingDice.clear();
    reg.rollQueue.clear();
    // While this is true, AppDemo ignores presses, so a throw has to wait until a Dice step has
    // cleared it.
    reg.rolling = true;
}

}  // namespace sundral
