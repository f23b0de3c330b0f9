/*
 * Decides whether an exit shows its open object or its dead end. Awake settles the facing and the
 * randomness once; each enabling then tests the position against the limit and hands the result to
 * Switch, which adds the chance draw and sets the two objects to opposite states.
 */
#include "game/InGame/WorldGeneration/Misc/Guide.h"

#include "engine/core/Random.h"
#include "game/Services/Tools/TransformUtilities.h"

void Guide::Reflect(engine::TypeBuilder<Guide>& t) {
    t.Field("orientation", &Guide::orientation);
    t.Field("connecteur", &Guide::connecteur);
    t.Field("deadEnd", &Guide::deadEnd);
    t.Field("randomize", &Guide::randomize);
    t.Field("probability", &Guide::probability);
    t.Field("limit", &Guide::limit);
}

void Guide::Awake() {
    // An up-facing guide keeps the orientation stored in its scene.
    int facing = Deeplume::Utilities::TransformUtilities::GetOrientation(transform());
    if (facing != 0) orientation = facing;
    // Exits that would almost never open are always open instead.
    if (randomize && probability < kMinProbability) randomize = false;
}

void Guide::OnEnable() {
    engine::Vector3 p = transform().Position();
    bool beyond = false;
    // Only the side the guide faces counts: with a limit of 1000, orientation 2 at y = -1200 is
    // beyond, but at y = 1200 it is not.
    switch (orientation) {
        case 0:
            beyond = p.y > limit;
            break;
        case 1:
            beyond = p.x > limit;
            break;
        case 2:
            beyond = p.y < -limit;
            break;
        case 3:
            beyond = p.x < -limit;
            break;
        default:
            break;
    }
    Switch(!beyond);
}

void Guide::Switch(bool withinLimits) {
    // With a probability of 0.3, a draw of 0.5 closes the exit and one of 0.2 leaves it open.
    bool closedByChance = randomize && engine::Random::Value() > probability;
    bool open = withinLimits && !closedByChance;
    if (connecteur) connecteur->SetActive(open);
    if (deadEnd) deadEnd->SetActive(!open);
}
