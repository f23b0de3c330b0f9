#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Vector2.h"
#include "engine/core/World.h"
#include "tests/support/Sandbox.h"

namespace engine {
class LogCapture;
}
class GameManager;
class TutorialManager;
namespace Deeplume::WorldGeneration {
class ChunkLoader;
}

// Every line a capture holds, for failure messages.
std::string LogText(const engine::LogCapture& log);

// A game scene of its own for the chunk tests: a hub with its loader, a player body that the tests move
// by hand, and a content folder where each test writes the chunk scenes it needs (the real templates and
// layers are linked in).
class ChunkTest : public testsupport::Sandbox {
protected:
    void SetUp() override;
    void TearDown() override;

    // A directional chunk scene `name` (as "U3"): root with ChunkActivator, inactive chunk object named by
    // the number and facing `facing` degrees, an entry trigger, and one connector at its forward exit
    // (20 m ahead in its own frame). `extraChunkFields` are added to the Chunk's fields as JSON members.
    void WriteDirectionalChunk(const std::string& name, float facing = 0,
                               const std::string& extraChunkFields = "",
                               const std::string& chunkObjectName = "");
    // A start chunk scene `name`: one active root carrying Chunk of type Start, with an exit straight up.
    void WriteStartChunk(const std::string& name);
    void WriteScene(const std::string& name, const std::string& json);

    // Builds the hub; with `startChunk` off it loads none.
    void MakeHub(bool mustPlayTutorial = false, bool startChunk = true);
    engine::SceneObject* MakePlayer(engine::Vector2 at);
    void MovePlayer(engine::Vector2 to);
    void Frames(int n);
    void Seconds(float s);

    Deeplume::WorldGeneration::ChunkLoader& loader() const;
    // The names of the registered chunk roots, in order.
    std::vector<std::string> ActiveNames() const;

    std::unique_ptr<engine::World> world;
    GameManager* hub = nullptr;
    TutorialManager* tutorial = nullptr;
    engine::SceneObject* player = nullptr;
};
