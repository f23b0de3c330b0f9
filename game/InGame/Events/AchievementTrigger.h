/*
 * Declares a component whose settings choose the achievement and how it is reported, while its
 * runtime flags keep the touch and the watch from repeating themselves.
 */
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "game/Services/AchievementsLeaderboards/AchievementName.h"

class Ombrel;

// Reports an achievement (or steps it) when something enters its area, or once every watched object has
// gone inactive.
class AchievementTrigger : public engine::Component {
public:
    static constexpr float kWatchInterval = 2.0f;

    AchievementName achievement = AchievementName::letterCleaner;
    bool incremental = false;
    // Passed on when `incremental` is set, and ignored otherwise.
    float increment = 1.0f;
    std::vector<engine::Ref<engine::SceneObject>> ObjectsToDisable;
    int totalObjToDisable = 0;
    // Set in Awake when the list has entries, and cleared once they are all inactive.
    bool checkDisabledObjects = false;
    // Not cleared on enabling, so the touch reports once in the component's life.
    bool triggered = false;
    engine::Ref<Ombrel> Ombrel_Instance;

    static void Reflect(engine::TypeBuilder<AchievementTrigger>& t);
    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    engine::Routine WatchDisabledObjects();
    bool AllDisabled() const;
    void ReportAchievement();
};
