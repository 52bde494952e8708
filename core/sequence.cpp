// Timed sequences: suspension bookkeeping and the per-frame resume test.
#include "core/sequence.h"

#include <exception>

#include "core/engine.h"

namespace sundral {

namespace {
// Float frame times summed into a double drift by far less than this; a wait that is due
// within it counts as due, so a 0.1 s wait at 60 fps never slips to a seventh frame.
constexpr double kDueEpsilon = 1e-4;

// Thrown through the nested ticks when a wait's own test fails; not an exception of the game's.
struct WaitFailed {
    std::string_view where;
    std::exception_ptr exception;
};

std::string Describe(const std::exception_ptr& exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}
}  // namespace

void Sequence::promise_type::unhandled_exception() { failure = std::current_exception(); }

void Sequence::promise_type::BeginSuspend(WaitKind kind) {
    wait = kind;
    suspendFrame = engine ? engine->time.frameCount : 0;
}

Sequence::promise_type::Suspend Sequence::promise_type::await_transform(WaitSeconds w) {
    BeginSuspend(WaitKind::Seconds);
    resumeAt = (engine ? engine->time.time : 0.0) + double(w.seconds);
    return {};
}

Sequence::promise_type::Suspend Sequence::promise_type::await_transform(WaitNextFrame) {
    BeginSuspend(WaitKind::Frame);
    return {};
}

Sequence::promise_type::Suspend Sequence::promise_type::await_transform(WaitUntil w) {
    BeginSuspend(WaitKind::Predicate);
    predicate = std::move(w.predicate);
    predicateKind = "Until predicate";
    return {};
}

bool Sequence::promise_type::ChildAwaiter::await_ready() {
    // The nested sequence starts at once; if it ends without waiting, so does this await.
    if (!child) return true;
    child.promise().engine = parent->engine;
    child.resume();
    if (child.done()) {
        parent->childFailure = child.promise().failure;
        child.destroy();
        child = {};
        return true;
    }
    parent->BeginSuspend(WaitKind::Child);
    parent->child = std::exchange(child, {});
    return false;
}

void Sequence::Begin(Engine& engine) {
    if (!handle_ || handle_.done()) return;
    handle_.promise().engine = &engine;
    handle_.resume();
    TakeBodyFailure();
}

bool Sequence::Tick() {
    if (!handle_ || failure_) return true;
    try {
        if (!TickHandle(handle_)) return false;
    } catch (const WaitFailed& failed) {
        failure_ = SequenceFailure{failed.where, Describe(failed.exception)};
        return true;
    }
    TakeBodyFailure();
    return true;
}

void Sequence::TakeBodyFailure() {
    if (handle_ && handle_.done() && handle_.promise().failure && !failure_)
        failure_ = SequenceFailure{"sequence", Describe(handle_.promise().failure)};
}

bool Sequence::TickHandle(Handle h) {
    if (h.done()) return true;
    promise_type& p = h.promise();
    const Time& t = p.engine->time;
    switch (p.wait) {
        case WaitKind::None:
            break;
        case WaitKind::Seconds:
            if (t.frameCount <= p.suspendFrame || t.time + kDueEpsilon < p.resumeAt) return false;
            break;
        case WaitKind::Frame:
            if (t.frameCount <= p.suspendFrame) return false;
            break;
        case WaitKind::Predicate: {
            if (t.frameCount <= p.suspendFrame) return false;
            bool ready = false;
            try {
                ready = p.predicate();
            } catch (...) {
                throw WaitFailed{p.predicateKind, std::current_exception()};
            }
            if (!ready) return false;
            p.predicate = nullptr;
            break;
        }
        case WaitKind::Child:
            if (!TickHandle(p.child)) return false;
            p.childFailure = p.child.promise().failure;
            p.child.destroy();
            p.child = {};
            break;
    }
    p.wait = WaitKind::None;
    h.resume();
    return h.done();
}

}  // namespace sundral
