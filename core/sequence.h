// Timed sequences: C++20 coroutines owned by a behaviour and resumed once per frame.
//
//   Sequence Blink() {
//       while (true) { light.SetActive(!light.IsActiveSelf()); co_await Wait(0.5f); }
//   }
//   StartSequence(Blink());
//
// A sequence runs at once up to its first wait. Waits: Wait(seconds), NextFrame(), Until(pred),
// another Sequence (runs nested, the caller resumes when it ends) and any polled awaitable — an
// object with IsReady() and Result(), such as an HTTP request. A sequence never resumes in the
// frame it suspended in; a wait of s seconds begun at time t resumes on the first frame whose
// time is at or after t + s (compared with a small epsilon, so float steps never add a frame).
//
// Failures: an exception that leaves a sequence's body ends the sequence; one that leaves a
// nested sequence is rethrown at the caller's co_await (a nested sequence is a call). An
// exception from an Until predicate or a polled awaitable's IsReady ends the whole chain.
// Either way the sequence reports it once (failure()), and the engine logs it with its owner.
#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace sundral {

class Engine;

struct WaitSeconds {
    float seconds;
};
struct WaitNextFrame {};
struct WaitUntil {
    std::function<bool()> predicate;
};

inline WaitSeconds Wait(float seconds) { return {seconds}; }
inline WaitNextFrame NextFrame() { return {}; }
inline WaitUntil Until(std::function<bool()> predicate) { return {std::move(predicate)}; }

// Why a sequence ended early: where the exception came from ("sequence", "Until predicate",
// "polled wait") and its message.
struct SequenceFailure {
    std::string_view where;
    std::string what;
};

template <class T>
concept PolledAwaitable = requires(const T& t) {
    { t.IsReady() } -> std::convertible_to<bool>;
    t.Result();
};

class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind : uint8_t { None, Seconds, Frame, Predicate, Child };

    struct promise_type {
        Engine* engine = nullptr;
        WaitKind wait = WaitKind::None;
        // frame in which the sequence last suspended
        uint64_t suspendFrame = 0;
        // engine time at which a Seconds wait is over
        double resumeAt = 0;
        std::function<bool()> predicate;
        // what the failure log calls a Predicate wait: "Until predicate" or "polled wait"
        std::string_view predicateKind;
        // a nested sequence this one waits for; owned here
        Handle child;
        // the exception that ended this sequence's body
        std::exception_ptr failure;
        // a nested sequence's failure, rethrown when the awaiting co_await resumes
        std::exception_ptr childFailure;

        promise_type() = default;
        promise_type(const promise_type&) = delete;
        promise_type& operator=(const promise_type&) = delete;
        ~promise_type() {
            if (child) child.destroy();
        }

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Suspend {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Suspend await_transform(WaitSeconds w);
        Suspend await_transform(WaitNextFrame);
        Suspend await_transform(WaitUntil w);

        struct ChildAwaiter {
            promise_type* parent;
            Handle child;
            bool await_ready();
            void await_suspend(std::coroutine_handle<>) {}
            void await_resume() {
                if (parent->childFailure) std::rethrow_exception(std::exchange(parent->childFailure, {}));
            }
        };
        ChildAwaiter await_transform(Sequence&& child);

        template <PolledAwaitable A>
        auto await_transform(A awaitable) {
            struct PolledAwaiter {
                promise_type* self;
                A inner;
                bool await_ready() const { return inner.IsReady(); }
                void await_suspend(std::coroutine_handle<>) {
                    self->BeginSuspend(WaitKind::Predicate);
                    self->predicate = [a = inner] { return a.IsReady(); };
                    self->predicateKind = "polled wait";
                }
                auto await_resume() { return inner.Result(); }
            };
            return PolledAwaiter{this, std::move(awaitable)};
        }

        void BeginSuspend(WaitKind kind);
    };

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    bool IsValid() const { return bool(handle_); }
    bool IsDone() const { return !handle_ || handle_.done(); }

    // Runs the sequence up to its first wait (or its end).
    void Begin(Engine& engine);
    // Resumes the sequence if what it waits for is over; true once it has finished or failed.
    bool Tick();
    // Set once an exception has ended the sequence (see the top of this file).
    const std::optional<SequenceFailure>& failure() const { return failure_; }

    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    // Hands the coroutine over to the caller (who must destroy it).
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Sequence(Handle h) : handle_(h) {}
    static bool TickHandle(Handle h);
    // Notes the body's failure once the coroutine is over.
    void TakeBodyFailure();
    Handle handle_;
    std::optional<SequenceFailure> failure_;
};

inline Sequence::promise_type::ChildAwaiter Sequence::promise_type::await_transform(Sequence&& child) {
    return {this, child.Release()};
}

}  // namespace sundral
