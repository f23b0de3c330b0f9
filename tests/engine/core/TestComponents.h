/*
 * Gives tests a component that writes its life-cycle hooks to one static list, so that a test can
 * check which hooks ran and in what order. Update only bumps a counter, which keeps the list free
 * of a line per frame. The list is shared by the whole process, so a test that counts lines has to
 * call Clear first.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace coretest {

// Records every life-cycle hook into a shared journal, as "<object>.<hook>".
struct Journal {
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Add(const std::string& s) { Lines().push_back(s); }
    static void Clear() { Lines().clear(); }
};

class Recorder : public engine::Component {
public:
    std::function<void(Recorder&)> onEnable;
    std::function<void(Recorder&)> onAwake;
    int updates = 0;
    float lastArg = 0.0f;
    int stunned = 0;
    std::string label;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Recorder> peer;

    void Awake() override {
        Journal::Add(name() + ".Awake");
        // Runs after the line is added, so whatever the callback journals comes later in the list.
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override {
        Journal::Add(name() + ".OnEnable");
        if (onEnable) onEnable(*this);
    }
    void Start() override { Journal::Add(name() + ".Start"); }
    void Update() override { updates++; }
    void OnDisable() override { Journal::Add(name() + ".OnDisable"); }
    void OnDestroy() override { Journal::Add(name() + ".OnDestroy"); }
    void Stun() { stunned++; }
    void Push(float f) { lastArg = f; }

    // Scene JSON sets label and target through these names; a key not bound here, such as nope,
    // makes the load fail.
    static void Reflect(engine::TypeBuilder<Recorder>& t) {
        t.Field("label", &Recorder::label);
        t.Field("target", &Recorder::target);
        t.Field("peer", &Recorder::peer);
        t.Message("Stun", &Recorder::Stun);
        t.Message("Push", &Recorder::Push);
    }
};

}  // namespace coretest
