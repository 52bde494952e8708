// Scene scripts: behaviours with public fields and the hooks the engine calls.
// Hook order for one behaviour: Awake when created (after the builder that made it has set its
// fields), Start before its first Update, then Update / LateUpdate / OnGUI every frame while its
// object is active and it is enabled. A deactivated object gets no calls.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/call_table.h"
#include "core/object.h"
#include "core/sequence.h"

namespace sundral {

class Collider2D;
class Collider;
struct Collision2D;
struct Collision;
struct Time;
class Input;
class Log;
class Random;
class StateHash;

class Behaviour : public Component {
public:
    ~Behaviour() override;

    // Hooks -------------------------------------------------------------------------------------
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update(float deltaTime) { (void)deltaTime; }
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    // The primary pointer went down on this object's collider / came up after going down on it.
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
    virtual void OnTriggerExit2D(Collider2D& other) { (void)other; }
    virtual void OnCollisionEnter2D(const Collision2D& collision) { (void)collision; }
    virtual void OnCollisionExit2D(const Collision2D& collision) { (void)collision; }
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }

    // The operations this class offers by name; derived classes chain their base's table.
    virtual const CallTable* Calls() const { return nullptr; }
    // A short class name for logs (unknown call names, exceptions caught at a hook).
    virtual std::string_view ClassName() const { return "Behaviour"; }
    // Mixes the fields that make this behaviour's state into a state hash (core/state_hash.h), by
    // value and in a fixed order; a behaviour whose fields steer the game overrides it.
    virtual void HashState(StateHash& hash) const { (void)hash; }

    // Sequences ---------------------------------------------------------------------------------
    // Starts a sequence owned by this behaviour; it runs at once up to its first wait.
    uint64_t StartSequence(Sequence sequence);
    // Starts the sequence operation of this class with that name; false (logged) when unknown.
    bool StartSequence(std::string_view operation);
    void StopSequence(uint64_t id);
    void StopAllSequences();

    // Calls by name -----------------------------------------------------------------------------
    // Calls the named operation after `delay` seconds (0: after this frame's updates).
    void Invoke(std::string_view operation, float delay = 0);
    void CancelInvoke();
    void CancelInvoke(std::string_view operation);
    bool IsInvoking(std::string_view operation) const;
    // Calls the named operation now; false when this class has no such operation (not logged).
    bool CallByName(std::string_view operation);

    // Enabled, its object active, and awake.
    bool IsActiveAndEnabled() const { return IsLive() && awoken_; }
    bool HasStarted() const { return started_; }

    // Shorthands for the services behaviours use most.
    const Time& time() const;
    const Input& input() const;
    Random& random() const;
    Log& log() const;

protected:
    Behaviour() = default;

private:
    friend class Engine;
    void OnActivated() final;
    void OnDeactivated() final;
    void OnComponentDestroy() final;

    bool awoken_ = false;
    bool started_ = false;
    // index in the engine's behaviour list (creation order)
    uint32_t slot_ = 0;
};

template <class T>
CallTable::Entry<T>::Entry(std::string_view n, Sequence (T::*member)())
    : name(n), thunk([member](Behaviour& b) { b.StartSequence((static_cast<T&>(b).*member)()); }) {}

}  // namespace sundral
