/*
 * Suspends and resumes the coroutines of a world. The time, step and condition awaitables write
 * what they wait for into the routine's RoutineState; TickFrame and TickFixed check those records
 * and call Resume on the ones that are due. Start and StartChild run a routine at once up to its
 * first wait, and Finish hands control back to a waiting parent. Ended records stay in routines_
 * until Compact, which does not run inside a tick's loop, so the loops can work with raw pointers.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"

namespace engine {

namespace {
RoutineState* StateOf(Routine::Handle h) {
    return h.promise().state;
}
void MarkWait(Routine::Handle h, WaitKind kind) {
    RoutineState* s = StateOf(h);
    const TimeState& t = World::Get().time;
    s->wait = kind;
    // The ticks compare these stamps with the current counters, so a wait begun in frame 10 is not
    // looked at before frame 11.
    s->frame = t.frameCount;
    s->fixedStep = t.fixedStepCount;
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown only to learn its type. Once this returns, the coroutine reaches its final
        // suspend point and counts as finished, so a waiting parent goes on as after a normal end.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine ended by an unknown exception");
    }
}

bool Routine::Awaiter::await_suspend(Handle parent) {
    RoutineState* ps = StateOf(parent);
    if (!ps || !ps->owner) {
        // Awaiter has no destructor, so a child that is not handed to StartChild must be destroyed
        // here or its frame leaks.
        child.destroy();
        // A stopped routine goes no further: it stays suspended until the scheduler drops it.
        return ps != nullptr;
    }
    Component& owner = *ps->owner;
    // Returning false from await_suspend resumes the parent at once, which is how a child that
    // ends without waiting costs no frame.
    return owner.world().routines().StartChild(owner, std::exchange(child, {}), ps);
}

void Seconds::await_suspend(Routine::Handle h) const {
    MarkWait(h, WaitKind::ScaledSeconds);
    // With time at 2.0, Seconds(1.5) gives a wake of 3.5, and the first frame tick at or past that
    // resumes the routine. Zero seconds still waits for a later frame.
    StateOf(h)->wake = World::Get().time.time + seconds;
}

void RealSeconds::await_suspend(Routine::Handle h) const {
    MarkWait(h, WaitKind::RealSeconds);
    StateOf(h)->wake = World::Get().time.realtime + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    MarkWait(h, WaitKind::NextFrame);
}
void NextFixedStep::await_suspend(Routine::Handle h) const {
    MarkWait(h, WaitKind::NextFixedStep);
}

void Until::await_suspend(Routine::Handle h) {
    MarkWait(h, WaitKind::Until);
    StateOf(h)->predicate = std::move(predicate);
}

void While::await_suspend(Routine::Handle h) {
    MarkWait(h, WaitKind::While);
    StateOf(h)->predicate = std::move(predicate);
}

// --- scheduler ---

RoutineScheduler::~RoutineScheduler() {
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
}

RoutineState* RoutineScheduler::Start(Component& owner, Routine routine, uint32_t nameId) {
    auto st = std::make_unique<RoutineState>();
    RoutineState* r = st.get();
    r->handle = routine.Release();
    r->handle.promise().state = r;
    r->owner = &owner;
    r->id = nextId_++;
    r->nameId = nameId;
    owner.routines_.push_back(r);
    routines_.push_back(std::move(st));
    Resume(r);
    return r->finished || r->stopped ? nullptr : r;
}

bool RoutineScheduler::StartChild(Component& owner, Routine::Handle child, RoutineState* parent) {
    auto st = std::make_unique<RoutineState>();
    RoutineState* r = st.get();
    r->handle = child;
    r->handle.promise().state = r;
    r->owner = &owner;
    r->id = nextId_++;
    r->nameId = parent->nameId;  // stopping the parent's name stops its children too
    r->parent = parent;
    owner.routines_.push_back(r);
    routines_.push_back(std::move(st));
    // parent->child is not set yet, so a child that ends during this first run does not make
    // Finish resume a parent that is still suspending.
    Resume(r);
    if (r->finished || r->stopped) {
        r->parent = nullptr;
        // The child may have stopped its parent too (by deactivating their object): then it waits no more
        // and is dropped rather than resumed.
        return parent->stopped;
    }
    parent->wait = WaitKind::Child;
    parent->child = r;
    return true;
}

void RoutineScheduler::Stop(RoutineState* r) {
    if (r->stopped || r->finished) return;
    r->stopped = true;
    if (r->owner) {
        auto& list = r->owner->routines_;
        list.erase(std::remove(list.begin(), list.end(), r), list.end());
        r->owner = nullptr;
    }
    if (r->child) Stop(r->child);
    if (r->parent && r->parent->child == r) r->parent->child = nullptr;
    // A running coroutine must not be destroyed, and a tick walks routines_ by index, so in both
    // cases removal is left to a later Compact.
    if (!r->running && !ticking_) Compact();
}

void RoutineScheduler::Resume(RoutineState* r) {
    // Cleared before resuming, because the coroutine records its next wait during resume() and
    // clearing afterwards would erase it.
    r->wait = WaitKind::None;
    r->predicate = nullptr;
    r->running = true;
    r->handle.resume();
    r->running = false;
    if (r->handle.done() && !r->stopped) Finish(r);
}

void RoutineScheduler::Finish(RoutineState* r) {
    r->finished = true;
    if (r->owner) {
        auto& list = r->owner->routines_;
        list.erase(std::remove(list.begin(), list.end(), r), list.end());
    }
    RoutineState* parent = r->parent;
    r->parent = nullptr;
    if (parent && parent->child == r && !parent->stopped) {
        parent->child = nullptr;
        // The parent continues within the same call, so a chain of routines that end together
        // unwinds without waiting a frame between them.
        Resume(parent);
    }
}

void RoutineScheduler::TickFrame() {
    const TimeState& t = world_.time;
    ticking_ = true;
    // Routines started during the tick are appended; they were already run up to their first wait.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState* r = routines_[i].get();
        if (r->stopped || r->finished || r->running || r->frame >= t.frameCount) continue;
        bool ready = false;
        switch (r->wait) {
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::ScaledSeconds:
                ready = t.time >= r->wake;
                break;
            case WaitKind::RealSeconds:
                ready = t.realtime >= r->wake;
                break;
            case WaitKind::Until:
                // An empty predicate keeps Until waiting, while for While below it counts as
                // ready.
                ready = r->predicate && r->predicate();
                break;
            case WaitKind::While:
                ready = !r->predicate || !r->predicate();
                break;
            // Child waits land here and stay suspended; Finish resumes them. Fixed step waits
            // belong to TickFixed.
            default:
                break;
        }
        // A predicate may have stopped this routine.
        if (ready && !r->stopped) Resume(r);
    }
    ticking_ = false;
    Compact();
}

void RoutineScheduler::TickFixed() {
    const TimeState& t = world_.time;
    ticking_ = true;
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState* r = routines_[i].get();
        if (r->stopped || r->finished || r->running || r->wait != WaitKind::NextFixedStep) continue;
        if (r->fixedStep >= t.fixedStepCount) continue;
        Resume(r);
    }
    ticking_ = false;
    Compact();
}

void RoutineScheduler::Compact() {
    bool any = false;
    for (auto& r : routines_) {
        if ((r->stopped || r->finished) && !r->running) {
            any = true;
            break;
        }
    }
    if (!any) return;
    size_t w = 0;
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineState* r = routines_[i].get();
        if ((r->stopped || r->finished) && !r->running) {
            if (r->handle) r->handle.destroy();
            r->handle = {};
            routines_[i].reset();
        } else {
            // Survivors slide down in order: with B ended, [A, B, C] moves C to slot 1 and the
            // resize below leaves [A, C].
            if (w != i) routines_[w] = std::move(routines_[i]);
            ++w;
        }
    }
    routines_.resize(w);
}

}  // namespace engine
