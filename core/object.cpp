// The scene tree: transforms, activation, components, reparenting and messages.
#include "core/object.h"

#include <algorithm>
#include <cassert>

#include "core/behaviour.h"
#include "core/engine.h"
#include "core/scene.h"

namespace sundral {

// Transform ---------------------------------------------------------------------------------------

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform : nullptr;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Scale, then rotation, then translation; the parents then apply theirs in turn. Unrotated,
    // with position (1,0,0) and scale 2, the point (1,0,0) lands at (3,0,0).
    Vec3 p = localPosition + localRotation * Vec3::Scale(localScale, local);
    if (const Transform* up = parent()) return up->TransformPoint(p);
    return p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // Undoes TransformPoint in reverse order, so the outermost parent's transform comes off first.
    Vec3 inParent = parent() ? parent()->InverseTransformPoint(world) : world;
    Vec3 v = localRotation.Inverse() * (inParent - localPosition);
    // An axis scaled to nearly zero has no inverse; it yields 0 instead of an infinity.
    auto safe = [](float a, float s) { return std::fabs(s) > 1e-12f ? a / s : 0.0f; };
    return {safe(v.x, localScale.x), safe(v.y, localScale.y), safe(v.z, localScale.z)};
}

Vec3 Transform::position() const {
    const Transform* up = parent();
    // The object's own rotation and scale do not move its origin, so only the parents' transforms
    // apply.
    return up ? up->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* up = parent();
    localPosition = up ? up->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    const Transform* up = parent();
    return up ? up->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quat world) {
    const Transform* up = parent();
    // Solves parent * local = world for local, hence the parent's inverse on the left.
    localRotation = up ? up->rotation().Inverse() * world : world;
}

Vec3 Transform::lossyScale() const {
    const Transform* up = parent();
    // Multiplies axis by axis and ignores rotations, so under a rotated, unevenly scaled parent it
    // only approximates the true scale.
    return up ? Vec3::Scale(up->lossyScale(), localScale) : localScale;
}

size_t Transform::childCount() const { return owner_->children().size(); }

// An index past the last child throws std::out_of_range.
Transform& Transform::GetChild(size_t index) const { return owner_->children().at(index)->transform; }

Transform* Transform::Find(std::string_view path) const {
    const GameObject* at = owner_;
    // An empty path returns this transform itself, and a trailing slash is ignored: "a/" finds
    // "a".
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        // The first match in child order is final. With two children named "a", of which only the
        // second has a "b", "a/b" finds nothing.
        for (const auto& c : at->children())
            if (c->name == part && !c->IsPendingDestroy()) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return &const_cast<GameObject*>(at)->transform;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    owner_->SetParent(newParent ? &newParent->gameObject() : nullptr, worldPositionStays);
}

// GameObject --------------------------------------------------------------------------------------

GameObject::GameObject(Scene& scene, std::string objectName) : name(std::move(objectName)), scene_(&scene) {}

GameObject::~GameObject() = default;

Engine& GameObject::engine() const { return scene_->engine(); }

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Children depend only on this combined value, so an unchanged one ends the walk. Calling
    // SetActive(true) under an inactive parent stops here, with just activeSelf_ changed.
    if (now == activeInHierarchy_) return;
    // Stored before the components are told, because their IsLive reads it.
    activeInHierarchy_ = now;
    // Components are told in order; a hook may change the lists, so walk by index over a copy
    // of the current sizes and re-check each entry.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->NotifyLiveChanged();
    // Sequences belong to an active object: deactivating the object ends them, even those of a
    // disabled behaviour (disabling only the behaviour leaves them running).
    if (!now)
        for (size_t i = 0; i < components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(components_[i].get())) b->StopAllSequences();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(now);
}

