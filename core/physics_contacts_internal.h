// Touching pairs of colliders tracked from one physics step to the next, shared by the 2D and 3D
// worlds: a pair touching now and not after the previous step is an enter, one touching then and
// not now is an exit. Internal to core/physics2d.cpp and core/physics3d.cpp (and their tests).
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/behaviour.h"
#include "core/engine.h"
#include "core/object.h"

namespace sundral::physics_internal {

// Identity of a collider for pair keys: unique for the run, never reused (unlike an address).
inline uint32_t NextColliderSerial() {
    static std::atomic<uint32_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

inline uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(a) << 32) | b;
}

// `Payload` carries what the enter callbacks report (contact points, relative velocity); it is
// made only for pairs that have just begun touching.
template <class ColliderT, class Payload>
class ContactTracker {
public:
    struct Touch {
        uint64_t key = 0;
        Ref<ColliderT> a;
        Ref<ColliderT> b;
        bool trigger = false;
        Payload payload{};
    };
    struct Event {
        bool enter = false;
        Touch touch;
    };

    // Reports a pair found touching in this step. A pair reported twice in one step (several
    // manifolds, several passes) counts once.
    template <class MakePayload>
    void Touching(ColliderT& a, uint32_t serialA, ColliderT& b, uint32_t serialB, bool trigger, MakePayload&& make) {
        uint64_t key = PairKey(serialA, serialB);
        if (currentIndex_.count(key)) return;
        currentIndex_.emplace(key, current_.size());
        Touch t;
        t.key = key;
        t.a = Ref<ColliderT>(a);
        t.b = Ref<ColliderT>(b);
        t.trigger = trigger;
        if (!previousIndex_.count(key)) t.payload = make();
        current_.push_back(std::move(t));
    }

    // Ends the step: the exits (in the order the pairs began), then the enters (in the order
    // they were found). The current set becomes the one the next step is compared with.
    std::vector<Event> EndStep() {
        std::vector<Event> events;
        for (auto& t : previous_)
            if (!currentIndex_.count(t.key)) events.push_back({false, std::move(t)});
        for (const auto& t : current_)
            if (!previousIndex_.count(t.key)) events.push_back({true, t});
        // Pairs that go on touching keep the payload of their start; nobody reads it again.
        previous_ = std::move(current_);
        previousIndex_ = std::move(currentIndex_);
        current_.clear();
        currentIndex_.clear();
        return events;
    }

    // Pairs touching after the last step.
    size_t TouchingCount() const { return previous_.size(); }
    void Clear() {
        previous_.clear();
        previousIndex_.clear();
        current_.clear();
        currentIndex_.clear();
    }

private:
    std::vector<Touch> previous_;
    std::unordered_map<uint64_t, size_t> previousIndex_;
    std::vector<Touch> current_;
    std::unordered_map<uint64_t, size_t> currentIndex_;
};

// Calls `fn` on every live behaviour of `object`. The receivers are gathered first (a callback
// may add, remove or destroy components); one that has gone or been switched off meanwhile is
// skipped. Nothing thrown by a callback goes further than a log line.
template <class Fn>
void CallBehaviours(GameObject& object, const char* hook, Fn&& fn) {
    std::vector<Ref<Behaviour>> receivers;
    for (const auto& c : object.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->IsActiveAndEnabled()) receivers.emplace_back(b);
    for (auto& r : receivers) {
        Behaviour* b = r.Get();
        if (!b || !b->IsActiveAndEnabled()) continue;
        try {
            fn(*b);
        } catch (const std::exception& e) {
            b->log().Error("PHYSICS: " + std::string(b->ClassName()) + " on " + b->gameObject().name + " failed in " +
                           hook + ": " + e.what());
        } catch (...) {
            b->log().Error("PHYSICS: " + std::string(b->ClassName()) + " on " + b->gameObject().name + " failed in " +
                           hook);
        }
    }
}

inline bool IsFinite(float v) { return std::isfinite(v); }
inline bool IsFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool IsFinite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

}  // namespace sundral::physics_internal
