// A scene: the root objects of one level, its per-scene systems (physics worlds), and the
// registry of scene builders by name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/object.h"

namespace sundral {

class Engine;
class Scene;

// A per-scene system: a physics world and the like. Made on first use by Scene::System<T>(),
// stepped at the fixed step, asked for what lies under the pointer, destroyed with the scene.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // One fixed step of `dt` seconds, then this system's callbacks to behaviours.
    virtual void FixedStep(float dt) { (void)dt; }
    // The object whose collider lies under the screen point, and its distance from the camera.
    struct Pick {
        GameObject* object = nullptr;
        float distance = 0;
    };
    virtual Pick PickAt(Vec2 screenPoint) {
        (void)screenPoint;
        return {};
    }
};

class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine& engine() const { return *engine_; }

    GameObject& CreateObject(std::string objectName, GameObject* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // Look-ups; the active ones only unless the name says otherwise.
    GameObject* Find(std::string_view objectName) const;
    GameObject* FindIncludingInactive(std::string_view objectName) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType() const {
        for (const auto& r : roots_)
            if (auto* t = r->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (const auto& r : roots_) {
            auto part = r->GetComponentsInChildren<T>();
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }

    // The scene's system of type T (T must be constructible from Scene&), made on first use.
    template <class T>
    T& System() {
        auto it = systems_.find(typeid(T));
        if (it == systems_.end()) {
            auto owned = std::make_unique<T>(*this);
            T& ref = *owned;
            systemOrder_.push_back(owned.get());
            systems_.emplace(typeid(T), std::move(owned));
            return ref;
        }
        return static_cast<T&>(*it->second);
    }
    template <class T>
    T* FindSystem() const {
        auto it = systems_.find(typeid(T));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    const std::vector<SceneSystem*>& systems() const { return systemOrder_; }

    // Engine bookkeeping.
    std::unique_ptr<GameObject> DetachRoot(GameObject& object);
    void AdoptRoot(std::unique_ptr<GameObject> object);
    // Destroys every root object now (scene unload).
    void DestroyAllObjects();

private:
    Engine* engine_;
    std::string name_;
    // systems outlive the objects: declared before them, so destroyed after them
    std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
    std::vector<SceneSystem*> systemOrder_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

// Scene builders by scene name. One function registers them all (no static initialisers).
class SceneRegistry {
public:
    using Builder = std::function<void(Scene&)>;
    void Register(std::string sceneName, Builder builder) { builders_[std::move(sceneName)] = std::move(builder); }
    const Builder* Find(std::string_view sceneName) const {
        auto it = builders_.find(std::string(sceneName));
        return it == builders_.end() ? nullptr : &it->second;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& [n, b] : builders_) out.push_back(n);
        return out;
    }

private:
    std::map<std::string, Builder> builders_;
};

// An object template (a prefab): a name and a function that fills a fresh object.
struct ObjectTemplate {
    std::string name;
    std::function<void(GameObject&)> build;
};

}  // namespace sundral
