#pragma once
#include <memory>
#include <string>

#include "engine/core/Vector3.h"
#include "engine/core/World.h"
#include "tests/support/Sandbox.h"

class GameManager;
class Jelly;
namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

// A chunk's worth of world: the hub with the player from its template (hatched, full of light), the
// game's templates and pools, frames of 1/60 s.
class LevelTest : public testsupport::Sandbox {
protected:
    void SetUp() override;
    void TearDown() override { world.reset(); }

    engine::SceneObject* MakeObject(const std::string& name, engine::Vector3 at = {});
    // An inactive object to give components to before its first enabling.
    engine::SceneObject* MakeInactive(const std::string& name, engine::Vector3 at = {});
    // A body on its own object: a free-floating dynamic circle (no gravity, no drag).
    engine::Rigidbody2D* MakeBody(const std::string& name, engine::Vector3 at, float radius = 0.3f);
    // A static rock: a solid box tagged "Wall" on the walls layer.
    engine::SceneObject* MakeWall(engine::Vector3 at, engine::Vector2 size);
    engine::Rigidbody2D* PlayerBody() const;
    // Moves a body and wakes it: a resting body sleeps, and a sleeping one starts no contact.
    static void Place(engine::Rigidbody2D& body, engine::Vector2 at);
    void MovePlayer(engine::Vector3 to);
    void Frames(int n);
    void Seconds(float s);
    // Live instances of a template in a pool.
    int CountSpawned(const char* pool, const std::string& prefix) const;

    std::unique_ptr<engine::World> world;
    GameManager* hub = nullptr;
    engine::SceneObject* player = nullptr;
    Jelly* jelly = nullptr;
};
