// The scene tree: game objects with a transform, owned components and owned children, and the
// checked references that other code holds to them.
// Ownership: a scene owns its root objects, an object owns its components and its children.
// A Ref<T> reads empty once its target is destroyed; nothing else may keep a pointer across frames.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/assert.h"
#include "core/math.h"

namespace sundral {

class Engine;
class Scene;
class GameObject;
class Component;
class Behaviour;

// Base of everything a checked reference can point at.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // True once Destroy has been asked for (the object still exists until the end of the frame).
    bool IsPendingDestroy() const { return pendingDestroy_; }

protected:
    friend class Engine;
    template <class T>
    friend class Ref;
    // Expires when the object is destroyed; Ref<T> holds a weak copy.
    std::shared_ptr<const char> token_ = std::make_shared<const char>('\0');
    bool pendingDestroy_ = false;
};

// A checked reference: reads as empty once the target has been destroyed. Get() and the bool
// test are for code that expects the target may be gone; -> and * are for code that knows it
// lives, and dereferencing an empty or expired Ref through them is a programmer error (assert).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) token_ = static_cast<const Object*>(target)->token_;
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return token_.expired() ? nullptr : ptr_; }
    bool IsValid() const { return !token_.expired() && ptr_ != nullptr; }
    explicit operator bool() const { return IsValid(); }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        token_.reset();
        ptr_ = nullptr;
    }

private:
    T* Checked() const {
        T* target = Get();
        SUNDRAL_ASSERT(target != nullptr, "an empty or destroyed object was dereferenced through a Ref");
        return target;
    }
    std::weak_ptr<const char> token_;
    T* ptr_ = nullptr;
};

// Position, rotation and scale of an object relative to its parent, and the world values derived
// from them. World values are computed on request by walking up the parents.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1, 1, 1};

    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(Quat world);
    Vec3 lossyScale() const;
    Vec3 localEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { localRotation = Quat::Euler(degrees); }
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    void Translate(Vec3 delta) { localPosition += delta; }
    void Rotate(Vec3 eulerDegrees) { localRotation = localRotation * Quat::Euler(eulerDegrees); }

    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;
    size_t childCount() const;
    Transform& GetChild(size_t index) const;
    // A descendant by a "/"-separated path of names, active or not; nullptr when absent.
    Transform* Find(std::string_view path) const;
    void SetParent(Transform* parent, bool worldPositionStays = true);

private:
    GameObject* owner_;
};

// Something attached to a game object: data the renderer or physics reads, or a behaviour.
class Component : public Object {
public:
    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    Scene& scene() const;

    // Called when the component becomes live in the scene (its object active in the hierarchy and
    // the component enabled) and when it stops being live. Engine-side components (colliders,
    // audio players) switch themselves on and off here; behaviours get OnEnable / OnDisable.
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    // Called once, just before the component is destroyed.
    virtual void OnComponentDestroy() {}

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsLive() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    void NotifyLiveChanged();

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    // last liveness the component was told about
    bool live_ = false;
};

class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    Transform transform{*this};

    bool IsActiveSelf() const { return activeSelf_; }
    bool IsActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Moves this object under another (nullptr: to the scene root), keeping its world pose
    // unless asked otherwise. A parent in another scene moves the object to that scene.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    GameObject& CreateChild(std::string childName);

    Scene& scene() const { return *scene_; }
    Engine& engine() const;

    // Components ----------------------------------------------------------------------------
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsPendingDestroy()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsPendingDestroy()) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Calls by name -------------------------------------------------------------------------
    // Calls the named operation on every behaviour of this object that has it.
    void SendMessage(std::string_view operation);
    // The same on this object and all of its active descendants.
    void BroadcastMessage(std::string_view operation);

    // Engine bookkeeping --------------------------------------------------------------------
    void RemoveComponent(Component& component);  // destroys it at once
    std::unique_ptr<GameObject> DetachChild(GameObject& child);
    void AdoptChild(std::unique_ptr<GameObject> child);
    void SetSceneRecursive(Scene& s);
    bool keepAcrossLoads = false;

private:
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsPendingDestroy()) out.push_back(t);
        for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy(bool parentActive);
    void SendMessageCollect(std::string_view operation, bool recurse, bool& received);

    Scene* scene_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
};

inline Transform& Component::transform() const { return owner_->transform; }
inline Engine& Component::engine() const { return owner_->engine(); }
inline Scene& Component::scene() const { return owner_->scene(); }
inline bool Component::IsLive() const { return enabled_ && owner_ && owner_->IsActiveInHierarchy(); }

}  // namespace sundral
