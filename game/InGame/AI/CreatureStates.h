#pragma once

namespace engine {
class Component;
}

namespace Deeplume::AI {

// How a creature hands over from one state to the next: the new state's routine is started by name.
// States that start one another inside their first step (idle finding a predator, escape finding none)
// nest a few levels at most; a deeper hand-over waits for the next frame instead of recursing without
// end. A creature that is not active and enabled (back in its pool) starts nothing.
class StateStarter {
public:
    static constexpr int kMaxDepth = 8;

    void Start(engine::Component& creature, const char* routineName);
    void Reset() { depth_ = 0; }

private:
    int depth_ = 0;
};

}  // namespace Deeplume::AI
