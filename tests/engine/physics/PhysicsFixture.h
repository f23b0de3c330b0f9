/*
 * Supplies what the physics tests share: a world without gravity, builders for simple objects, a
 * way to advance by fixed steps and a component that logs contact events as text. Stepping the
 * world makes the engine call the recorder's hooks, which append to one journal that the tests
 * then compare or filter. The journal outlives a single test, so SetUp empties it.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace phystest {

// The static inside an inline function is one object for the whole program, so all test sources
// that include this header share it.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

// Writes every contact hook into the journal as "<object>.<hook>(<other object>)".
class ContactRecorder : public engine::Component {
public:
    // Runs after the line is written, so events that the handler sets off are listed after the
    // enter that caused them.
    std::function<void(ContactRecorder&, const engine::Collision2D&)> onCollisionEnter;
    std::function<void(ContactRecorder&, engine::Collider2D&)> onTriggerEnter;
    // A copy from the latest collision enter; stays and exits leave it alone.
    engine::Collision2D last;
    bool recordStay = true;

    void OnCollisionEnter2D(const engine::Collision2D& c) override {
        Add("CollisionEnter", c.gameObject().name);
        last = c;
        if (onCollisionEnter) onCollisionEnter(*this, c);
    }
    void OnCollisionStay2D(const engine::Collision2D& c) override {
        if (recordStay) Add("CollisionStay", c.gameObject().name);
    }
    void OnCollisionExit2D(const engine::Collision2D& c) override {
        Add("CollisionExit", c.gameObject().name);
    }
    void OnTriggerEnter2D(engine::Collider2D& o) override {
        Add("TriggerEnter", o.name());
        if (onTriggerEnter) onTriggerEnter(*this, o);
    }
    void OnTriggerStay2D(engine::Collider2D& o) override {
        if (recordStay) Add("TriggerStay", o.name());
    }
    void OnTriggerExit2D(engine::Collider2D& o) override { Add("TriggerExit", o.name()); }

private:
    void Add(const char* hook, const std::string& other) {
        Journal().push_back(name() + "." + hook + "(" + other + ")");
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    // A fixture that overrides this must call it first. With no gravity, a free body moves by
    // velocity times time.
    void SetUp() override {
        Journal().clear();
        physics().SetGravity({0, 0});
    }
    engine::Physics2D& physics() { return world.System<engine::Physics2D>(); }
    // One frame of exactly one fixed step.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) world.Step(world.time.fixedDeltaTime);
    }
    // Adds the body before the collider. The order in which tests call the builders decides who is
    // told first.
    engine::SceneObject* Ball(const std::string& name, engine::Vector2 p, float radius = 0.5f,
                              engine::RigidbodyType2D type = engine::RigidbodyType2D::Dynamic) {
        engine::SceneObject* o = world.CreateObject(name);
        o->transform.SetPosition({p.x, p.y, 0});
        auto* rb = o->AddComponent<engine::Rigidbody2D>();
        rb->SetBodyType(type);
        o->AddComponent<engine::CircleCollider2D>()->SetRadius(radius);
        return o;
    }
    // Has no body, so it acts as a static obstacle. The size is the full width: {1, 4} reaches 0.5
    // to either side.
    engine::SceneObject* Box(const std::string& name, engine::Vector2 p, engine::Vector2 size,
                             bool trigger = false) {
        engine::SceneObject* o = world.CreateObject(name);
        o->transform.SetPosition({p.x, p.y, 0});
        auto* b = o->AddComponent<engine::BoxCollider2D>();
        b->SetSize(size);
        b->SetIsTrigger(trigger);
        return o;
    }
    // Matches anywhere in the line, object names included, and keeps the order of the rest.
    static std::vector<std::string> Without(const std::string& needle) {
        std::vector<std::string> out;
        for (auto& l : Journal())
            if (l.find(needle) == std::string::npos) out.push_back(l);
        return out;
    }
    engine::World world;
};

}  // namespace phystest
