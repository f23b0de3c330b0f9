#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Component;
struct RoutineState;

// Identifies a started routine; 0 is "none".
using RoutineId = uint64_t;

// A timed routine: a coroutine that waits with `co_await Seconds(1)`, `co_await NextFrame()`, ... and is
// resumed by the frame loop. It does nothing until a component starts it (Component::StartRoutine), which
// runs it at once up to its first wait.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    bool Valid() const { return static_cast<bool>(h_); }
    Handle Release() { return std::exchange(h_, {}); }

    // `co_await OtherRoutine()` inside a routine starts it under the same component and waits for its end.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{Release()}; }

private:
    Handle h_;
};

enum class WaitKind : uint8_t {
    None,
    NextFrame,
    NextFixedStep,
    ScaledSeconds,
    RealSeconds,
    Until,
    While,
    Child
};

// The scheduler's record of one running routine.
struct RoutineState {
    Routine::Handle handle;
    Component* owner = nullptr;  // cleared when the owner stops or is destroyed
    RoutineId id = 0;
    uint32_t nameId = 0;
    WaitKind wait = WaitKind::None;
    double wake = 0.0;
    uint64_t frame = 0;
    uint64_t fixedStep = 0;
    std::function<bool()> predicate;
    RoutineState* parent = nullptr;  // a routine waiting for this one to end
    RoutineState* child = nullptr;
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

// Awaitables.
struct Seconds {
    float seconds;
    explicit Seconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct RealSeconds {
    float seconds;
    explicit RealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
// Resumes at the first frame (after this one) at which the predicate holds.
// GCC 12 destroys the temporaries of a co_await expression twice when the routine is stopped while it
// waits there: give Until/While a lambda that captures only `this` or plain values, or name the awaiter
// (`engine::Until u(...); co_await u;`), never a lambda holding a shared_ptr or another owner.
struct Until {
    std::function<bool()> predicate;
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
// Resumes at the first frame (after this one) at which the predicate no longer holds.
struct While {
    std::function<bool()> predicate;
    explicit While(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace engine
