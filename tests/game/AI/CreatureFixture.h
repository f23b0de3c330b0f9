#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Vector2.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/Sandbox.h"

class GameManager;
class Jelly;

namespace testsupport {

// A hub, a hatched jellyfish at the origin that keeps its light, and open water for creatures made to
// order. Every creature test builds on it.
class CreatureWorld : public Sandbox {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override { world.reset(); }

    void Frames(int n);
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    // Steps until the condition holds or `limit` seconds pass; true when it held.
    bool RunUntil(const std::function<bool()>& condition, float limit);
    static engine::Rigidbody2D* Body(engine::SceneObject* o) {
        return o->GetComponent<engine::Rigidbody2D>();
    }
    // A circle collider at `at` on `layer`, optionally tagged, a trigger, or a child of `parent`.
    engine::SceneObject* StaticCollider(engine::Vector2 at, int layer, float radius,
                                        const std::string& tag = "", bool trigger = false,
                                        engine::Transform* parent = nullptr);
    // A box of rock (layer 8, tagged "Wall") centred at `at`.
    engine::SceneObject* Wall(engine::Vector2 at, engine::Vector2 size);

    std::unique_ptr<engine::World> world;
    GameManager* hub = nullptr;
    engine::SceneObject* player = nullptr;
    Jelly* jelly = nullptr;
};

}  // namespace testsupport
