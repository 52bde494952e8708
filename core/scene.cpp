// Scenes: root objects, look-ups and unloading.
#include "core/scene.h"

#include <algorithm>

#include "core/engine.h"

namespace sundral {

// Owns a tree of game objects and searches it. The scene holds its root objects and each parent
// holds its children, so an object has one owner at a time, and DetachRoot and AdoptRoot pass that
// ownership along. Look-ups walk the tree depth first and return plain pointers that own nothing.
// Destruction goes through the engine.
Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

// Runs before the members are destroyed, so systems_ still exists while the objects go.
Scene::~Scene() { DestroyAllObjects(); }

GameObject& Scene::CreateObject(std::string objectName, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(objectName));
    // Taken before the pointer is moved away; the object itself stays put, so the reference
    // remains valid.
    GameObject& ref = *owned;
    if (parent) {
        parent->AdoptChild(std::move(owned));
    } else {
        roots_.push_back(std::move(owned));
    }
    return ref;
}

namespace {
// Parents are tested before their children, and the first match wins. Skipping an object skips its
// whole subtree.
template <class Pred>
GameObject* FindIn(const std::vector<std::unique_ptr<GameObject>>& list, Pred&& pred, bool activeOnly) {
    for (const auto& o : list) {
        if (o->IsPendingDestroy() || (activeOnly && !o->IsActiveInHierarchy())) continue;
        if (pred(*o)) return o.get();
        if (GameObject* hit = FindIn(o->children(), pred, activeOnly)) return hit;
    }
    return nullptr;
}

template <class Pred>
void CollectIn(const std::vector<std::unique_ptr<GameObject>>& list, Pred&& pred, std::vector<GameObject*>& out) {
    for (const auto& o : list) {
        if (o->IsPendingDestroy() || !o->IsActiveInHierarchy()) continue;
        if (pred(*o)) out.push_back(o.get());
        // Descends below a match as well, so tagged children of a tagged parent are collected too.
        CollectIn(o->children(), pred, out);
    }
}
}  // namespace

GameObject* Scene::Find(std::string_view objectName) const {
    return FindIn(roots_, [&](const GameObject& o) { return o.name == objectName; }, true);
}

GameObject* Scene::FindIncludingInactive(std::string_view objectName) const {
    return FindIn(roots_, [&](const GameObject& o) { return o.name == objectName; }, false);
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    return FindIn(roots_, [&](const GameObject& o) { return o.tag == tag; }, true);
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    CollectIn(roots_, [&](const GameObject& o) { return o.tag == tag; }, out);
    return out;
}

std::unique_ptr<GameObject> Scene::DetachRoot(GameObject& object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &object; });
    // Only roots are searched; a child object gives null and stays with its parent.
    if (it == roots_.end()) return nullptr;
    // Ownership is taken before the erase, which would otherwise destroy the object.
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> object) {
    // The object must not be null. Its subtree is updated only when it comes from another scene.
    if (&object->scene() != this) object->SetSceneRecursive(*this);
    roots_.push_back(std::move(object));
}

// Relies on DestroyImmediate taking the object out of roots_, or the loop would not end. Rereading
// the list on each pass allows for changes made during destruction.
void Scene::DestroyAllObjects() {
    while (!roots_.empty()) engine_->DestroyImmediate(*roots_.back());
}

}  // namespace sundral
