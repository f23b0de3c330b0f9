#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Debug buttons for the game services' achievements.
class GameServicesTesting : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<GameServicesTesting>& t);
    void ResetAchievements();
    void TestIncrementAchievement();
    void TestCompleteAchievement();
};
