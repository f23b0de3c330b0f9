#pragma once
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class World;

// Runs the routines of one world. Waiting routines cost one check per tick and no allocation.
class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world) : world_(world) {}
    ~RoutineScheduler();

    RoutineState* Start(Component& owner, Routine routine, uint32_t nameId);
    // Runs a routine handle under `owner` as the child of `parent`; returns false if it ended at once.
    bool StartChild(Component& owner, Routine::Handle child, RoutineState* parent);
    void Stop(RoutineState* r);
    // Per-frame routines (next frame, seconds, conditions).
    void TickFrame();
    // Routines waiting for a fixed step.
    void TickFixed();
    size_t Count() const { return routines_.size(); }

private:
    void Resume(RoutineState* r);
    void Finish(RoutineState* r);
    void Compact();

    World& world_;
    std::vector<std::unique_ptr<RoutineState>> routines_;
    RoutineId nextId_ = 1;
    bool ticking_ = false;
};

}  // namespace engine
