/*
 * Chooses directions for chasing and fleeing; moving the creature is left to the caller, who also
 * owns the trail and candidate lists. FindPath aims at the target or at the oldest crumb of a
 * trail that it extends, shortens and clears as sight of the player comes and goes. LayBreadcrumbs
 * keeps a similar trail without choosing a direction. EscapeStep picks at random among free
 * probes, while FirstFreeProbe takes the first free one in a fixed order.
 */
#include "game/InGame/AI/CreaturePursuit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics2D.h"
#include "game/InGame/AI/CreatureSenses.h"

using engine::Physics2D;
using engine::Vector2;
using engine::Vector3;

namespace Deeplume::AI {

namespace {
Vector3 Flat(Vector2 v) {
    return {v.x, v.y, 0.0f};
}

// Positive angles turn counter-clockwise and the length is kept: (1, 0) turned by 90 degrees
// becomes (0, 1).
Vector2 Rotate(Vector2 v, float degrees) {
    float r = degrees * engine::Mathf::Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

void CreaturePursuit::LayBreadcrumbs(std::vector<Vector3>& nodes, Vector3 own, Vector3 player, int wallMask,
                                     float reach) {
    if (nodes.empty()) nodes.push_back(player);
    if (Physics2D::Linecast(nodes.back().xy(), player.xy(), wallMask)) nodes.push_back(player);
    // The list cannot be empty here, because the first line seeds it. At most one crumb goes per
    // call, and a trail emptied this way is seeded again by the next call.
    if ((nodes.front() - own).SqrMagnitude() < reach * reach) nodes.erase(nodes.begin());
}

bool CreaturePursuit::FindPath(const PursuitInput& in, std::vector<Vector2>& nodes,
                               Vector2& targetDirection) {
    Vector2 p = in.position.xy();
    Vector2 t = in.targetPosition.xy();
    Vector3 from{in.position.x, in.position.y, 0.0f};
    bool blocked = CreatureSenses::FatLineCast2D(from, in.targetPosition, in.obstacleLayers, in.castRadius);

    if (!in.targetIsPlayer) {
        if (blocked) return false;
        targetDirection = t - p;
        return true;
    }

    if (blocked && (in.prioritizePlayer || in.playerIsOnlyPrey)) {
        if (nodes.empty()) nodes.push_back(t);
        // Reached only while the player is hidden, unlike the fishBlockerLayer cast below, which
        // also ends a chase in plain sight. Both clear the trail so that a later chase does not
        // begin on old crumbs.
        if (Physics2D::Linecast(t, p, in.blockerLayers)) {
            nodes.clear();
            return false;
        }
        // A new crumb only where the last one has lost sight of the player.
        if (CreatureSenses::FatLineCast2D(Flat(nodes.back()), Flat(t), in.obstacleLayers, in.castRadius))
            nodes.push_back(t);
        // Squared distances spare a root: with the default 1.5 the limit is 2.25, so a crumb 1.4
        // away (1.96) is dropped and one 1.6 away (2.56) stays.
        if ((nodes.front() - p).SqrMagnitude() < in.distanceNodeChange * in.distanceNodeChange)
            nodes.erase(nodes.begin());
    }
    // With the player in sight again, leftover crumbs would pull the creature back along the old
    // trail.
    if (!blocked) nodes.clear();

    if (Physics2D::Linecast(p, t, in.fishBlockerLayer)) {
        nodes.clear();
        return false;
    }
    // Not normalised: from (0, 0) to a crumb at (3, 4) the result is (3, 4), its length being the
    // distance left.
    targetDirection = (nodes.empty() ? t : nodes.front()) - p;
    return true;
}

CreaturePursuit::EscapeOutcome CreaturePursuit::EscapeStep(const EscapeInput& in, Vector2& targetDirection,
                                                           Vector2& safeEscapeDirection,
                                                           std::vector<Vector2>& safeDirections) {
    Vector2 away = in.position - in.predatorPosition;
    // A held course still needs a first direction, so a zero one falls back to the way away. This
    // is written before the probes, so it stands even when the outcome is Cornered.
    if (!in.holdCourse || targetDirection.SqrMagnitude() == 0.0f) targetDirection = away.Normalized();
    bool sideHit = CreatureSenses::FatRaycast(in.position, targetDirection, targetDirection,
                                              in.obstacleLayers, in.castRadius, in.probeLength) ||
                   CreatureSenses::FatRaycast(in.position, targetDirection, targetDirection,
                                              in.predatorLayers, in.castRadius, in.probeLength);
    if (!sideHit) return EscapeOutcome::Straight;

    auto free = [&in](Vector2 dir) {
        return !Physics2D::Raycast(in.position, dir, in.probeLength, in.obstacleLayers) &&
               !Physics2D::Raycast(in.position, dir, in.probeLength, in.predatorLayers);
    };
    safeDirections.clear();
    if (free(away)) safeDirections.push_back(away.Normalized());
    // The fan turns about the way away from the predator, not about a held course. Angle 0 repeats
    // the probe above, so with all eight entries free the way away has two chances in eight.
    for (float angle : {-90.0f, -60.0f, -30.0f, 0.0f, 30.0f, 60.0f, 90.0f}) {
        Vector2 dir = Rotate(away, angle);
        if (free(dir)) safeDirections.push_back(dir.Normalized());
    }
    if (safeDirections.empty()) return EscapeOutcome::Cornered;
    int pick = engine::Random::Range(0, static_cast<int>(safeDirections.size()));
    safeEscapeDirection = safeDirections[static_cast<size_t>(pick)];
    targetDirection = safeEscapeDirection;
    return EscapeOutcome::Detour;
}

bool CreaturePursuit::FirstFreeProbe(Vector2 position, Vector2 away, std::span<const float> angles,
                                     float length, int mask, Vector2& targetDirection) {
    if (!Physics2D::Raycast(position, away, length, mask)) {
        targetDirection = away;
        return true;
    }
    // The order of the angles is the order of preference: with {30, -30}, the turn by -30 is taken
    // only when both the straight way and 30 are blocked.
    for (float angle : angles) {
        Vector2 dir = Rotate(away, angle);
        if (!Physics2D::Raycast(position, dir, length, mask)) {
            targetDirection = dir;
            return true;
        }
    }
    return false;
}

}  // namespace Deeplume::AI
