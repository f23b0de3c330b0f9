#pragma once
#include <memory>

#include "engine/core/Vector3.h"
#include "engine/core/World.h"
#include "tests/support/Sandbox.h"

class GameManager;

// A world with the hub and a player object that the tests move by hand; frames of 1/60 s.
class PropsTest : public testsupport::Sandbox {
protected:
    void SetUp() override;
    void TearDown() override { world.reset(); }

    engine::SceneObject* MakeObject(const char* name, engine::Vector3 at = {});
    void MovePlayer(engine::Vector3 to);
    void Frames(int n);
    void Seconds(float s);

    std::unique_ptr<engine::World> world;
    GameManager* hub = nullptr;
    engine::SceneObject* player = nullptr;
};