GameObject& GameObject::CreateChild(std::string childName) { return scene_->CreateObject(std::move(childName), this); }

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // The world pose must be read while the old parent is still linked, as detaching clears
    // parent_.
    Vec3 worldPos = transform.position();
    Quat worldRot = transform.rotation();
    Vec3 worldScale = transform.lossyScale();

    // Ownership passes through this pointer, which keeps the object alive while it is in neither
    // list.
    std::unique_ptr<GameObject> self = parent_ ? parent_->DetachChild(*this) : scene_->DetachRoot(*this);
    if (!self) return;
    if (newParent) {
        newParent->AdoptChild(std::move(self));
    } else {
        scene_->AdoptRoot(std::move(self));
    }
    // The setters convert through the current parent, so they must run after adoption.
    if (worldPositionStays) {
        transform.SetPosition(worldPos);
        transform.SetRotation(worldRot);
        Vec3 parentScale = newParent ? newParent->transform.lossyScale() : Vec3{1, 1, 1};
        // Local scale is world over parent scale: 2 under a parent of 4 gives 0.5. Where the
        // parent's scale is nearly zero, the world value is kept instead of dividing.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
        transform.localScale = {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                                div(worldScale.z, parentScale.z)};
    }
    // Under a new parent AdoptChild has already brought this up to date, and the call changes
    // nothing more. A root has no parent to hold it inactive, hence true.
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

// Hands ownership to the caller, and dropping the result destroys the child. Returns nullptr when
// it is not a direct child. The scene pointer is left as it was, for AdoptChild to compare.
std::unique_ptr<GameObject> GameObject::DetachChild(GameObject& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
    child->parent_ = this;
    // The scene is switched for the whole subtree before activation hooks can run, so that
    // engine() and scene() already lead to the new one.
    if (child->scene_ != scene_) child->SetSceneRecursive(*scene_);
    GameObject& ref = *child;
    children_.push_back(std::move(child));
    ref.UpdateActiveInHierarchy(activeInHierarchy_);
}

void GameObject::SetSceneRecursive(Scene& s) {
    scene_ = &s;
    for (auto& c : children_) c->SetSceneRecursive(s);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner comes first: engine() and IsLive both go through it. A component added to an
    // inactive object gets no OnActivated until the object becomes active.
    c.owner_ = this;
    components_.push_back(std::move(component));
    if (auto* b = dynamic_cast<Behaviour*>(&c)) engine().RegisterBehaviour(*b);
    c.NotifyLiveChanged();
}

void GameObject::RemoveComponent(Component& component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it == components_.end()) return;
    // Taken out of the list before it is destroyed, so the list never shows a half-destroyed
    // entry. No OnDeactivated or OnComponentDestroy is called from here; a caller that needs them
    // must run them first.
    std::unique_ptr<Component> owned = std::move(*it);
    components_.erase(it);
    // owned's destructor expires every Ref to it
}

void GameObject::SendMessage(std::string_view operation) {
    bool received = false;
    SendMessageCollect(operation, false, received);
    if (!received)
        engine().log.ErrorOnce("send:" + std::string(operation),
                               "CALL: SendMessage " + std::string(operation) + " has no receiver on " + name);
}

void GameObject::BroadcastMessage(std::string_view operation) {
    bool received = false;
    SendMessageCollect(operation, true, received);
    if (!received)
        engine().log.ErrorOnce("send:" + std::string(operation),
                               "CALL: BroadcastMessage " + std::string(operation) + " has no receiver under " + name);
}

void GameObject::SendMessageCollect(std::string_view operation, bool recurse, bool& received) {
    // Gather the receivers first: an operation may add, remove or destroy objects.
    std::vector<Ref<Behaviour>> targets;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // An inactive descendant is passed over together with everything beneath it.
        if (!o->activeInHierarchy_ && o != this) continue;
        for (const auto& c : o->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->IsActiveAndEnabled()) targets.emplace_back(b);
        // Pushed in reverse so that the first child is popped first, which gives parent before
        // children and siblings in order.
        if (recurse)
            for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    // A message counts as received only if some behaviour's CallByName returns true; finding
    // active behaviours is not enough.
    for (auto& t : targets)
        if (Behaviour* b = t.Get(); b && b->CallByName(operation)) received = true;
}

// Component ---------------------------------------------------------------------------------------

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object this runs no hook, since the component is not live either way.
    NotifyLiveChanged();
}

void Component::NotifyLiveChanged() {
    // Comparing with the last reported state makes the hooks alternate, and repeated notifications
    // do nothing. A component pending destruction counts as not live even while enabled.
    bool now = IsLive() && !IsPendingDestroy();
    if (now == live_) return;
    // Recorded before the hook runs, so a hook that calls SetEnabled compares against the new
    // state.
    live_ = now;
    if (now)
        OnActivated();
    else
        OnDeactivated();
}

}  // namespace sundral
