#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/GameServices.h"
#include "game/Services/AchievementsLeaderboards/AchievementsIds.h"
#include "tests/support/Sandbox.h"

// A world over an empty data folder, with the game services stand-in configured from the game's own
// content, so that the achievement identifiers under test are the shipped ones.
class ServicesFixture : public testsupport::Sandbox {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::GameServices::LoadConfiguration());
        ASSERT_TRUE(AchievementsIds::Load());
        world.emplace();
    }
    void TearDown() override { world.reset(); }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world->Step(1.0f / 60.0f);
    }
    void SignIn() {
        std::optional<engine::GameServicesStatus> status;
        engine::GameServices::SignInInteractively([&](engine::GameServicesStatus s) { status = s; });
        Frame();
        ASSERT_EQ(status, engine::GameServicesStatus::Success);
    }

    std::optional<engine::World> world;
};
