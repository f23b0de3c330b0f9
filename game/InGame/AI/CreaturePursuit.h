#pragma once
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {
class SceneObject;
}

namespace Deeplume::AI {

// What a chase needs to know each physics step (the creature's own fields, passed in).
struct PursuitInput {
    engine::Vector3 position;        // the creature
    engine::Vector3 targetPosition;  // what it chases
    bool targetIsPlayer = false;
    bool prioritizePlayer = false;
    // The accepted preys of the last scan hold at most one entry, and it is the player.
    bool playerIsOnlyPrey = false;
    int obstacleLayers = 0;
    int blockerLayers = 0;
    int fishBlockerLayer = 0;
    float castRadius = 0.5f;
    float distanceNodeChange = 1.5f;
};

// The pursuit of a target and the flight from a predator, shared by the creatures that hunt or flee.
class CreaturePursuit {
public:
    // The breadcrumb pursuit. A creature in sight of its target heads straight for it; one that has lost
    // sight of the player follows the player's last seen positions (`nodes`), dropping each one it
    // reaches. Writes the way to go into `targetDirection` and returns true, or returns false when the
    // chase is over: another creature out of sight, or a blocker between the creature and the player.
    // The breadcrumbs moved with the world when the floating origin shifts it.
    template <typename V>
    static void ShiftNodes(std::vector<V>& nodes, engine::Vector3 offset) {
        for (V& n : nodes) {
            n.x += offset.x;
            n.y += offset.y;
        }
    }
    // The followers' breadcrumbs, laid while a wall (on `wallMask`) hides the player: the player's
    // position when the trail is empty or when the last crumb has lost sight of the player; the first
    // crumb is dropped once the follower at `own` is within `reach` of it (3D).
    static void LayBreadcrumbs(std::vector<engine::Vector3>& nodes, engine::Vector3 own,
                               engine::Vector3 player, int wallMask, float reach);
    static bool FindPath(const PursuitInput& in, std::vector<engine::Vector2>& nodes,
                         engine::Vector2& targetDirection);

    enum class EscapeOutcome {
        Straight,  // the way straight away from the predator is clear: only the direction changed
        Detour,    // a free probe was chosen: swim at chase speed
        Cornered,  // nothing is free: stop
    };
    struct EscapeInput {
        engine::Vector2 position;
        engine::Vector2 predatorPosition;
        int obstacleLayers = 0;
        int predatorLayers = 0;
        float castRadius = 0.5f;
        float probeLength = 1.5f;
        // Keep swimming the current `targetDirection` while its side rays stay clear, rather than
        // turning straight away from the predator at every step.
        bool holdCourse = false;
    };
    // The escape step from the closest predator: straight away from it when the side rays are clear,
    // else a random one of the free probes fanned from -90 to 90 degrees about the way away (the way
    // itself counted once more when its single ray is free). Writes `targetDirection` (and, on a detour,
    // `safeEscapeDirection`); `safeDirections` is the reused list of candidates.
    static EscapeOutcome EscapeStep(const EscapeInput& in, engine::Vector2& targetDirection,
                                    engine::Vector2& safeEscapeDirection,
                                    std::vector<engine::Vector2>& safeDirections);

    // A fixed fan of escape probes: straight along `away` when its ray of `length` is free, else the first
    // free one of `away` turned by each of `angles` in order. False (and nothing written) when all are
    // blocked.
    static bool FirstFreeProbe(engine::Vector2 position, engine::Vector2 away, std::span<const float> angles,
                               float length, int mask, engine::Vector2& targetDirection);
};

}  // namespace Deeplume::AI
